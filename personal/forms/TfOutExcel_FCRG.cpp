/*
 * Lets the user save the sealing data as an Excel file, for this operation or for the whole month,
 * and for the basic or the supplementary fund. The contact and phone go round in a circle:
 * FormShow takes them from FC, exportDisk uses what the fields hold at that moment, and done puts
 * them back into FC. All four buttons lead to exportDisk and differ only in its two flags.
 */
#include "TfOutExcel_FCRG.h"

#include "BusinessRecords.h"
#include "CentralSealing.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "GridExport.h"
#include "OpeningForms.h"
#include "Records.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfOutExcel_FCRG::TfOutExcel_FCRG(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fOutExcel_FCRG"_s);
    setWindowTitle(u"封  存（预处理业务）"_s);
    edtContact = new QLineEdit(this);
    edtPhone = new QLineEdit(this);
    NameWidgets({{edtContact, "edtContact"}, {edtPhone, "edtPhone"}});
    auto* fields = new QGridLayout;
    AddGridFields(fields, this, {{0, 0, "Label1", "联系人：", edtContact}, {0, 1, "Label2", "联系电话：", edtPhone}});
    auto* thisOne = new QGroupBox(u"导出此次操作盘片："_s, this);
    auto* month = new QGroupBox(u"导出当月全部封存人员盘片："_s, this);
    btnJb = MakeButton(u"btnJb"_s, u"基本公积金"_s, thisOne);
    btnBc = MakeButton(u"btnBc"_s, u"补充公积金"_s, thisOne);
    btnJbMonth = MakeButton(u"btnJbMonth"_s, u"基本公积金"_s, month);
    btnBcMonth = MakeButton(u"btnBcMonth"_s, u"补充公积金"_s, month);
    // Each tuple ties a group box to its own basic and supplementary button, so both boxes get the
    // same row layout.
    for (auto [box, a, b] : {std::tuple{thisOne, btnJb, btnBc}, std::tuple{month, btnJbMonth, btnBcMonth}}) {
        auto* row = new QHBoxLayout(box);
        row->addWidget(a);
        row->addWidget(b);
    }
    // The first flag is basic, the second month: (true, false) exports the basic fund of this
    // operation, (false, true) the supplementary fund of the month.
    connect(btnJb, &QPushButton::clicked, this, [this] { exportDisk(true, false); });
    connect(btnBc, &QPushButton::clicked, this, [this] { exportDisk(false, false); });
    connect(btnJbMonth, &QPushButton::clicked, this, [this] { exportDisk(true, true); });
    connect(btnBcMonth, &QPushButton::clicked, this, [this] { exportDisk(false, true); });
    lblHint = MakeLabel(u"lblHint"_s, kSealingHint, this);
    lblHint->setStyleSheet(u"color: red"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(thisOne);
    boxes->addWidget(month);
    layout->addLayout(boxes);
    layout->addWidget(lblHint);
}

void TfOutExcel_FCRG::FormShow()
{
    // Replaces the constructor's fixed title with the caption of the business that opened the
    // form.
    setWindowTitle(DBFormInfo.FormCaption + u"（预处理业务）"_s);
    edtContact->setText(FC.manager);
    edtPhone->setText(FC.Telephone);
}

void TfOutExcel_FCRG::exportDisk(bool basic, bool month)
{
    // A refused contact or phone ends the export before a file name is asked for.
    if (!CheckSealingDiskContact(edtContact->text(), edtPhone->text()))
        return;
    // The suggested name depends on the fund only, not on operation or month. An empty result
    // means no file was chosen, and nothing is written.
    const QString file = ChooseExportFile(true, true, u"Excel文件 (*.xls)"_s, SealingDiskFileName(basic));
    if (file.isEmpty())
        return;
    ExportSealingDisk(basic, month, edtContact->text(), edtPhone->text(), file);
}

void TfOutExcel_FCRG::done(int result)
{
    // Trimmed only on the way back to FC; the export gets the text as typed.
    FC.manager = edtContact->text().trimmed();
    FC.Telephone = edtPhone->text().trimmed();
    zkw::ui::TForm::done(result);
}

ZKW_REGISTER_FORM(TfOutExcel_FCRG, 457, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    DBFormInfo = {};
    DBFormInfo.FormCaption = u"封  存"_s;
    FC.manager = u"王小明经理"_s;
    FC.Telephone = u"0571-88886666"_s;
    return std::make_unique<TfOutExcel_FCRG>(); // filled when shown
});
