// The reply readers of the catalogue, one table per operation: what each reply leaves in the records,
// the result, and the message with its icon.

#include "BusinessRecords.h"
#include "OnlineFixture.h"
#include "OnlineOperations.h"
#include "OperationReaders.h"
#include "ReaderTable.h"

#include <QTcpServer>


namespace {

using zkw::ui::IDOK;
using zkw::ui::MsgIcon;
using namespace zkwtest::readers;

// The full reply has 19 fields, counted from 0. The snapshot samples 1 (name), 7 (telephone), 12
// (the third list) and 18 (certificate type), so a shift by one position shows up in at least one
// of them.
TEST(Readers, LegalPersonRegister)
{
    // Tel and StrFrzjlxList are not marked, so they are empty in the rows that leave the record
    // alone. Failures go both to ErrorMsg and to a message, but busy goes to ErrorMsg alone. A
    // short reply empties the fields it lacks: PersonCertType goes from the old value to nothing.
    const Table t{wbQueryFRK2, Transport::Signed,
                  [] {
                      LegalUnitInfo.Unitname = "旧";
                      LegalUnitInfo.PersonCertType = "旧";
                      FtpParams.ErrorMsg = "旧";
                  },
                  [] {
                      const TLegalUnitInfo& l = LegalUnitInfo;
                      return QStringList{l.Unitname, l.Tel, l.StrFrzjlxList, l.PersonCertType, FtpParams.ErrorMsg}.join('|');
                  }};
    const QString failed = QStringLiteral("获取信息失败！");
    check(t, {
                 {"busy", answer("busy"), false, "旧|||旧|" + kBusy},
                 {"busy padded", answer(" \r\n busy \r\n"), false, "旧|||旧|" + kBusy},
                 {"full", answer("0;名称;地址;350001;法人;证号;组织;0591 1;单位地址;行业;{\"list\":[]};{\"list\":[1]};"
                                 "{\"list\":[2]};经济;GB1;GB名;LP;性质;01"),
                  true, "名称|0591 1|{\"list\":[2]}|01|旧"},
                 {"short", answer("0;名称"), true, "名称||||旧"},
                 {"refused", answer("1;无此信用代码"), false, "旧|||旧|获取信息失败！无此信用代码", "获取信息失败！无此信用代码"},
                 {"unknown", answer("x"), false, "旧|||旧|" + failed, failed},
                 {"empty", answer(""), false, "旧|||旧|" + failed, failed},
                 {"time-out", kTimedOut, false, "旧|||旧|" + kTimeout, kTimeout},
                 {"refused connection", kRefused, false, "旧|||旧|" + failed, failed},
                 {"bad certificate", kBadCertificate, false, "旧|||旧|" + failed, failed},
             });
}

TEST(Readers, UnitContactChangeLooksAtTheFirstCharacter)
{
    // This reader does not split the reply. After a leading 1 the rest is the reason as it stands,
    // so "1;地址不能为空" keeps its semicolon. Blanks are ignored around busy but not before the status,
    // which makes " 0" a failure. No row expects a message; the text is left in ErrorMsg.
    const Table t{wbUpdateUnitInfo, Transport::Signed, [] { FtpParams.ErrorMsg = "旧"; },
                  [] { return FtpParams.ErrorMsg; }};
    const QString failed = QStringLiteral("信息修改失败！");
    check(t, {
                 {"busy", answer(" busy\n"), false, kBusy},
                 {"done", answer("0"), true, "旧"},
                 {"done with fields", answer("0;T1"), true, "旧"},
                 {"refused, no separator", answer("1地址不能为空"), false, "地址不能为空"},
                 {"refused with separator", answer("1;地址不能为空"), false, ";地址不能为空"},
                 {"blank before the status", answer(" 0"), false, failed},
                 {"unknown", answer("x"), false, failed},
                 {"empty", answer(""), false, failed},
                 {"time-out", kTimedOut, false, kTimeout},
                 {"bad certificate", kBadCertificate, false, failed},
             });
}

TEST(Readers, UnitInformationChange)
{
    // The operation number is taken for status 0 and 1 alike, and a short reply empties it. An
    // unknown status stores nothing from the reply, so T3 is not taken over.
    const Table t{wbUpdateUnitInfo2, Transport::Browser,
                  [] {
                      FtpParams.operid = "旧";
                      FtpParams.ErrorMsg = "旧";
                  },
                  [] { return FtpParams.operid + '|' + FtpParams.ErrorMsg; }};
    check(t, {
                 {"busy", answer("busy"), false, "旧|" + kBusy},
                 {"done", answer("0;T1"), true, "T1|旧"},
                 {"done, short", answer("0"), true, "|旧"},
                 {"refused", answer("1;T2;电话有误"), false, "T2|电话有误"},
                 {"refused, short", answer("1"), false, "|"},
                 {"unknown", answer("x;T3"), false, "旧|信息修改失败！"},
                 {"time-out", kTimedOut, false, "旧|" + kTimeout},
                 {"refused connection", kRefused, false, "旧|信息修改失败！"},
             });
}

// The branch change and the closing read their replies alike.
TEST(Readers, BranchChangeAndClosingReportThreeOutcomes)
{
    // The result says whether the centre gave a usable answer, and bSucceed whether it accepted. A
    // refusal therefore returns true with the flag at 0. The number is the third field in both
    // cases; the second is stored as retMsg for a refusal and left alone on acceptance.
    const QList<Row> rows = {
        {"busy", answer("busy "), false, "0|旧|旧|" + kBusy},
        {"accepted", answer("0;;T1"), true, "1|旧|T1|旧"},
        {"accepted, short", answer("0"), true, "1|旧||旧"},
        {"refused", answer("1;网点不存在;T2"), true, "0|网点不存在|T2|旧"},
        {"unknown", answer("x"), false, "0|旧|旧|旧", "网络连接失败"},
        {"empty", answer(""), false, "0|旧|旧|旧", "网络连接失败"},
        {"time-out", kTimedOut, false, "0|旧|旧|旧", kTimeout},
        {"bad certificate", kBadCertificate, false, "0|旧|旧|旧", "网络连接失败"},
    };
    // Both snapshots list flag, text, number and ErrorMsg in the same order. That is what lets one
    // list of rows serve two different records.
    check({wbUnitDepositNetworkChange, Transport::Signed,
           [] {
               DWJCWDBG.retMsg = DWJCWDBG.operid = FtpParams.ErrorMsg = "旧";
           },
           [] {
               return QStringList{flag(DWJCWDBG.bSucceed), DWJCWDBG.retMsg, DWJCWDBG.operid, FtpParams.ErrorMsg}.join('|');
           }},
          rows);
    check({wbUnitCancel, Transport::Browser,
           [] {
               DWZHXH.retMsg = DWZHXH.operid = FtpParams.ErrorMsg = "旧";
           },
           [] { return QStringList{flag(DWZHXH.bSucceed), DWZHXH.retMsg, DWZHXH.operid, FtpParams.ErrorMsg}.join('|'); }},
          rows);
}

TEST(Readers, SupplementaryAccountOpening)
{
    // Here the number is the second field, not the third as in the branch change. On acceptance
    // the third field is the new account and goes to both retMsg and unit_code_bc. On refusal it
    // is the reason and goes to retMsg alone, so the old account code stays.
    const Table t{wbUnitOpen, Transport::Signed,
                  [] {
                      TDWBCZHKH& d = DWBCZHKH;
                      d.retMsg = d.operid = d.unit_code_bc = FtpParams.ErrorMsg = "旧";
                  },
                  [] {
                      const TDWBCZHKH& d = DWBCZHKH;
                      return QStringList{flag(d.bSucceed), d.operid, d.retMsg, d.unit_code_bc, FtpParams.ErrorMsg}.join('|');
                  }};
    check(t, {
                 {"busy", answer("busy"), false, "0|旧|旧|旧|" + kBusy},
                 {"accepted", answer("0;T1;209746093125"), true, "1|T1|209746093125|209746093125|旧"},
                 {"accepted, short", answer("0;T1"), true, "1|T1|||旧"},
                 {"refused", answer("1;T2;比例不符"), true, "0|T2|比例不符|旧|旧"},
                 {"unknown", answer("x"), false, "0|旧|旧|旧|旧", "网络连接失败"},
                 {"time-out", kTimedOut, false, "0|旧|旧|旧|旧", kTimeout},
             });
}

TEST(Readers, MasterCardTellsToTestAgain)
{
    // This test compares no records, so the snapshot is empty and what counts is the result and
    // the message.
    const auto nothing = [] { return QString(); };
    for (const auto via : {Transport::Signed, Transport::Browser}) {
        // The centre's text is followed by advice that depends on the transport: test the network
        // again on the signed one, repeat the operation on the browser one.
        const bool isSigned = via == Transport::Signed;
        check({wbSetMasterKey, via, [] {}, nothing},
              {
                  {"busy", answer("busy"), false, "", kBusy},
                  {"done", answer("0;设置成功"), true, "",
                   isSigned ? QStringLiteral("设置成功，请重新网络测试!") : QStringLiteral("设置成功，请重新操作!"),
                   MsgIcon::Information},
                  {"refused", answer("1;该卡不能设为主卡"), false, "", "该卡不能设为主卡"},
                  {"unknown", answer("x"), false, "", "网络连接失败"},
                  {"time-out", kTimedOut, false, "", kTimeout},
              });
    }
    // Without a text from the centre the advice stands alone and begins with its comma.
    check({wbSetMasterKey, Transport::Signed, [] {}, nothing},
          {{"done, short", answer("0"), true, "", "，请重新网络测试!", MsgIcon::Information}});
}

TEST(Readers, OldCardReceiptDiffersByTransport)
{
    const auto prefill = [] {
        OldCardPopRead.retcode = OldCardPopRead.msg = FtpParams.ErrorMsg = "旧";
    };
    const auto snapshot = [] {
        return QStringList{OldCardPopRead.retcode, OldCardPopRead.msg, FtpParams.ErrorMsg}.join('|');
    };
    // On the signed transport the status is stored even when it is unknown, as x is here. The
    // stored failure text ends with an exclamation mark and the shown one does not, so the two
    // must not be merged. A refusal is stored without a message. Without any reply the status
    // becomes empty.
    check({wbOldCardPopRead, Transport::Signed, prefill, snapshot},
          {
              {"busy", answer("busy"), false, "旧|旧|" + kBusy},
              {"read", answer("0;已记录"), true, "0|已记录|旧"},
              {"refused", answer("1;记录失败"), false, "1|记录失败|旧"},
              {"unknown", answer("x;y"), false, "x|网络连接失败！|旧", "网络连接失败"},
              {"empty", answer(""), false, "|网络连接失败！|旧", "网络连接失败"},
              {"time-out", kTimedOut, false, "|" + kTimeout + "|旧", kTimeout},
          });
    // The browser path has no test for busy, so the word lands in retcode like any unknown status.
    // Success leaves msg as it was, and a refusal shows its reason as well as storing it.
    check({wbOldCardPopRead, Transport::Browser, prefill, snapshot},
          {
              {"busy is no status here", answer("busy"), false, "busy|网络连接失败！|旧", "网络连接失败！"},
              {"read", answer("0;已记录"), true, "0|旧|旧"},
              {"refused", answer("1;记录失败"), false, "1|记录失败|旧", "记录失败"},
              {"refused connection", kRefused, false, "|网络连接失败！|旧", "网络连接失败！"},
          });
}

// Application and cancellation read alike; only their failure texts differ.
TEST(Readers, EntrustedDebitApplicationAndCancellation)
{
    // The flag and the text are passed as references into the global records, so the snapshot
    // reads what the reader has just written there.
    const auto table = [](OperationReader read, bool& ok, QString& msg, const QString& failed) {
        // The reason is the third field. With "1;余额不足" the text sits in the second, so retMsg is
        // emptied. A refusal is still a true result, because the centre did answer.
        check({read, Transport::Signed, [&msg] { msg = "旧"; }, [&] { return flag(ok) + '|' + msg; }},
              {
                  {"busy", answer("busy"), false, "0|旧", kBusy},
                  {"accepted", answer("0"), true, "1|旧"},
                  {"refused", answer("1;;余额不足"), true, "0|余额不足"},
                  {"refused, short", answer("1;余额不足"), true, "0|"},
                  {"unknown", answer("x"), false, "0|旧", failed},
                  {"time-out", kTimedOut, false, "0|旧", kTimeout},
              });
    };
    table(wbWTKKSQ, WTKKSQ.bSucceed, WTKKSQ.retMsg, QStringLiteral("获取信息失败！"));
    table(wbWTKKJY, WTKKJY.bSucceed, WTKKJY.retMsg, QStringLiteral("提交信息失败！"));
}

TEST(Readers, EntrustedDebitQuery)
{
    // unit_code and lxr are not marked, so they are empty in the rows that leave the agreement
    // alone.
    const Table t{wbWTKKCX, Transport::Signed,
                  [] {
                      WTKKCX.retMsg = WTKKCX.fkyhzh = WTKKCX.qyrq = "旧";
                  },
                  [] {
                      const TWTKKCX& w = WTKKCX;
                      return QStringList{flag(w.bSucceed), w.retMsg, w.unit_code, w.fkyhzh, w.lxr, w.qyrq}.join('|');
                  }};
    // Counted from 0, the sampled fields are 3 (unit code), 4 (account), 7 (contact) and 12
    // (date). A status 0 with fewer fields still succeeds and empties all four, while a refusal
    // writes just the flag and the reason and keeps the old account and date.
    check(t, {
                 {"busy", answer("busy"), false, "0|旧||旧||旧", kBusy},
                 {"agreement", answer("0;;;887460931205;6222 01;明湖;0591;张三;1;鼓楼区;350001;2;20240101"), true,
                  "1|旧|887460931205|6222 01|张三|20240101"},
                 {"three fields only", answer("0;a;b"), true, "1|旧||||"},
                 {"refused", answer("1;;尚未签约"), true, "0|尚未签约||旧||旧"},
                 {"unknown", answer("x"), false, "0|旧||旧||旧", "获取信息失败！"},
             });
}

TEST(Readers, EntrustedDebitChangeRefusalIsFalse)
{
    // Unlike the application and the cancellation, a refused change returns false, so the result
    // and bSucceed agree in each row. The reason is again the third field and is stored without a
    // message.
    const Table t{wbWTKKXG, Transport::Browser, [] { WTKKXG.retMsg = "旧"; },
                  [] { return flag(WTKKXG.bSucceed) + '|' + WTKKXG.retMsg; }};
    check(t, {
                 {"busy", answer("busy"), false, "0|旧", kBusy},
                 {"accepted", answer("0"), true, "1|旧"},
                 {"refused", answer("1;;联系人有误"), false, "0|联系人有误"},
                 {"unknown", answer("x"), false, "0|旧", "网络连接失败"},
                 {"bad certificate", kBadCertificate, false, "0|旧", "网络连接失败"},
             });
}

TEST(Readers, RatioChange)
{
    // The number is stored on acceptance only: a refusal that carries T9 leaves the old one in
    // place and takes just the reason from the third field.
    const Table t{wbBLTZ, Transport::Signed,
                  [] {
                      BLTZ.retMsg = BLTZ.operid = "旧";
                  },
                  [] { return QStringList{flag(BLTZ.bSucceed), BLTZ.operid, BLTZ.retMsg}.join('|'); }};
    check(t, {
                 {"busy", answer("busy"), false, "0|旧|旧", kBusy},
                 {"accepted", answer("0;T9"), true, "1|T9|旧"},
                 {"refused", answer("1;T9;比例超限"), true, "0|旧|比例超限"},
                 {"unknown", answer("x"), false, "0|旧|旧", "获取信息失败！"},
                 {"time-out", kTimedOut, false, "0|旧|旧", kTimeout},
             });
}

TEST(Readers, Feedback)
{
    // A refusal returns false without a message and without storing its reason. Busy is written to
    // ErrorMsg, while an unknown status and a time-out are shown to the user instead.
    const Table t{wbWTFK, Transport::Browser, [] { FtpParams.ErrorMsg = "旧"; }, [] { return FtpParams.ErrorMsg; }};
    check(t, {
                 {"busy", answer("busy"), false, kBusy},
                 {"received", answer("0"), true, "旧"},
                 {"refused", answer("1;内容过长"), false, "旧"},
                 {"unknown", answer("x"), false, "旧", "网络连接失败"},
                 {"time-out", kTimedOut, false, "旧", kTimeout},
             });
}

TEST(Readers, AdjustmentResultSplitsByTransport)
{
    const auto prefill = [] { RptInfo.JSTZResult = "旧"; };
    const auto snapshot = [] { return RptInfo.JSTZResult; };
    // The result is false in each row, even when an adjustment result was stored, so success can
    // be seen in JSTZResult alone. The first character decides, which lets "0abc" through with an
    // empty result. The split is at the semicolon and the field is trimmed, so "0; 已调整" gives the
    // same text as "0;已调整".
    check({wbQueryJSTZ, Transport::Signed, prefill, snapshot},
          {
              {"busy", answer("busy"), false, "旧", kBusy},
              {"result", answer("0;已调整;x"), false, "已调整"},
              {"single field", answer("0"), false, ""},
              {"first character only", answer("0abc"), false, ""},
              {"browser separator", answer("0; 已调整"), false, "已调整"},
              {"refused", answer("1;x"), false, "旧", "网络连接失败！"},
              {"time-out", kTimedOut, false, "旧", kTimeout},
          });
    // On the browser transport the separator is a semicolon and a blank. "0;已调整" is then one
    // single field, and the missing second one empties the result.
    check({wbQueryJSTZ, Transport::Browser, prefill, snapshot},
          {
              {"result", answer("0; 已调整; x"), false, "已调整"},
              {"semicolon alone does not split", answer("0;已调整"), false, ""},
          });
}

TEST(Readers, DepositCapOnBothTransports)
{
    const auto prefill = [] {
        FtpParams.ErrorMsg = FtpParams.ErrorMsgRecordInfo = FtpParams.operid = "旧";
        // A reader sets this to 0 or 1. The preset 7 is neither, so the rows can tell a written 0
        // from an untouched field.
        FtpParams.isSuccess = 7;
    };
    const auto snapshot = [] {
        return QStringList{QString::number(FtpParams.isSuccess), FtpParams.operid, FtpParams.ErrorMsg,
                           FtpParams.ErrorMsgRecordInfo}
            .join('|');
    };
    // The failing replies empty ErrorMsg or overwrite it, while an accepted one leaves it alone.
    // "0abc;T3" passes the test of the first character, but its status is not exactly 0, so it is
    // read like a rejection: the flag is 0, T3 is stored and both missing texts become empty.
    check({wbRCJSTZ, Transport::Signed, prefill, snapshot},
          {
              {"busy", answer(" busy"), false, "0|旧||旧", kBusy},
              {"unknown", answer("x;T1"), false, "0|旧||旧", "网络连接失败"},
              {"accepted", answer("0;T1"), true, "1|T1|旧|旧"},
              {"rejected rows", answer("1;T2;部分失败;第3行"), false, "0|T2|部分失败|第3行"},
              {"first character 0, status not", answer("0abc;T3"), false, "0|T3||"},
              {"time-out", kTimedOut, false, "0|旧||旧", kTimeout},
          });
    // The same outcomes with the separator of the browser transport, a semicolon and a blank.
    check({wbRCJSTZ, Transport::Browser, prefill, snapshot},
          {
              {"accepted", answer("0; T1"), true, "1|T1|旧|旧"},
              {"rejected rows", answer("1; T2; 部分失败; 第3行"), false, "0|T2|部分失败|第3行"},
          });
}

// Stands in for the two dictionary imports. It keeps the text the readers hand over and answers
// with accept, so a test can play both a good and a malformed list.
class Dictionaries : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callback reads accept when it is called, so a test can change the answer halfway
        // without installing the hook again.
        ConnectionHooks().importDepositBranches = [this](const QString& json) {
            imported << json;
            return accept;
        };
        // Both imports share one callback and one list, so the counts below cover whichever of
        // them was called.
        ConnectionHooks().importClearingBanks = ConnectionHooks().importDepositBranches;
    }
    // The callbacks hold this and must not outlive the fixture.
    void TearDown() override { ConnectionHooks() = {}; }
    QStringList imported;
    bool accept = true;
};

