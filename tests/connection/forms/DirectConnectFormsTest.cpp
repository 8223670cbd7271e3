// The result box, the log window and the upload window through their controls, with the program's
// windows behind the rules code's hooks.

#include "ConnectionWindows.h"
#include "DirectConnectLog.h"
#include "FileUpload.h"
#include "TfFtpProgress.h"
#include "TfZLGL.h"
#include "TfZLresult.h"

#include "../rules/ImportFixture.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "Edits.h"
#include "ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Same form as the workdate column, so rows stamped with it count as today's whenever the test
// runs.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }

// Gives the log eight serial rows to work on: two dated today, two that share the number T4, and
// T6 with the result "0". The tests rely on the rows' order and kinds of business.
class DirectConnectForms : public zkwtest::ImportDb {
protected:
    void SetUp() override
    {
        ImportDb::SetUp();
        InstallConnectionWindows();
        zkw::db::Query q(&dm->Conn);
        // The code lists supply the readable name of a business code, which the log test compares
        // with the text of its combo box.
        LoadCodeListsFrom(q);
        SysInfo.Account = QStringLiteral("887460931205");
        dm->Conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code) values ('10', '887460931205')"));
        // The columns are operid, workdate, ywlx, pri_account, name and result, bound in that
        // order; the other three columns get fixed values in the statement.
        const QList<QStringList> rows = {
            {"T1", today(), "F05", "887461003205", "张晓燕", "1"},
            {"T2", today(), "A0T", "887461004205", "赵强", "1"},
            {"T3", "20260312", "F05", "887461002205", "李华", "1"},
            {"T4", "20260311", "F55", "887461005205", "王芳", "1"},
            {"T4", "20260311", "F55", "887461006205", "陈明", "1"},
            {"T5", "20260310", "A21", "887461007205", "刘洋", "1"},
            {"T6", "20260309", "A09", "887461008205", "周杰", "0"},
            {"T7", "20260308", "10304", "887461009205", "吴敏", "1"},
        };
        for (const QStringList& r : rows)
            dm->Conn.exec(QStringLiteral("insert into ZLOperSerial (operid, workdate, ywlx, pri_account, name, result, "
                                         "zhlx, id_card_num, month_pay) values (?, ?, ?, ?, ?, ?, '10', '', 100)"),
                          {r[0], r[1], r[2], r[3], r[4], r[5]});
    }
    // Both hooks are global and would otherwise reach into the next test.
    void TearDown() override
    {
        DirectConnectWindows() = {};
        UploadWindowHook() = nullptr;
        ImportDb::TearDown();
    }
    // Collects the numbers by moving the log's own query, which leaves the cursor on the last row.
    // A caller that needs a certain row must select it again afterwards. An empty list gives an
    // empty result.
    static QStringList listed()
    {
        QStringList ids;
        zkw::db::Query& q = DM->aqZL;
        for (int row = 0; row < q.recordCount(); ++row) {
            // Record numbers start at 1, the loop at 0.
            q.setRecNo(row + 1);
            ids << q.fieldByName(QStringLiteral("operid")).asString();
        }
        return ids;
    }
};

TEST_F(DirectConnectForms, ResultBoxShowsTheOutcome)
{
    // The length of the error text decides the layout: five pieces between semicolons give the
    // tall box with title, number and reason, while "1; T9" has just two and gets the compact
    // failure text. Success uses the same compact height.
    const struct {
        const char* label;
        const char* flag;
        QString errorMsg;
        bool titleShown;
        QString message;
        int height;
    } cases[] = {
        {"success", "1", "", false, QStringLiteral("提交成功，请点击“当日直联业务回执单”按钮查看明细。"), 108},
        {"five pieces", "0", QStringLiteral("1; T9; 账户状态不正常; A0T; 原因：资金不足:请补足"), true,
         QStringLiteral("账户状态不正常"), 196},
        {"compact failure", "0", QStringLiteral("1; T9"), false,
         QStringLiteral("提交失败，请点击“当日直联业务回执单”按钮查看明细。"), 108},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ZLRetFlag = QString::fromLatin1(c.flag);
        FtpParams.ErrorMsg = c.errorMsg;
        DBFormInfo.FormCaption = QStringLiteral("封存");
        // Set to "1" beforehand so that the reset to "0" on showing the box can be seen.
        ZLRetReceipt = QStringLiteral("1");
        TfZLresult box;
        box.show();
        QApplication::processEvents();
        EXPECT_EQ(ZLRetReceipt, QStringLiteral("0"));
        EXPECT_EQ(box.lblTitle->isVisible(), c.titleShown);
        EXPECT_EQ(box.lblMsg->text(), c.message);
        EXPECT_EQ(box.height(), c.height);
        // QRect::bottom() is one less than the real lower edge, hence the + 1. The button must end
        // 14 pixels above the window's bottom: at 94 in the box of height 108 and at 182 in the
        // one of 196.
        EXPECT_EQ(box.btnReceipt->geometry().bottom() + 1 + 14, c.height);
        if (c.titleShown) {
            EXPECT_EQ(box.lblTitle->text(), QStringLiteral("封存业务提交失败"));
            EXPECT_EQ(box.lblOperid->text(), QStringLiteral("操作流水号:\"T9\""));
            EXPECT_EQ(box.lblDetail->text(), QStringLiteral("金"));
        }
        box.btnExit->click();
        EXPECT_EQ(ZLRetReceipt, QStringLiteral("0"));
    }
}

