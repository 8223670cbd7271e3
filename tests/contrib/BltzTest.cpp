// The contribution-ratio change: the request window's ratio box, the submission and its log row, the
// outcome window and its audit form, the log list, against the stand-in centre on both transports.

#include "DirectConnectEndToEnd.h"
#include "TestFiles.h"

#include "AuditForm.h"
#include "Bltz.h"
#include "BltzForms.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "FileDownload.h"
#include "Records.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace zkwtest;
using zkw::fake::CannedReply;
using zkw::ui::MsgIcon;

namespace {

// A tiny document that starts with the PDF mark. The receipt download accepts it, whereas the HTML
// page in the list test is refused.
const QByteArray kPdf = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";

QStringList comboItems(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Sets up a unit that may change its ratio, and offers one helper that plays a whole submission.
// The database, the centre and the helpers for reading requests come from the base class.
class BltzEndToEnd : public DirectConnectEndToEnd {
protected:
    void SetUp() override
    {
        DirectConnectEndToEnd::SetUp();
        SysInfo.strAppYear = QStringLiteral("2024");
        SysInfo.Account = QStringLiteral("887460931205");
        SysInfo.isLJ = true;
        LoadCodeListsFrom(DM->aqTemp);
        // The audit form comes without its progress window.
        DownloadWindows() = {};
        // initInfo needs this row; without it the form reports missing unit information, as the
        // last test shows.
        dm->Conn.exec(QStringLiteral("insert into tb06_unit_basic (unit_code, unit_name) values ('887460931205', '明湖示例有限公司')"));
        BLTZ = {};
    }
    // Joins the columns with blanks, so an empty column still leaves its separator: an accepted
    // row ends in a blank because it has no message, and a refused row begins with one because it
    // has no trace number.
    QStringList logRows()
    {
        return column(dm->Conn, "select OPERID || ' ' || unit_code || ' ' || acct_type || ' ' || BL || ' ' || RETCODE || ' ' || "
                                "retmsg from ZLOperSerial_BLTZ order by rowid");
    }
    QString target() const { return dir.file(QStringLiteral("审核表.pdf")); }
    // "提交" with the ratio `ratio` of the fund at `fundIndex`; `outcome` looks at the outcome window.
    void submit(int fundIndex, const QString& ratio, ScriptedUi& ui, const std::function<void(TfBLTZ_Msg&)>& outcome,
                const QString& transportMessage = {})
    {
        TfBLTZ form;
        // A failed ASSERT leaves this helper but not the calling test, whose later checks still
        // run.
        ASSERT_TRUE(form.initInfo());
        form.cbbZHLX->setCurrentIndex(fundIndex);
        // findText gives -1 for a ratio that is not on offer, which clears the selection, so
        // callers must pass one from the box.
        form.cbbBL->setCurrentIndex(form.cbbBL->findText(ratio));
        // The windows are scripted in the order they appear: first the question, then either the
        // transport message or the outcome window. A test passes an outcome or a message, not
        // both.
        ui.expectMessage(QStringLiteral("是否确认提交？"), IDOK);
        if (!transportMessage.isEmpty())
            ui.expectMessage(transportMessage);
        if (outcome)
            ui.expectModal([&](QDialog* d) {
                auto* msg = qobject_cast<TfBLTZ_Msg*>(d);
                EXPECT_NE(msg, nullptr);
                if (msg)
                    outcome(*msg);
                return 0;
            });
        // The click runs the submission to its end, outcome window included, so the callback's
        // references are still valid when it is called.
        form.btnSubmit->click();
        // The button must be usable again after success, refusal and network trouble alike.
        EXPECT_TRUE(form.btnSubmit->isEnabled());
    }
};

} // namespace

// Runs every test of the class twice, once for each connection type.
INSTANTIATE_TEST_SUITE_P(Transports, BltzEndToEnd, ::testing::Values("1", "0"), TransportName);

// Accepted: logged with "1", the receipt saved from opcode 759 of the trace number.
TEST_P(BltzEndToEnd, AcceptedChangeAndReceipt)
{
    centre->script(servlet("FL_BLTZServlet"), QByteArray("0;BL20240701001;已受理"));
    centre->setDownload(QStringLiteral("759"), CannedReply(kPdf, "application/pdf"));
    ScriptedUi ui;
    submit(0, QStringLiteral("10"), ui, [&](TfBLTZ_Msg& msg) {
        EXPECT_EQ(msg.windowTitle(), QStringLiteral("缴存比例调整"));
        EXPECT_EQ(msg.lblMsg->text(), QStringLiteral("缴存比例变更办理成功。"));
        EXPECT_TRUE(msg.btnReceipt->isVisibleTo(&msg));
        // Scripted inside the callback because the receipt button opens the file dialog while the
        // outcome window is still up.
        ui.expectFileDialog({target()});
        ui.expectMessage(QStringLiteral("下载成功！"), IDOK, MsgIcon::Information);
        msg.btnReceipt->click();
    });
    EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
    ASSERT_EQ(paths().size(), 2);
    EXPECT_EQ(paths()[0], servlet("FL_BLTZServlet"));
    // The fund at index 0 carries the code "10" and is sent as "type=1"; the ratio goes out as the
    // bare number.
    EXPECT_TRUE(keys(0).startsWith("rate=10&type=1")) << keys(0).toStdString();
    const auto download = centre->requests()[1];
    // Depending on the transport, the fields travel in the URL or in the body, so either place
    // will do.
    EXPECT_TRUE(download.query.contains("opcode=759&date=BL20240701001") || download.body.contains("opcode=759&date=BL20240701001"));
    // The log turns the centre's code round: its "0" for success is stored as "1". The centre's
    // text "已受理" is not kept for an accepted change.
    EXPECT_EQ(logRows(), QStringList{"BL20240701001 887460931205 10 10 1 "});
    EXPECT_EQ(fileBytes(target()), kPdf);
    // The download passes through a working file, and that file must not remain once the receipt
    // is saved.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("download/0759.pdf"))));
}

// Refused: logged with "0", the reason shown, no receipt; busy and time-out: nothing logged.
TEST_P(BltzEndToEnd, RefusedAndBusy)
{
    // The empty second field means there is no trace number, so the logged OPERID is empty too.
    centre->script(servlet("FL_BLTZServlet"), QByteArray("1;;本年度已变更过缴存比例"));
    ScriptedUi ui;
    submit(1, QStringLiteral("3"), ui, [](TfBLTZ_Msg& msg) {
        EXPECT_EQ(msg.lblMsg->text(), QStringLiteral("缴存比例变更办理失败。\r失败原因：本年度已变更过缴存比例"));
        EXPECT_FALSE(msg.btnReceipt->isVisibleTo(&msg));
    });
    EXPECT_TRUE(keys(0).startsWith("rate=3&type=2")) << keys(0).toStdString();
    // The centre's "1" is stored as "0", this time with the reason. The row for the second fund
    // carries its own unit code, not the account that is signed in.
    EXPECT_EQ(logRows(), QStringList{" 209887460932 20 3 0 本年度已变更过缴存比例"});
    centre->script(servlet("FL_BLTZServlet"), QByteArray("busy"));
    submit(0, QStringLiteral("8"), ui, {}, QStringLiteral("系统繁忙，请稍后再试，请避开业务高峰期操作。"));
    CannedReply silent;
    silent.hang = true;
    centre->script(servlet("FL_BLTZServlet"), silent);
    submit(0, QStringLiteral("8"), ui, {}, QStringLiteral("网络连接超时，业务可能已经办理，请稍后查询结果，请勿重复提交。"));
    // The one row is from the refusal. A busy centre or a time-out leaves the result open, so
    // logging either outcome could be false.
    EXPECT_EQ(logRows().size(), 1);
    EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
}

// "请选择" refused before anything is sent; a parameter row allowing one ratio preselects it.
TEST_P(BltzEndToEnd, RatioBox)
{
    TfBLTZ form;
    ASSERT_GE(form.cbbZHLX->count(), 2);
    EXPECT_EQ(form.cbbZHLX->itemData(0).toString(), QStringLiteral("10"));
    EXPECT_EQ(comboItems(form.cbbBL).first(), QStringLiteral("请选择"));
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("请选择单位缴存比例！"));
    form.btnSubmit->click();
    EXPECT_TRUE(centre->requests().isEmpty());
    // The row is replaced after the form was built, so the box must read it again when the fund
    // changes. The second fund finds the single ratio "5", which is selected and locked because
    // there is nothing to choose.
    JCJSRows = {{"202001", "203012", "36549", "2590", "2590", "12|10|8|7|5", "5", "1", "2024", ""}};
    form.cbbZHLX->setCurrentIndex(1);
    EXPECT_EQ(form.cbbBL->currentText(), QStringLiteral("5"));
    EXPECT_FALSE(form.cbbBL->isEnabled());
    EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
}