TEST_F(Dictionaries, BranchesTakeEverythingAfterTheFirstSeparator)
{
    // The semicolon inside the branch name is deliberate: a reader that split the whole reply
    // would cut the list at 鼓楼. The row adds blanks around the text, and the import must receive
    // it without them.
    const QString json = QStringLiteral("{\"list\":[{\"branch_name\":\"鼓楼;台江\"}]}");
    const Table t{wbQueryYWWD, Transport::Signed, [] { FtpParams.ErrorMsg = "旧"; }, [] { return FtpParams.ErrorMsg; }};
    check(t, {
                 {"imported", answer("0; " + json + " "), true, "旧"},
                 {"busy", answer("busy"), false, kBusy},
                 {"refused", answer("1;x"), false, "旧", "更新缴存网点失败，请稍后再试"},
                 {"unknown", answer("x"), false, "旧", "网络连接失败"},
                 {"time-out", kTimedOut, false, "旧", kTimeout},
             });
    // One entry after five replies: busy, refused, unknown and timed-out replies must not reach
    // the import.
    EXPECT_EQ(imported, QStringList{json});
    // From here on the import rejects what it gets. The reader still has to call it, and then
    // reports a wrong format instead of a failed update.
    accept = false;
    check(t, {{"not a list", answer("0;[]"), false, "旧", "更新缴存网点失败，格式异常"}});
    EXPECT_EQ(imported.last(), QStringLiteral("[]"));
}