// The protocol: the box, "回执单", the log on today's rows of the business; the next activation shows all.
TEST_F(DirectConnectForms, ReceiptOpensTheLogOnTodaysRows)
{
    zkwtest::ScriptedUi ui;
    QStringList firstList, secondList;
    QString businessShown;
    // The handlers answer the windows in the order they open, the box first and then the log. Each
    // shows its window and presses the buttons itself instead of calling exec(), so events are
    // processed by hand before anything is read.
    ui.expectModal([](QDialog* d) {
        auto* box = qobject_cast<TfZLresult*>(d);
        EXPECT_NE(box, nullptr);
        d->show();
        QApplication::processEvents();
        box->btnReceipt->click();
        return d->result();
    });
    ui.expectModal([&](QDialog* d) {
        auto* log = qobject_cast<TfZLGL*>(d);
        EXPECT_NE(log, nullptr);
        // The global pointer names the log while it is open and must be null again once it has
        // closed.
        EXPECT_EQ(fZLGL, log);
        d->show();
        QApplication::processEvents();
        firstList = listed();
        businessShown = log->cbYWLX->currentText();
        EXPECT_EQ(ZLRetReceipt, QStringLiteral("0"));
        // Called directly to act as a second activation. The first list has to be taken before
        // this, because the call replaces the rows.
        log->FormActivate();
        secondList = listed();
        log->btnExit->click();
        return d->result();
    });
    // T1 alone meets both conditions: T2 is from today but is an A0T, and T3 is an F05 with an
    // older date.
    ShowDirectConnectResult(QStringLiteral("1"), QStringLiteral("F05"));
    EXPECT_EQ(firstList, QStringList{"T1"});
    EXPECT_EQ(businessShown, TextOfCode(CodeList912, QStringLiteral("F05")));
    // T4 appears twice because the list holds records, not distinct numbers.
    EXPECT_EQ(secondList, QStringList({"T1", "T2", "T3", "T4", "T4", "T5", "T6", "T7"}));
    EXPECT_EQ(fZLGL, nullptr);
    EXPECT_FALSE(DM->aqZL.active());
}

