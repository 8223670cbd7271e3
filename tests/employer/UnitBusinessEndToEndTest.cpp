// The unit's direct-connect businesses through their windows against the stand-in centre over TLS with
// the SoftHSM card, on both transports: the register lookup, the submission, the log row, the result
// window and its audit form; the audit-form download's stops and failures.

#include "AccountBusinessForms.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "FormRegistry.h"
#include "InfoChangeForms.h"
#include "OperationsFixture.h"
#include "ScriptedUi.h"
#include "TfDWZH.h"
#include "UnifiedDownload.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::MsgIcon;

namespace {

// A minimal PDF that the download accepts, in contrast to the HTML page used further down. The
// saved file is compared with it byte for byte.
const QByteArray kPdf = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
// Shared by the cases whose call runs out of time. The outcome is unknown then, so the text tells
// the user to look it up and not to submit again.
const QString kTimeout = QStringLiteral("网络连接超时，业务可能已经办理，请稍后查询结果，请勿重复提交。");

// A reply the centre never finishes: the call times out.
zkw::fake::CannedReply hanging(const char* body)
{
    zkw::fake::CannedReply r(body);
    r.hang = true;
    return r;
}

class UnitBusinessEndToEnd : public OperationsTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // The base set-up comes first; the lines below use dm and replace connection settings that
        // are global.
        OperationsTest::SetUp();
        WebConnInfo.sConnType = QString::fromLatin1(GetParam());
        SysInfo.isConn = SysInfo.isLJ = true;
        SysInfo.Account = QStringLiteral("887460931205");
        LoadCodeListsFrom(dm->aqTemp);
        // Branch 0101 ties the unit to the first district below. The branch-change form shows that
        // district as the current one, and the supplementary form shows the branch by name.
        dm->Conn.exec(QStringLiteral(
            "insert into tb06_unit_basic (unit_code, unit_name, Credit_Code, principalname, frzjlx, unit_atr_code1, "
            "branch_code) values ('887460931205', '示例科技', '91330100MA2B3C4D5X', '张法人', '01', '1', '0101')"));
        // Two districts with one branch each: the unit's own, and 02 with 0201 as the target of
        // the branch change.
        dm->Conn.exec(QStringLiteral("insert into Dic_JCWD (GLB_CODE, GLB_NAME, BRANCH_CODE, BRANCH_NAME, STATUS) values "
                                     "('01', '西湖区', '0101', '文一网点', '1'), ('02', '拱墅区', '0201', '湖墅网点', '1')"));
    }
    // What request i sent: the body on the signed transport, the address on the browser's.
    QByteArray sent(int i)
    {
        const auto log = centre->requests();
        // A missing request gives a text that no expectation matches, so the test fails on a
        // comparison instead of reading past the end.
        if (i >= log.size())
            return "(no request)";
        return QByteArray(GetParam()) == "1" ? signedKeys(i) : log[i].query;
    }
    QStringList logRows(const char* sql) { return column(dm->Conn, QString::fromUtf8(sql)); }
    // Presses `submit` and answers `question`: then the result window `Msg` shows `result`, its "回执单" only
    // for an acceptance, or `error` shows; with neither, nothing shows.
    template <typename Msg>
    void submitExpecting(QPushButton* submit, const QString& question, const char* result, const QString& error,
                         bool accepted)
    {
        // The script has to stand before the click, because the click runs the question, the call
        // and the result window before it returns.
        ScriptedUi ui;
        ui.expectMessage(question, IDYES);
        if (result)
            ui.expectModal([&](QDialog* d) {
                auto* msg = qobject_cast<Msg*>(d);
                EXPECT_NE(msg, nullptr);
                // EXPECT_NE reports a wrong window but carries on, so the pointer is tested before
                // it is used.
                if (msg) {
                    EXPECT_EQ(msg->lblMsg->text(), QString::fromUtf8(result));
                    // isVisibleTo() asks whether the button would show with its window, so the
                    // answer does not depend on the dialog being on screen at this moment.
                    EXPECT_EQ(msg->btnReceipt->isVisibleTo(msg), accepted);
                }
                return 0;
            });
        // A case has a result window or an error message, not both; the busy replies in the
        // callers have neither.
        if (!error.isEmpty())
            ui.expectMessage(error, IDOK, MsgIcon::Error);
        submit->click();
    }
    QString target() const { return dir.file(QStringLiteral("回执.pdf")); }
    // The register's answer: two unit natures and one certificate kind.
    void scriptRegister()
    {
        // The fields are separated by semicolons and the lists are JSON inside single fields, so a
        // list must not contain a semicolon. The 110 near the end comes back in the submission as
        // companyeconomiccode=110.
        centre->script(root(QStringLiteral("/QueryFRK2Servlet")),
                       QByteArray("0;示例科技股份;地址;310012;李法人;330106198001010011;MA2B3C4D5;88886666;注册地址;I65;{};"
                                  R"({"list":[{"code":"10","name":"企业"},{"code":"20","name":"事业单位"}]};)"
                                  R"({"list":[{"code":"01","name":"居民身份证"}]};)"
                                  "110;1;企业法人;11;10;01"));
    }
};

} // namespace