TEST_F(Dictionaries, ClearingBanksDifferByTransport)
{
    const auto prefill = [] { FtpParams.ErrorMsg = "旧"; };
    const auto snapshot = [] { return FtpParams.ErrorMsg; };
    const QString failed = QStringLiteral("更新清算行号失败，请稍后再试");
    // On the signed transport busy is just an unknown status and gets the connection text. A
    // refusal shows the fixed text even when the centre gave a reason.
    check({wbQueryQingsuan, Transport::Signed, prefill, snapshot},
          {
              {"imported", answer("0;{\"list\":[{\"bankname\":\"a;b\"}]}"), true, "旧"},
              {"no busy test", answer("busy"), false, "旧", "网络连接失败"},
              {"refused", answer("1;系统维护"), false, "旧", failed},
          });
    // The browser path knows busy and shows the centre's reason. The fixed text is the fallback
    // when the reason is missing, as in "1", or empty, as in "1;".
    check({wbQueryQingsuan, Transport::Browser, prefill, snapshot},
          {
              {"busy", answer("busy"), false, kBusy},
              {"refused with a reason", answer("1;系统维护"), false, "旧", "系统维护"},
              {"refused, short", answer("1"), false, "旧", failed},
              {"refused, empty reason", answer("1;"), false, "旧", failed},
              {"time-out", kTimedOut, false, "旧", kTimeout},
          });
    // One import over both transports, with the semicolon of a;b intact.
    EXPECT_EQ(imported, QStringList{QStringLiteral("{\"list\":[{\"bankname\":\"a;b\"}]}")});
    accept = false;
    check({wbQueryQingsuan, Transport::Browser, prefill, snapshot},
          {{"not a list", answer("0;x"), false, "旧", "更新清算行号失败，格式异常"}});
}

