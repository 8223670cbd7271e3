/*
 * Turns the rows of the open staff picker into a supplementary payment list, with one button per
 * account type and the date taken from the date field. The form keeps no staff data itself:
 * MakeList fetches the rows from fTJCX at the moment of the click and hands them on.
 */
#include "TfBJQC.h"

#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "StaffPicker.h"
#include "SupplementaryList.h"

#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

TfBJQC::TfBJQC(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fBJQC"_s);
    setWindowTitle(u"公积金补缴清册"_s);
    dtpDate = new zkw::widgets::DateEdit(this);
    dtpDate->setObjectName(u"dtpDate"_s);
    btnBasic = MakeButton(u"btnBasic"_s, u"基本补缴清册"_s, this);
    btnSupp = MakeButton(u"btnSupp"_s, u"补充补缴清册"_s, this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"填表日期："_s, this), 0, 0);
    layout->addWidget(dtpDate, 0, 1);
    layout->addWidget(btnBasic, 1, 0);
    layout->addWidget(btnSupp, 1, 1);
    connect(btnBasic, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { MakeList(u"10"_s); }); });
    connect(btnSupp, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { MakeList(u"20"_s); }); });
}

void TfBJQC::FormActivate() { dtpDate->setDate(QDate::currentDate()); }

// zhlx is "10" from btnBasic and "20" from btnSupp. With fTJCX null the list is still requested,
// with no rows.
void TfBJQC::MakeList(const QString& zhlx)
{
    // Opened only from the picker's "处理", whose list it reads.
    MakeSupplementaryList(zhlx, fTJCX ? fTJCX->listRows() : QList<QStringList>{}, dtpDate->date());
}

ZKW_REGISTER_FORM(TfBJQC, 701, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfBJQC>(); });