// Menu → lookup → form → submit → log row → result window → "回执单" → PDF saved.
TEST_P(UnitBusinessEndToEnd, BasicInformationChangeMainRoad)
{
    // Scripted before initInfo(), which sends the lookup and fills the form from the reply.
    scriptRegister();
    TfDWJBXXXG form;
    ASSERT_TRUE(form.initInfo());
    // The register is asked by the credit code stored in the unit's row.
    EXPECT_TRUE(sent(0).contains("creditcode=91330100MA2B3C4D5X")) << sent(0).toStdString();
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.edtNewUnitName->text(), QStringLiteral("示例科技股份"));
    EXPECT_EQ(form.cbbNewCertKind->currentText(), QStringLiteral("居民身份证"));
    EXPECT_EQ(form.cbbNewQualification->currentText(), QStringLiteral("是"));
    // An entry precedes the register's two natures, so index 2 is the second of them, code 20; the
    // submission below carries companypropertyresult=20.
    form.cbbNewNature->setCurrentIndex(2);

    // Forgets the lookup, so that sent(0) below is the submission.
    centre->clearRequests();
    centre->script(root(QStringLiteral("/ModifyUnitInfoServlet")), QByteArray("0;DW20240612000001"));
    // The audit form is requested under opcode 755, so the centre keeps its PDF under that number.
    centre->setDownload(QStringLiteral("755"), zkw::fake::CannedReply(kPdf, "application/pdf"));
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("是否确认提交修改？"), IDOK);
        // The receipt button is pressed while the result window is still open. The file dialog and
        // the success message scripted after this therefore come up inside the modal call, before
        // the submit click returns.
        ui.expectModal([&](QDialog* d) {
            auto* msg = qobject_cast<TfDWXXXG_Msg*>(d);
            EXPECT_NE(msg, nullptr);
            if (!msg)
                return 0;
            EXPECT_EQ(msg->lblMsg->text(), QStringLiteral("提交成功：请重新下载单位数据后，核对修改后的单位信息。"));
            EXPECT_TRUE(msg->btnReceipt->isVisibleTo(msg));
            msg->btnReceipt->click();
            return 0;
        });
        ui.expectFileDialog({target()});
        ui.expectMessage(QStringLiteral("下载成功！"), IDOK, MsgIcon::Information);
        form.btnSubmit->click();
    }
    const QByteArray keys = sent(0);
    EXPECT_TRUE(keys.startsWith("unitname=")) << keys.toStdString();
    // The key with its tab, as the centre has always received it: raw in the body, escaped in an address.
    const QByteArray tabKey = QByteArray(GetParam()) == "1" ? "&address\t=" : "&address%09=";
    EXPECT_TRUE(keys.contains(tabKey + "&teleno=&zipcode=&connector=&islegalpersonality=1&companyeconomiccode=110&"))
        << keys.toStdString();
    EXPECT_TRUE(keys.contains("&companypropertyresult=20&")) << keys.toStdString();
    EXPECT_TRUE(keys.contains("&principalcetftype=01&")) << keys.toStdString();
    EXPECT_TRUE(keys.contains("&type=1")) << keys.toStdString();
    // The log turns the centre's code round: a reply that starts with 0 is an acceptance and is
    // stored as RETCODE 1. The reply carried no message, so the last part is empty.
    EXPECT_EQ(logRows("select OPERID || '|' || ywtype || '|' || RETCODE || '|' || retmsg from ZLOperSerial_DWXXXG"),
              QStringList{QStringLiteral("DW20240612000001|1|1|")});
    QFile saved(target());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), kPdf);
    // The result window's temporary file stays; the query named the trace number.
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("download/DW20240612000001.pdf"))));
    // The query is in the address on one transport and in the body on the other, so either place
    // will do.
    EXPECT_TRUE(centre->requests().last().query.contains("opcode=755&date=DW20240612000001") ||
                centre->requests().last().body.contains("opcode=755&date=DW20240612000001"));
}