// Failures as the stand-in centre and the card produce them, through the whole run.
TEST_F(OnlineTest, FailuresOfTheRunReachTheReaders)
{
    WebConnInfo.sConnType = QStringLiteral("1");
    DWZHXH.reason = QStringLiteral("03");

    // PIN prompt cancelled: nothing sent, false, no message of the reader.
    KeyInfo.PinWord.clear();
    {
        zkwtest::ScriptedUi ui;
        // An input without a value stands for the cancelled prompt. The scripted UI expects no
        // message besides it.
        ui.expectInput(std::nullopt);
        EXPECT_FALSE(WebUnitCancel());
    }
    EXPECT_TRUE(centre->requests().isEmpty());
    // With the PIN back in place the following runs need no prompt, and none is scripted for them.
    KeyInfo.PinWord = kPin;

    // The centre never answers: the time-out message, sent once.
    options.lowSpeedLimitBytes = 1 << 20;
    // Assigning web destroys the object it held, and fWeb2 does not own what it points to. It is
    // cleared first and then set to the new object.
    fWeb2 = nullptr;
    // The options are handed over on construction, so the low-speed limit of 1 << 20 bytes (1 MiB)
    // needs a new object. A reply that hangs stays below any such limit and ends as a time-out.
    web = std::make_unique<TfWeb2>(options);
    fWeb2 = web.get();
    zkw::fake::CannedReply hang;
    hang.hang = true;
    centre->script(root(QStringLiteral("/UnitCancelServlet")), hang);
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(kTimeout, IDOK, MsgIcon::Error);
        EXPECT_FALSE(WebUnitCancel());
    }
    // The cancelled run sent nothing, so the one request is from this run. The time-out text warns
    // that the operation may have been carried out, and an automatic repeat could submit it twice.
    EXPECT_EQ(centre->requests().size(), 1);

    // A server whose certificate no trusted authority signed.
    options.caFile.clear();
    web = std::make_unique<TfWeb2>(options);
    fWeb2 = web.get();
    {
        zkwtest::ScriptedUi ui;
        // The same text as for kBadCertificate in the closing table: the reader treats an
        // untrusted server as a failed connection, not as a time-out.
        ui.expectMessage(QStringLiteral("网络连接失败"), IDOK, MsgIcon::Error);
        EXPECT_FALSE(WebUnitCancel());
    }

    // Nobody listening on the browser transport's host.
    WebConnInfo.sConnType = QStringLiteral("0");
    // Listening for a moment makes the system pick a free port. The address has to be built before
    // close(), since serverPort() returns 0 once the server no longer listens. After that a
    // connection to the port is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    SysInfo.BaseURL = QStringLiteral("https://localhost:%1/qolm_zhilian_2018").arg(probe.serverPort());
    probe.close();
    {
        zkwtest::ScriptedUi ui;
        // This is the failure text of the application reader; the closing above uses a different
        // one.
        ui.expectMessage(QStringLiteral("获取信息失败！"), IDOK, MsgIcon::Error);
        EXPECT_FALSE(WebWTKKSQ());
    }
}

