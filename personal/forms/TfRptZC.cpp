/*
 * Reprints the papers of a transfer from the data of one submission in ZY: the notice and, where a
 * stop belongs to it, the stop applications. TransferReprintOf reads ZY once in the constructor
 * and settles caption and buttons, so ZY must be filled before the dialog is built. Each click
 * then works in two steps, a Ready function that prepares the data and a Print function that takes
 * the chosen date.
 */
#include "TfRptZC.h"

#include "BusinessRecords.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "OpeningForms.h"
#include "PersonalReprints.h"
#include "Records.h"
#include "StopPaymentPrints.h"
#include "TransferPrints.h"

#include <QDate>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfRptZC::TfRptZC(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fRptZC"_s);
    const TransferReprintShown shown = TransferReprintOf();
    setWindowTitle(shown.caption);
    DateTimePicker1 = new zkw::widgets::DateEdit(this);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker1->setDate(QDate::currentDate());
    btnTZD = MakeButton(u"btnTZD"_s, u"通知单"_s, this);
    btnJBSQ = MakeButton(u"btnJBSQ"_s, u"基本停缴申请表"_s, this);
    btnBCSQ = MakeButton(u"btnBCSQ"_s, u"补充停缴申请表"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    btnJBQD = MakeButton(u"btnJBQD"_s, u"基本清单"_s, this);
    btnBCQD = MakeButton(u"btnBCQD"_s, u"补充清单"_s, this);
    // Hidden for good, though their handlers stay connected; hidden buttons take no room in the
    // row below.
    btnJBQD->hide();
    btnBCQD->hide();
    // The stop applications are offered only when TransferReprintOf says so; the window height at
    // the end follows the same flag.
    btnJBSQ->setVisible(shown.stopButtons);
    btnBCSQ->setVisible(shown.stopButtons);
    on(btnTZD, &QPushButton::clicked, this, &TfRptZC::btnTZDClick);
    on(btnJBSQ, &QPushButton::clicked, this, &TfRptZC::btnJBSQClick);
    on(btnBCSQ, &QPushButton::clicked, this, &TfRptZC::btnBCSQClick);
    on(btnJBQD, &QPushButton::clicked, this, &TfRptZC::btnJBQDClick);
    on(btnBCQD, &QPushButton::clicked, this, &TfRptZC::btnBCQDClick);
    connect(btnExit, &QPushButton::clicked, this, &TfRptZC::reject);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(MakeLabel(u"Label1"_s, u"填表日期："_s, this));
    dateRow->addWidget(DateTimePicker1);
    dateRow->addStretch();
    // A transfer in keeps only the notice and the exit, moved into the first places.
    auto* first = new QHBoxLayout;
    // The stretch goes on one side only: in front it pushes the buttons to the right, behind it to
    // the left, so exactly one of the two conditions applies.
    if (!shown.noticeFirst)
        first->addStretch();
    for (QPushButton* b : {btnJBQD, btnBCQD, btnTZD, btnExit})
        first->addWidget(b);
    if (shown.noticeFirst)
        first->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dateRow);
    layout->addLayout(first);
    layout->addLayout(MakeButtonRow({btnJBSQ, btnBCSQ}));
    // Without the stop buttons their row is empty, and 120 instead of 160 is enough.
    resize(420, shown.stopButtons ? 160 : 120);
}

void TfRptZC::btnTZDClick()
{
    // Must come before the print, which is given nothing but the date. Unlike the other Ready
    // functions here, it is not asked for a result.
    ReadyTransferNotice();
    PrintTransferNotice(DateTimePicker1->date());
}

void TfRptZC::btnJBSQClick()
{
    // True prepares the basic fund. Both funds share the same print call, so the preparation alone
    // decides which is printed; if it reports false, nothing is printed.
    if (ReadyPendingTransferApplication(true))
        PrintStopPaymentPendingTransfer(DateTimePicker1->date());
}

void TfRptZC::btnBCSQClick()
{
    if (ReadyPendingTransferApplication(false))
        PrintStopPaymentPendingTransfer(DateTimePicker1->date());
}

void TfRptZC::btnJBQDClick()
{
    // Same pattern as the applications: the flag picks the fund, and a false result skips the
    // print.
    if (ReadyPartialTransferList(true))
        PrintPartialTransferList(DateTimePicker1->date());
}

void TfRptZC::btnBCQDClick()
{
    if (ReadyPartialTransferList(false))
        PrintPartialTransferList(DateTimePicker1->date());
}

namespace {

// formshots: two persons transferred out (one of them also supplementary), with or without the stop.
std::unique_ptr<QWidget> reprintShot(int zhytype, bool stop)
{
    OpeningFormshotUnit();
    // Clears what an earlier shot left in ZY before the fields are set.
    ZY = {};
    ZY.zhytype = zhytype;
    ZY.isDZC = stop;
    ZY.Names = u"张伟;王芳;王芳"_s;
    ZY.Accounts = u"100000001205;100000002205;209100000002"_s;
    ZY.CardIDs = u"110101196401010011;110101198202020022;110101198202020022"_s;
    ZY.ZHLX = u"10;10;20"_s;
    // Counts entries, not persons: the second person appears twice, once with type 10 and once
    // with type 20, which makes 3.
    ZY.Num = u"3"_s;
    return std::make_unique<TfRptZC>();
}

} // namespace

ZKW_REGISTER_FORM(TfRptZC, 440, [] { return reprintShot(2, false); });
ZKW_REGISTER_FORM_VIEW(TfRptZC_stop, 441, [] { return reprintShot(2, true); });
ZKW_REGISTER_FORM_VIEW(TfRptZC_in, 442, [] { return reprintShot(1, false); });