// The list: result texts and colours, "回执单" only on an accepted row, a page instead of a PDF refused.
TEST_P(BltzEndToEnd, LogList)
{
    // One row for each stored result: accepted, refused and unknown. The third also has a fund
    // code the list does not know, to reach both fallback texts, which end in a blank.
    dm->Conn.exec(QStringLiteral(
        "insert into ZLOperSerial_BLTZ (OPERID, workdatetime, unit_code, acct_type, BL, RETCODE, retmsg) values "
        "('BL1', '2024-07-01 10:00:00', '887460931205', '10', '10', '1', ''), "
        "('BL2', '2024-07-02 10:00:00', '209887460932', '20', '3', '0', '不符'), "
        "('BL3', '2024-07-03 10:00:00', '887460931205', '30', '8', '', '')"));
    TfBLTZGL list;
    list.FormShow();
    auto& q = DM->aqTemp;
    ASSERT_EQ(q.recordCount(), 3);
    EXPECT_EQ(column(dm->Conn, "select retcode_cn || '|' || acct_type_cn from (" + BltzLogSql() + ") order by operid"),
              QStringList({"办理成功|基本", "办理失败|补充", "未知结果 |未知业务类型 "}));
    EXPECT_EQ(list.DBGridEh1->cellColors(0, 5).text, QColor(66, 170, 90));
    EXPECT_EQ(list.DBGridEh1->cellColors(1, 5).text, QColor(Qt::red));
    EXPECT_EQ(list.DBGridEh1->footerText(0, 0), QStringLiteral("总记录数："));
    EXPECT_FALSE(list.btnReceipt->isEnabled());
    // Record numbers start at 1 while the grid rows above start at 0. The third row has an empty
    // result, which must count as not accepted.
    for (const auto& [row, enabled] : {std::pair{1, true}, {2, false}, {3, false}}) {
        q.setRecNo(row);
        list.EnableButton1();
        EXPECT_EQ(list.btnReceipt->isEnabled(), enabled) << row;
    }
    q.setRecNo(1);
    list.EnableButton1();
    // The request itself succeeds, but the content is a page. The file dialog has already been
    // answered by then, so the test also checks that the chosen file was not created.
    centre->setDownload(QStringLiteral("759"), CannedReply("<html>错误</html>", "text/html"));
    ScriptedUi ui;
    ui.expectFileDialog({target()});
    ui.expectMessage(QStringLiteral("下载失败！"), IDOK, MsgIcon::Error);
    list.btnReceipt->click();
    EXPECT_FALSE(QFile::exists(target()));
    EXPECT_TRUE(centre->requests().last().query.contains("opcode=759&date=BL1") ||
                centre->requests().last().body.contains("opcode=759&date=BL1"));
    EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
    list.btnExit->click();
}

// No unit information: the form is not shown.
TEST_P(BltzEndToEnd, NoUnitInformation)
{
    // Takes away the row that SetUp inserted, so the refusal comes from the missing unit alone.
    dm->Conn.exec(QStringLiteral("delete from tb06_unit_basic"));
    TfBLTZ form;
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("请先下载单位信息!"));
    EXPECT_FALSE(form.initInfo());
}