// A refused or failed lookup: the link message, no form.
// The drop-downs take typing; a typed text that is no item of the register's list has no code, so the
// form asks for a choice and sends nothing (an empty code would reach the centre otherwise).
TEST_P(UnitBusinessEndToEnd, TypedTextThatIsNoItemIsRefusedBeforeSending)
{
    // The first case types an unknown nature beside a known certificate kind, the second the
    // reverse. The second also shows that typed text equal to an item is accepted, since its check
    // gets past the nature.
    const struct {
        const char* nature;
        const char* certKind;
        const char* error;
    } cases[] = {{"私营企业", "居民身份证", "请选择“单位性质”。"},
                 {"事业单位", "护照", "修改后的“法人代表人证件类型”不能为空，请重新选择。"}};
    for (const auto& c : cases) {
        centre->clearRequests();
        scriptRegister();
        TfDWJBXXXG form;
        ASSERT_TRUE(form.initInfo());
        form.show();
        QCoreApplication::processEvents();
        form.cbbNewNature->setEditText(QString::fromUtf8(c.nature));
        form.cbbNewCertKind->setEditText(QString::fromUtf8(c.certKind));
        // Drops the lookup sent by initInfo(), so an empty list afterwards means that nothing was
        // submitted.
        centre->clearRequests();
        {
            ScriptedUi ui;
            ui.expectMessage(QString::fromUtf8(c.error), IDOK, MsgIcon::Error);
            form.btnSubmit->click();
        }
        EXPECT_TRUE(centre->requests().isEmpty()) << c.nature << " " << c.certKind;
    }
}

TEST_P(UnitBusinessEndToEnd, FailedLookupShowsTheLinkAndNoForm)
{
    // The leading 1 marks a refusal, and the text after it becomes the end of the message.
    centre->script(root(QStringLiteral("/QueryFRK2Servlet")), QByteArray("1;未找到该单位"));
    TfDWJBXXXG form;
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("获取信息失败！未找到该单位"), IDOK, MsgIcon::Error);
        EXPECT_FALSE(form.initInfo());
    }
    ASSERT_EQ(links.size(), 1);
}