TEST_F(DirectConnectForms, LogButtonsFollowTheCurrentRow)
{
    zkwtest::ScriptedUi ui;
    TfZLGL log;
    log.show();
    QApplication::processEvents();
    // The order here is the order of the marks below: "X.X..." means that btnZYTZS and btnYWQD are
    // enabled and the other four are not.
    const QList<QPushButton*> documents = {log.btnZYTZS, log.btnTJBB, log.btnYWQD, log.btnFCSHB, log.btnJSTZB, log.btnGZBG};
    const struct {
        // Zero-based position in the seeded list, so 3 is the first T4 row and 5 is T5.
        int row;
        const char* enabled; // one mark per document button
    } cases[] = {
        {0, "X.X..."}, // F05
        {1, "...X.."}, // A0T
        {3, "X.X..."}, // F55
        {5, ".X...."}, // A21
        {6, "......"}, // A09 that failed
        {7, ".....X"}, // 10304
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Moving the cursor alone must update the buttons; no click or event loop comes in
        // between.
        DM->aqZL.setRecNo(c.row + 1);
        QString marks;
        for (QPushButton* b : documents)
            marks += b->isEnabled() ? u'X' : u'.';
        EXPECT_EQ(marks, QString::fromLatin1(c.enabled));
    }
    for (QPushButton* b : {log.btnQuery, log.btnExport, log.btnUpdate, log.btnReceipt, log.btnExit})
        EXPECT_TRUE(b->isEnabled());
    // The check box switches between five frozen columns and none, and starts with them frozen.
    EXPECT_EQ(log.DBGridEh1->frozenColumns(), 5);
    log.chkFreeze->click();
    EXPECT_EQ(log.DBGridEh1->frozenColumns(), 0);

    // The transfer notice of a transfer in of two: the records, then its print dialog (not built yet).
    DM->aqZL.setRecNo(4);
    ui.expectMessage(QStringLiteral("该功能尚未开放。"));
    log.btnZYTZS->click();
    // One row is current, yet both records of T4 are gathered. Accounts have a semicolon after
    // each entry, names just between them.
    EXPECT_EQ(ZY.CAccount, QStringLiteral("604172953205;604172953205;"));
    EXPECT_EQ(ZY.Names, QStringLiteral("王芳;陈明"));
    // The list was read again when the dialog closed.
    EXPECT_EQ(listed().size(), 8);
    // The receipt's printing is not in the program yet: the button says so.
    ui.expectMessage(QStringLiteral("该功能尚未开放。"));
    log.btnReceipt->click();

    // A filter that finds nothing says so; the document buttons go off with the rows.
    log.edtName->setText(QStringLiteral("无此人"));
    ui.expectMessage(QStringLiteral("没有查询到符合条件的记录"));
    log.btnQuery->click();
    // The document buttons are disabled on an empty list, while the receipt and export buttons
    // stay enabled and answer with a message. QPushButton::click() does nothing on a disabled
    // button, so the messages expected below also prove this.
    for (QPushButton* b : documents)
        EXPECT_FALSE(b->isEnabled());
    ui.expectMessage(QStringLiteral("数据表中没有记录！"));
    log.btnReceipt->click();
    ui.expectMessage(QStringLiteral("没有记录，不能导出"));
    log.btnExport->click();
}

// The upload window: it stays with the reader's outcome until "完成" is pressed.
TEST_F(DirectConnectForms, UploadWindowStaysWithTheBaseAdjustmentOutcome)
{
    zkwtest::ScriptedUi ui;
    QString panel;
    bool doneShown = false;
    ui.expectModal([&](QDialog* d) {
        auto* form = qobject_cast<TfFtpProgress*>(d);
        EXPECT_NE(form, nullptr);
        EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
        d->show();
        // The missing file ends the upload at once: the window closes itself.
        for (int i = 0; i < 50 && d->isVisible(); ++i)
            QTest::qWait(10);
        // The loop above waits at most 50 times 10 ms, so a window that failed to close would not
        // hang the test. The closed window is merely hidden here and its controls can still be
        // read.
        panel = form->Panel1->text();
        doneShown = form->btnOK->isVisible();
        return d->result();
    });
    // The record is reset first, since the reset would also wipe the file name set after it.
    FtpParams = {};
    FtpParams.LocalFile = file(QStringLiteral("upload/none"));
    SysInfo.Op = QStringLiteral("基数调整");
    RunFileUpload();
    EXPECT_EQ(panel, QStringLiteral("没有该上传文件！"));
    EXPECT_FALSE(doneShown);
    EXPECT_EQ(FtpParams.ErrorMsg, QStringLiteral("没有该上传文件！"));

    // The base-adjustment reader's outcome on the window: "完成" shown and closing it.
    TfFtpProgress form;
    FtpParams.accountType = QStringLiteral("1");
    {
        // The scope ties the reader to this form for the length of the block, so the outcome is
        // written to its panel without the upload itself being run.
        const TUploadWindowScope scope(form);
        TransportReply reply;
        reply.outcome = SendOutcome::Answered;
        reply.text = QStringLiteral("1;基数超过上限");
        // The centre's answer starts with "1", a refusal, yet the reader returns true: the refusal
        // is reported on the panel, not through the return value.
        EXPECT_TRUE(wbJSTZUpload(reply, Transport::Signed));
    }
    form.show();
    EXPECT_EQ(form.Panel1->text(), QStringLiteral("基数调整数据上传失败!"));
    // A child widget counts as visible only when its window is shown, so form.show() has to come
    // before this check.
    EXPECT_TRUE(form.btnOK->isVisible());
    form.btnOK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

} // namespace
