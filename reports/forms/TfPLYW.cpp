/*
 * Exports one fund's batch business to a folder the user picks. The constructor loads start_ once;
 * it supplies the month shown, decides whether the export button is enabled and is passed on to
 * ExportBatchFiles, so the export works from the same values the dialog displays.
 */
#include "TfPLYW.h"

#include "Clock.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "ReportFormsFixture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfPLYW::TfPLYW(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fPLYW"_s);
    setWindowTitle(u"批量业务导出"_s);
    start_ = LoadBatchExportStart();
    lblMonth = MakeLabel(u"lblMonth"_s, start_.payMonth, this);
    rbJB = new QRadioButton(u"基本公积金"_s, this);
    rbJB->setObjectName(u"rbJB"_s);
    rbBC = new QRadioButton(u"补充公积金"_s, this);
    rbBC->setObjectName(u"rbBC"_s);
    rbJB->setChecked(true);
    BitBtn4 = MakeButton(u"BitBtn4"_s, u"导出"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    // Set only here: a change in the prepared data shows up when the form is built again.
    BitBtn4->setEnabled(start_.canExport);

    auto* month = new QHBoxLayout;
    month->addWidget(MakeLabel(u"Label1"_s, u"公积金汇缴月份："_s, this));
    month->addWidget(lblMonth);
    month->addStretch();
    auto* funds = new QHBoxLayout;
    funds->addWidget(rbJB);
    funds->addWidget(rbBC);
    funds->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BitBtn4, btnExit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(month);
    layout->addLayout(funds);
    layout->addLayout(buttons);
    resize(360, 150);

    on(BitBtn4, &QPushButton::clicked, this, &TfPLYW::BitBtn4Click);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfPLYW::BitBtn4Click()
{
    // The two radio buttons share a parent, so Qt keeps exactly one checked, and not rbJB means
    // rbBC.
    const QString zhlx = rbJB->isChecked() ? u"10"_s : u"20"_s;
    zkw::ui::FileDialogRequest request;
    request.kind = zkw::ui::FileDialogKind::Directory;
    request.caption = u"请选择导出路径："_s;
    const QStringList chosen = zkw::ui::interaction().fileDialog(request);
    // An empty list and an empty first path both end the export before anything is written.
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    ExportBatchFiles(zhlx, chosen.first(), start_, Today());
}

// The constructor already loads its start data, so the fixture has to run before it.
ZKW_REGISTER_FORM(TfPLYW, 745, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfPLYW>();
});
