/*
 * Reprints the pending-close stop applications, basic or supplementary, for a form date the user
 * can choose. The dialog holds no data of its own besides that date: the persons come from the
 * lists in Out, which must still be those of the submission to be printed. Printing leaves the
 * dialog open, so both applications can be printed one after the other.
 */
#include "TfRptDXHTJ.h"

#include "BusinessRecords.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "OpeningForms.h"
#include "Records.h"
#include "StopParams.h"

#include <QDate>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfRptDXHTJ::TfRptDXHTJ(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fRptDXHTJ"_s);
    setWindowTitle(u"报表打印"_s);
    DateTimePicker1 = new zkw::widgets::DateEdit(this);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    // Only a starting value; unlike the date in TfParams, this one stays editable.
    DateTimePicker1->setDate(QDate::currentDate());
    btnJBSQ = MakeButton(u"btnJBSQ"_s, u"基本停缴申请表"_s, this);
    btnBCSQ = MakeButton(u"btnBCSQ"_s, u"补充停缴申请表"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    on(btnJBSQ, &QPushButton::clicked, this, &TfRptDXHTJ::btnJBSQClick);
    on(btnBCSQ, &QPushButton::clicked, this, &TfRptDXHTJ::btnBCSQClick);
    connect(btnExit, &QPushButton::clicked, this, &TfRptDXHTJ::reject);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(MakeLabel(u"Label1"_s, u"填表日期："_s, this));
    dateRow->addWidget(DateTimePicker1);
    dateRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dateRow);
    layout->addLayout(MakeButtonRow({btnJBSQ, btnBCSQ, btnExit}));
    resize(420, 120);
}

void TfRptDXHTJ::btnJBSQClick()
{
    // The flag selects the basic application; its sibling passes false for the supplementary one.
    PrintPendingCloseApplication(true, DateTimePicker1->date());
}

void TfRptDXHTJ::btnBCSQClick()
{
    PrintPendingCloseApplication(false, DateTimePicker1->date());
}

ZKW_REGISTER_FORM(TfRptDXHTJ, 443, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    // The lists run in parallel, split at the semicolons: the second entry of each belongs to the
    // same person, here with account type 20 beside the first one's 10.
    Out.DXH_Names = u"张伟;王芳"_s;
    Out.DXH_Accounts = u"100000001205;209100000002"_s;
    Out.DXH_IDNos = u"110101196401010011;110101198202020022"_s;
    Out.DXH_ZHLX = u"10;20"_s;
    Out.DXHTJReason = u"1"_s;
    return std::make_unique<TfRptDXHTJ>();
});