TEST_F(OnlineTest, OldCardReceiptStartsFromAClearedRecord)
{
    WebConnInfo.sConnType = QStringLiteral("0");
    // The leftovers of an earlier call. The browser reader does not touch msg on success, so the
    // empty msg at the end can only come from the run clearing the record before it reads the
    // reply.
    OldCardPopRead.retcode = QStringLiteral("1");
    OldCardPopRead.msg = QStringLiteral("旧");
    centre->script(root(QStringLiteral("/ClickOldCardFrameServlet")), QByteArray("0;ok"));
    EXPECT_TRUE(WebOldCardPopRead());
    EXPECT_EQ(OldCardPopRead.retcode, QStringLiteral("0"));
    EXPECT_TRUE(OldCardPopRead.msg.isEmpty());
}

TEST_F(OnlineTest, AnOversizedReplyIsNoAnswer)
{
    WebConnInfo.sConnType = QStringLiteral("1");
    // The body is two bytes over kMaxReplyBytes and begins like an accepted reply. If it were cut
    // to size and read, the status 0 would pass as success, so the run must drop it as a whole.
    centre->script(root(QStringLiteral("/FL_WTKKSQServlet")), QByteArray("0;") + QByteArray(kMaxReplyBytes, 'x'));
    zkwtest::ScriptedUi ui;
    ui.expectMessage(QStringLiteral("获取信息失败！"), IDOK, MsgIcon::Error);
    EXPECT_FALSE(WebWTKKSQ());
    // The start of the oversized reply must not have reached the record either.
    EXPECT_FALSE(WTKKSQ.bSucceed);
}

} // namespace