// The branch change: accepted, refused, busy and time-out, each with its log row (or none) and window.
TEST_P(UnitBusinessEndToEnd, BranchChangeOutcomes)
{
    // One form serves all four cases, so each of them also depends on the one before having left
    // it usable.
    TfDWJCWDBG form;
    form.show();
    QCoreApplication::processEvents();
    // No district is stored with the unit; the name is found through its branch 0101 in Dic_JCWD.
    EXPECT_EQ(form.edtCurArea->text(), QStringLiteral("西湖区"));
    const struct {
        const char* name;
        // The reply is code, reason, trace number. An acceptance leaves the reason empty, hence
        // the two semicolons in a row.
        zkw::fake::CannedReply reply;
        const char* result; // the window's text, or nullptr for none
        QString error;      // a message instead
        // Busy and time-out bring no trace number, and for this business they leave no log row.
        QStringList rows;
    } cases[] = {
        {"accepted", zkw::fake::CannedReply("0;;WD20240612000001"), "单位缴存网点变更成功。", {},
         {"WD20240612000001|02|0201|1|"}},
        {"refused", zkw::fake::CannedReply("1;有核定中的业务;WD20240612000002"),
         "单位缴存网点变更失败。\n失败原因：有核定中的业务", {}, {"WD20240612000002|02|0201|0|有核定中的业务"}},
        {"busy", zkw::fake::CannedReply("busy"), nullptr, {}, {}},
        {"time-out", hanging("0;;WD9"), nullptr, kTimeout, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are compared as a whole table, so those of the previous case have to go first.
        dm->Conn.exec(QStringLiteral("delete from ZLOperSerial_DWJCWDBG"));
        centre->clearRequests();
        centre->script(root(QStringLiteral("/UnitDepositNetworkChangeServlet")), c.reply);
        // Index 0 is the prompt, so 2 is the second district, code 02. Choosing it refills the
        // branch list.
        form.cbbNewArea->setCurrentIndex(2);
        // The prompt and the district's single branch; index 1 below is therefore 0201.
        ASSERT_EQ(form.cbbNewBranch->count(), 2);
        form.cbbNewBranch->setCurrentIndex(1);
        submitExpecting<TfDWJCWDBG_Msg>(form.btnSubmit, QStringLiteral("直联业务，提交正式受理，您是否确认提交？"), c.result,
                                        c.error, QByteArray(c.name) == "accepted");
        // One request in each case, so neither a busy reply nor a time-out makes the program send
        // again by itself.
        EXPECT_EQ(centre->requests().size(), 1);
        EXPECT_TRUE(sent(0).startsWith("new_area=02&new_branch=0201")) << sent(0).toStdString();
        EXPECT_EQ(logRows("select OPERID || '|' || NEW_GLB_CODE || '|' || NEW_BRANCH_CODE || '|' || RETCODE || '|' || "
                          "RETMSG from ZLOperSerial_DWJCWDBG"),
                  c.rows);
        // The button must work again after every outcome, failures included, or the next case
        // could not submit.
        EXPECT_TRUE(form.btnSubmit->isEnabled());
    }
    // "请选择" again empties the branch list wholly; the check then names the district.
    form.cbbNewArea->setCurrentIndex(0);
    EXPECT_EQ(form.cbbNewBranch->count(), 0);
}

// The contact change: only the changed field goes out; every answer and every failure, a time-out included,
// is logged and shows the result window with the centre's trace number and message.
TEST_P(UnitBusinessEndToEnd, ContactChangeOutcomes)
{
    // Gives the form stored values to start from. Only the post code is changed later, so it is
    // the one field expected with a new value.
    dm->Conn.exec(QStringLiteral("update tb06_unit_basic set Address = '文一路1号', post_code = '310012', "
                                 "Connector = '刘经办', Telephone = '13900001111', mobile = '0571-88886666'"));
    // The reply's order differs from the branch change: the trace number comes second and the
    // reason third. Busy and time-out bring no trace number, so their expected rows begin with an
    // empty part.
    const struct {
        const char* name;
        zkw::fake::CannedReply reply;
        const char* result;
        QStringList rows;
    } cases[] = {
        {"accepted", zkw::fake::CannedReply("0;DW20240612000011"),
         "提交成功：请重新下载单位数据后，核对修改后的单位信息。", {"DW20240612000011|2|1|"}},
        {"refused", zkw::fake::CannedReply("1;DW20240612000012;邮编不符"), "提交失败:邮编不符",
         {"DW20240612000012|2|0|邮编不符"}},
        {"busy", zkw::fake::CannedReply("busy"), "提交失败:系统繁忙，请稍后再试，请避开业务高峰期操作。",
         {"|2|0|系统繁忙，请稍后再试，请避开业务高峰期操作。"}},
        {"time-out", hanging("0;DW9"), "提交失败:网络连接超时，业务可能已经办理，请稍后查询结果，请勿重复提交。",
         {"|2|0|网络连接超时，业务可能已经办理，请稍后查询结果，请勿重复提交。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dm->Conn.exec(QStringLiteral("delete from ZLOperSerial_DWXXXG"));
        centre->clearRequests();
        centre->script(root(QStringLiteral("/ModifyUnitInfoServlet")), c.reply);
        // A new form for each case, so the post code again starts from the stored 310012 and is
        // really changed to 310013.
        TfDWLXXXXG form;
        ASSERT_TRUE(form.initInfo());
        form.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form.edtNewPostCode->text(), QStringLiteral("310012"));
        form.edtNewPostCode->setText(QStringLiteral("310013"));
        {
            ScriptedUi ui;
            ui.expectMessage(QStringLiteral("是否确认提交修改？"), IDOK);
            ui.expectModal([&](QDialog* d) {
                auto* msg = qobject_cast<TfDWXXXG_Msg*>(d);
                EXPECT_NE(msg, nullptr);
                if (msg) {
                    EXPECT_EQ(msg->lblMsg->text(), QString::fromUtf8(c.result));
                    // The receipt is tied to a trace number the centre accepted, so the other
                    // three outcomes must hide it although the window is the same.
                    EXPECT_EQ(msg->btnReceipt->isVisibleTo(msg), QByteArray(c.name) == "accepted");
                }
                return 0;
            });
            form.btnSubmit->click();
        }
        EXPECT_EQ(centre->requests().size(), 1);
        EXPECT_TRUE(sent(0).contains("&zipcode=310013&")) << sent(0).toStdString();
        // Type 2 marks the contact change; the basic information change goes to the same servlet
        // with type 1. The log's ywtype column holds the same number.
        EXPECT_TRUE(sent(0).contains("&type=2&")) << sent(0).toStdString();
        // In SQL, joining a null with || makes the whole result null, so the nullable columns go
        // through ifnull. The rows are compared as one std::string, which makes a failed
        // comparison readable.
        EXPECT_EQ(logRows("select ifnull(OPERID, '') || '|' || ywtype || '|' || RETCODE || '|' || ifnull(retmsg, '') "
                          "from ZLOperSerial_DWXXXG").join(u'\n').toStdString(),
                  c.rows.join(u'\n').toStdString());
    }
}

// The closing: accepted and refused show their window with the log row; busy and time-out log nothing.
TEST_P(UnitBusinessEndToEnd, ClosingOutcomes)
{
    // The replies have the branch change's order: code, reason, trace number. The expected log row
    // turns the code round, so the centre's 0 becomes 1 and its 1 becomes 0.
    const struct {
        const char* name;
        zkw::fake::CannedReply reply;
        const char* result;
        QString error;
        QStringList rows;
    } cases[] = {
        {"accepted", zkw::fake::CannedReply("0;;XH20240612000001"), "单位公积金账户注销成功。", {},
         {"XH20240612000001|887460931205|0220|1|"}},
        {"refused", zkw::fake::CannedReply("1;尚有未转出职工;XH20240612000002"),
         "单位公积金账户注销失败。\n失败原因：尚有未转出职工", {},
         {"XH20240612000002|887460931205|0220|0|尚有未转出职工"}},
        {"busy", zkw::fake::CannedReply("busy"), nullptr, {}, {}},
        {"time-out", hanging("0;;XH9"), nullptr, kTimeout, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dm->Conn.exec(QStringLiteral("delete from ZLOperSerial_DWZHXH"));
        centre->clearRequests();
        centre->script(root(QStringLiteral("/UnitCancelServlet")), c.reply);
        // A new form for each case; the unit code and the credit code below are filled in from the
        // unit's stored data without any lookup.
        TfDWXH form;
        form.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form.edtUnitCode->text(), QStringLiteral("887460931205"));
        EXPECT_EQ(form.edtCreditCode->text(), QStringLiteral("91330100MA2B3C4D5X"));
        // The third entry is reason 0220. The same code is expected in the request and in the log
        // row.
        form.cbbReason->setCurrentIndex(2);
        submitExpecting<TfDWZHXH_Msg>(
            form.btnSubmit, QStringLiteral("直联业务，提交正式受理。单位住房公积金账户注销后，该账户将无法恢复，您是否确认提交？"),
            c.result, c.error, QByteArray(c.name) == "accepted");
        // An account that is closed cannot be restored, so a single request matters most here,
        // also after a time-out.
        EXPECT_EQ(centre->requests().size(), 1);
        EXPECT_TRUE(sent(0).startsWith("reason=0220")) << sent(0).toStdString();
        EXPECT_EQ(logRows("select OPERID || '|' || unit_code || '|' || reason || '|' || RETCODE || '|' || RETMSG "
                          "from ZLOperSerial_DWZHXH"),
                  c.rows);
        EXPECT_TRUE(form.btnSubmit->isEnabled());
    }
}

// The supplementary account: accepted shows the new account and writes the log and audit rows together;
// refused shows the centre's reason and logs it; busy and time-out log nothing; the form closes after an answer.
TEST_P(UnitBusinessEndToEnd, SupplementaryOpeningOutcomes)
{
    // Completes the unit's row with the contact and attribute values that the set-up leaves out.
    dm->Conn.exec(QStringLiteral("update tb06_unit_basic set Connector = '刘经办', Telephone = '13900001111', "
                                 "Address = '文一路1号', post_code = '310012', unit_atr_code2 = '110', "
                                 "unit_atr_code3 = '2020', unit_atr_code4 = '030'"));
    // The basic account, kind 10. Its number is expected in the request as jb_acct.
    dm->Conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, lastpaytime, open_date, premon_pay_amount) "
                                 "values ('10', '887460931205', '20240615 00:00:00', '20100305', '25200')"));
    // Log and audit rows come back in one list, so a case proves at once that both were written or
    // that neither was. A refusal has no account number, which ifnull turns into an empty part.
    const QString auditRows = QStringLiteral(
        "select OPERID || '|' || ifnull(unit_code, '') || '|' || RETCODE || '|' || ifnull(retmsg, '') || '|' || "
        "unitgrade from ZLOperSerial_DWBCZHKH union all select opertype || '|' || opermemo from OperSerial "
        "where opertype = '57'");
    // The third field of the reply depends on the code: the new account number after 0, the reason
    // after 1. For an acceptance the number is expected in the log twice, as unit_code and as
    // retmsg.
    const struct {
        const char* name;
        zkw::fake::CannedReply reply;
        const char* result; // the notice's text
        QString error;
        QStringList rows;
    } cases[] = {
        {"accepted", zkw::fake::CannedReply("0;BC20240612000001;209460931205"),
         "单位补充住房公积金账户设立处理成功！\n单位账号：209460931205\n请妥善保管，并及时打印回执单！", {},
         {"BC20240612000001|209460931205|1|209460931205|3", "57|公积金账号:209460931205单位补充账户设立"}},
        {"refused", zkw::fake::CannedReply("1;BC20240612000002;已有补充账户"), nullptr,
         QStringLiteral("已有补充账户"), {"BC20240612000002||0|已有补充账户|3"}},
        {"busy", zkw::fake::CannedReply("busy"), nullptr, {}, {}},
        {"time-out", hanging("0;BC9;209460931299"), nullptr, kTimeout, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dm->Conn.exec(QStringLiteral("delete from ZLOperSerial_DWBCZHKH"));
        // Both tables are emptied, because the combined query reads from both.
        dm->Conn.exec(QStringLiteral("delete from OperSerial"));
        centre->clearRequests();
        centre->script(root(QStringLiteral("/UnitKHServlet")), c.reply);
        TfDWBCZHKH form;
        form.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form.edtBranch->text(), QStringLiteral("文一网点"));
        // Index 3 is the ratio 3, and the personal ratio follows the unit's by itself, as the next
        // line checks.
        form.cbbUnitRatio->setCurrentIndex(3);
        EXPECT_EQ(form.cbbPersonRatio->currentText(), QStringLiteral("3"));
        {
            ScriptedUi ui;
            ui.expectMessage(QStringLiteral("直联业务，提交正式受理。单位补充住房公积金账户设立，您是否确认提交？"), IDYES);
            // Only an acceptance opens the notice. A refusal shows the centre's reason as an error
            // message instead.
            if (c.result)
                ui.expectModal([&](QDialog* d) {
                    auto* notice = qobject_cast<TDWBCZHKHCG*>(d);
                    EXPECT_NE(notice, nullptr);
                    if (notice)
                        EXPECT_EQ(notice->lblMsg->text(), QString::fromUtf8(c.result));
                    return 0;
                });
            if (!c.error.isEmpty())
                ui.expectMessage(c.error, IDOK, MsgIcon::Error);
            form.btnSubmit->click();
        }
        const auto r = centre->requests();
        ASSERT_EQ(r.size(), 1);
        EXPECT_TRUE(sent(0).startsWith("acct_type=2&")) << sent(0).toStdString();
        // The personal ratio was never set by the test; its 3 comes from following the unit's
        // ratio.
        EXPECT_TRUE(sent(0).contains("&unitgrade=3&prigrade=3&jb_acct=887460931205&")) << sent(0).toStdString();
        EXPECT_EQ(logRows(auditRows.toUtf8().constData()).join(u'\n').toStdString(), c.rows.join(u'\n').toStdString());
        // An answer ends the form; without one the user may try again.
        EXPECT_EQ(form.isVisible(), c.rows.isEmpty());
    }
}

// "单位账户信息" after the unit data came from the stand-in centre: each code it sends is one its family
// holds, shown by its text.
TEST_P(UnitBusinessEndToEnd, TheAccountViewShowsTheTextsOfTheCentresCodes)
{
    // Takes the place of the single scripted replies: the unit data is downloaded from the demo
    // replies before the window reads it.
    ASSERT_TRUE(centre->loadCanned(zkwtest::sourceDir() + QStringLiteral("/fakecentre/demo/replies.json")));
    ASSERT_TRUE(DownLoad_UnitInfo()) << FtpParams.ErrorMsg.toStdString();
    TfDWZH view;
    view.show();
    QCoreApplication::processEvents();
    // Joins each column with the code list that explains it and the edit that shows it. The
    // numbers are positions in the window's value arrays, so a changed layout there has to be
    // followed here.
    const struct {
        const char* field;
        const QStringList& family;
        QLineEdit* shown;
    } rows[] = {
        {"unit_atr_code1", CodeList001, view.basicValues[6]}, {"unit_atr_code2", CodeList002, view.basicValues[7]},
        {"unit_atr_code3", CodeList003, view.basicValues[8]}, {"unit_atr_code4", CodeList004, view.basicValues[9]},
        {"state", CodeList203, view.fundPage.values[1]},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.field);
        // The state belongs to an account, so it is read from the row of kind 10; the other four
        // codes are in the unit's own row.
        const QString table = QLatin1String(r.field) == "state" ? QStringLiteral("tb07_unit where zhlx = '10'")
                                                                 : QStringLiteral("tb06_unit_basic");
        // trim() removes blanks around a stored code, which would otherwise keep it from matching
        // its list entry.
        const QStringList codes = logRows(
            (QStringLiteral("select trim(%1) from ").arg(QLatin1String(r.field)) + table).toUtf8().constData());
        ASSERT_EQ(codes.size(), 1);
        const int i = IndexOfCode(r.family, codes[0]);
        // A negative index means that the list does not hold the code. ASSERT stops here, before
        // the index is used on the next line.
        ASSERT_GE(i, 0) << codes[0].toStdString();
        EXPECT_EQ(r.shown->text(), TextOf(r.family[i]));
    }
    // The loop takes its expected texts from the code lists themselves; this fixed text also
    // catches a wrong list.
    EXPECT_EQ(view.fundPage.values[1]->text(), QStringLiteral("正常"));
}

INSTANTIATE_TEST_SUITE_P(Transports, UnitBusinessEndToEnd, ::testing::Values("1", "0"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Turns the parameter into a readable suffix for the test's name.
                             // QByteArray is used to compare the characters and not the pointers.
                             return std::string(QByteArray(info.param) == "1" ? "Signed" : "Browser");
                         });

namespace {

// Calls the audit-form download directly, without a business window, on the signed transport only.
// The helpers write and read the file chosen in the save dialog, so a test can tell whether a
// failed download touched it.
class AuditFormDownload : public OperationsTest {
protected:
    void SetUp() override
    {
        OperationsTest::SetUp();
        WebConnInfo.sConnType = QStringLiteral("1");
        SysInfo.isConn = SysInfo.isLJ = true;
        // The supplementary form's request takes its code from this account.
        SysInfo.Account = QStringLiteral("887460931205");
    }
    QString target() const { return dir.file(QStringLiteral("回执.pdf")); }
    void writeTarget(const QByteArray& bytes)
    {
        QFile f(target());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray targetBytes()
    {
        QFile f(target());
        // A missing file gives a marker of its own, so it cannot be mistaken for an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
};

} // namespace

TEST_F(AuditFormDownload, StopsAndFailuresLeaveTheChosenFileAsItWas)
{
    // A good PDF is ready from the start, so the first three attempts cannot be ending because the
    // centre has nothing to give.
    centre->setDownload(QStringLiteral("756"), zkw::fake::CannedReply(kPdf, "application/pdf"));
    // Cancel at the save dialog: nothing sent.
    {
        ScriptedUi ui;
        ui.expectFileDialog({});
        EXPECT_EQ(DownloadAuditForm(ClosingAuditForm(), QStringLiteral("XH1")), AuditDownload::Stopped);
    }
    // Cancel at the overwrite question.
    writeTarget("old");
    {
        ScriptedUi ui;
        ui.expectFileDialog({target()});
        ui.expectMessage(QStringLiteral("是否覆盖该文件？"), IDCANCEL);
        // The file written above already exists, which is why the overwrite question comes up.
        // Cancelling it ends the download with no further message.
        EXPECT_EQ(DownloadAuditForm(ClosingAuditForm(), QStringLiteral("XH1")), AuditDownload::Stopped);
    }
    // A trace number that could name another file: nothing fetched.
    {
        ScriptedUi ui;
        ui.expectFileDialog({target()});
        ui.expectMessage(QStringLiteral("是否覆盖该文件？"), IDOK);
        ui.expectMessage(QStringLiteral("下载失败！"), IDOK, MsgIcon::Error);
        // The dialog and the overwrite question come first and the number is refused only
        // afterwards, so the user has already agreed to overwrite when the failure is reported.
        EXPECT_EQ(DownloadAuditForm(ClosingAuditForm(), QStringLiteral("../XH1")), AuditDownload::Failed);
    }
    EXPECT_TRUE(centre->requests().isEmpty());
    // A page instead of a PDF.
    centre->setDownload(QStringLiteral("756"), zkw::fake::CannedReply("<html>错误</html>", "text/html"));
    {
        ScriptedUi ui;
        ui.expectFileDialog({target()});
        ui.expectMessage(QStringLiteral("是否覆盖该文件？"), IDOK);
        ui.expectMessage(QStringLiteral("下载失败！"), IDOK, MsgIcon::Error);
        // This time the centre does answer. The content is refused although the request itself
        // succeeded, and the user sees the same message as before.
        EXPECT_EQ(DownloadAuditForm(ClosingAuditForm(), QStringLiteral("XH1")), AuditDownload::Failed);
    }
    // Two failures came after the user had agreed to overwrite, yet the old bytes remain. The
    // chosen file may be replaced only once a good PDF has arrived.
    EXPECT_EQ(targetBytes(), "old");
    // The closing's form: the temporary file is deleted after the copy.
    centre->setDownload(QStringLiteral("756"), zkw::fake::CannedReply(kPdf, "application/pdf"));
    {
        ScriptedUi ui;
        ui.expectFileDialog({target()});
        ui.expectMessage(QStringLiteral("是否覆盖该文件？"), IDOK);
        ui.expectMessage(QStringLiteral("下载成功！"), IDOK, MsgIcon::Information);
        EXPECT_EQ(DownloadAuditForm(ClosingAuditForm(), QStringLiteral("XH1")), AuditDownload::Saved);
    }
    EXPECT_EQ(targetBytes(), kPdf);
    // The temporary name comes from the form's number, 0756, and not from the trace number XH1.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("download/0756.pdf"))));
}

TEST_F(AuditFormDownload, ListsNeedARowAndTheSupplementaryFormComesFromTheBzdsServlet)
{
    zkw::db::Query q(&dm->Conn);
    OpenBusinessLog(q, BusinessLog::Supplementary);
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("数据表中没有记录！"), IDOK, MsgIcon::Error);
        // This overload takes the trace number from the list's current row, so with an empty list
        // it stops before any file dialog.
        EXPECT_EQ(DownloadAuditForm(SupplementaryAuditForm(true), q), AuditDownload::Stopped);
    }
    EXPECT_FALSE(EnableButton1(q));
    // The result code is stored with blanks on both sides; the button must still be enabled, so
    // they are ignored.
    dm->Conn.exec(QStringLiteral("insert into ZLOperSerial_DWBCZHKH (OPERID, workdatetime, RETCODE) values "
                                 "('BC0001', '2024-06-12 09:00:00', ' 1 ')"));
    // Opened again because the first result was read before the row existed.
    OpenBusinessLog(q, BusinessLog::Supplementary);
    EXPECT_TRUE(EnableButton1(q));
    centre->script(root(QStringLiteral("/DownloadBzdsServlet")), zkw::fake::CannedReply(kPdf, "application/pdf"));
    {
        ScriptedUi ui;
        // The chosen file does not exist yet, so no overwrite question is scripted.
        ui.expectFileDialog({target()});
        ui.expectMessage(QStringLiteral("下载成功！"), IDOK, MsgIcon::Information);
        EXPECT_EQ(DownloadAuditForm(SupplementaryAuditForm(true), q), AuditDownload::Saved);
    }
    const auto r = centre->requests();
    ASSERT_EQ(r.size(), 1);
    // The query and the body are joined so that the check does not depend on where the transport
    // puts the keys. The trace number is from the selected row, the code from the account in
    // SysInfo.
    EXPECT_TRUE((r[0].query + r[0].body).contains("urlbzdstype=bzds5&trace_no=BC0001&code=887460931205"));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("download/BC0001.pdf"))));
}

// Every window the menu names is registered under its class name.
TEST(UnitBusinessWindows, TheMenusClassNamesMakeTheWindows)
{
    for (const char* name : {"TfDWJBXXXG", "TfDWLXXXXG", "TfDWXXXGGL", "TfDWJCWDBG", "TfZLWDBGGL", "TfDWXH",
                             "TfZLDWZHXHGL", "TfDWBCZHKH", "TfZLDWBCKHGL"}) {
        SCOPED_TRACE(name);
        const auto entry = zkw::ui::findForm(QString::fromLatin1(name));
        // The entry is tested before its maker; looking into an empty optional would be undefined.
        ASSERT_TRUE(entry && entry->make);
    }
    // These two forms have work to do before they show: their initInfo can refuse, and then no
    // window opens.
    EXPECT_TRUE(zkw::ui::findForm(QStringLiteral("TfDWJBXXXG"))->initInfo);
    EXPECT_TRUE(zkw::ui::findForm(QStringLiteral("TfDWLXXXXG"))->initInfo);
}
