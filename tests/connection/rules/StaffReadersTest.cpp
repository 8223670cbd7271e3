// The reply readers of the staff operations, one table per operation: every reply shape, what it leaves
// in the records, the result and the message.

#include "BusinessRecords.h"
#include "OperationReaders.h"
#include "ReaderTable.h"

namespace {

using zkw::ui::MsgIcon;
using namespace zkwtest::readers;

// General failure text of the two opening readers. It covers an answer they cannot place as well
// as a refused connection or a bad certificate; a time-out has kTimeout instead, because the
// request may still have been carried out.
const QString kDirectFailed = QStringLiteral("网络直联失败！");

// The reader compares the trimmed reply as a whole. " 0\r\n" therefore passes, while "0;x" is no
// known status and ends in the general failure. "busy" has no branch of its own here and takes the
// same way, so kBusy is not expected.
TEST(StaffReaders, OpeningCheckReadsTheWholeReply)
{
    // The refusal texts for 1 to 4 begin with KH.CardId, so the setup has to fill it. The snapshot
    // is empty because these rows compare no record.
    const Table t{wbConfirmKH, Transport::Signed, [] { KH.CardId = "35010219800101001X"; }, [] { return QString(); }};
    check(t, {
                 {"passed", answer(" 0\r\n"), true, ""},
                 {"failed", answer("1"), false, "", "35010219800101001X验证失败"},
                 {"has a basic account", answer("2"), false, "", "35010219800101001X已有基本账户"},
                 {"has a supplementary account", answer("3"), false, "", "35010219800101001X已有补充账户"},
                 {"opened online before", answer("4"), false, "", "35010219800101001X已操作过直联账户设立，不允许重复账户设立"},
                 {"busy has no ID number in front", answer("busy"), false, "", kDirectFailed},
                 {"fields are not split", answer("0;x"), false, "", kDirectFailed},
                 {"empty", answer(""), false, "", kDirectFailed},
                 {"time-out", kTimedOut, false, "", kTimeout},
                 {"refused connection", kRefused, false, "", kDirectFailed},
             });
}

// Two tests work on the status. Its first character, 0 or 1, decides whether the fields are
// stored, and the result is true just when the whole first field is "0". Hence "0x;T3;y" stores T3
// and y but returns false, and a bare "0" returns true with both fields emptied. Any other status
// leaves the records as they were.
TEST(StaffReaders, OpeningSplitsTheBrowsersReplyAtSemicolonBlank)
{
    // The old value makes "not written" differ from "written empty": "旧|旧" means the reader left
    // before storing, "|" means it stored missing fields.
    const auto prefill = [] { FtpParams.operid = FtpParams.ErrorMsg = "旧"; };
    const auto snapshot = [] { return FtpParams.operid + '|' + FtpParams.ErrorMsg; };
    check({wbKH, Transport::Signed, prefill, snapshot},
          {
              {"opened", answer("0;T1;100200300209"), true, "T1|100200300209"},
              {"refused: the reason kept, nothing shown", answer("1;T2;证件号码有误"), false, "T2|证件号码有误"},
              {"first character decides", answer("0x;T3;y"), false, "T3|y"},
              {"opened, short", answer("0"), true, "|"},
              {"trailing separator", answer("0;T1;"), true, "T1|"},
              {"busy", answer(" busy "), false, "旧|旧", kBusy},
              {"other status", answer("2;T4;z"), false, "旧|旧", kDirectFailed},
              {"empty", answer(""), false, "旧|旧", kDirectFailed},
              {"time-out", kTimedOut, false, "旧|旧", kTimeout},
              {"bad certificate", kBadCertificate, false, "旧|旧", kDirectFailed},
          });
    // On the browser transport the separator is "; ", with the blank. "0;T1;100200300209" stays
    // one field: it begins with 0, so the missing second and third fields are stored as empty, but
    // the field is not equal to "0" and the result is false.
    check({wbKH, Transport::Browser, prefill, snapshot},
          {
              {"opened", answer("0; T1; 100200300209"), true, "T1|100200300209"},
              {"a semicolon alone does not split", answer("0;T1;100200300209"), false, "|"},
              {"refused", answer("1; T2; 证件号码有误"), false, "T2|证件号码有误"},
          });
}

// Here 0 is a refusal and 2 the pass, unlike the opening check. 4 passes too, but records that the
// person has no supplementary account. The trimmed reply is compared whole, so "2;x" fails, and
// "busy" gets the general message.
TEST(StaffReaders, TransferOutCheck)
{
    // ExistBC starts as true because the reader's one change to it is to false: with 4 the
    // snapshot turns from "1" to "0", and a start value of false would hide that.
    const Table t{wbConfirmZC, Transport::Browser, [] { ZY.ExistBC = true; }, [] { return flag(ZY.ExistBC); }};
    check(t, {
                 {"wrong unit", answer("0"), false, "1", "转入单位错误，请核对"},
                 {"check with the person", answer("1"), false, "1", "请与职工核实转入单位信息或拨打12329核对"},
                 {"passed", answer("2"), true, "1"},
                 {"no supplementary account", answer(" 4 "), true, "0"},
                 {"fields are not split", answer("2;x"), false, "1", "网络连接失败！"},
                 {"busy", answer("busy"), false, "1", "网络连接失败！"},
                 {"time-out", kTimedOut, false, "1", kTimeout},
             });
}

// Return_name has two uses: the account holder's name after 0, the reason of the refusal after 1,
// which is also shown. A bare "0" still passes and empties the name, so a caller can get true
// without a name. "busy" falls to the general failure and leaves the record alone.
TEST(StaffReaders, TransferInCheckHasNoBusyTest)
{
    const Table t{wbConfirmZR1, Transport::Signed, [] { ZRCK.Return_name = "旧"; }, [] { return ZRCK.Return_name; }};
    check(t, {
                 {"passed", answer("0;李四"), true, "李四"},
                 {"passed, short", answer("0"), true, ""},
                 {"refused", answer("1;账户与姓名不符"), false, "账户与姓名不符", "账户与姓名不符"},
                 {"busy", answer("busy"), false, "旧", "网络连接失败！"},
                 {"time-out", kTimedOut, false, "旧", kTimeout},
                 {"refused connection", kRefused, false, "旧", "网络连接失败！"},
             });
}

// The count of fields is tested before the status: "2|x|y" has a known status but three fields, so
// it gives the general failure and not the message for another unit. "0|||" has three bars, thus
// four fields, and reaches its own message. An unknown status with four fields, "9|||", fails
// without a message.
TEST(StaffReaders, SalaryNeedsExactlyFourBarFields)
{
    // Order of the expected text: name, salary, huji. A failed row must show ",0,": the salary
    // from the setup and two empty fields, so no part of a rejected reply gets into the record.
    const auto snapshot = [] {
        return QStringList{QrySalary.Name, QrySalary.salary, QrySalary.huji}.join(u',');
    };
    // Shared by a wrong count of fields, an empty answer and a bad certificate; busy and time-out
    // keep their own texts.
    const QString failed = QStringLiteral("获取工资收入失败！");
    check({wbSalary, Transport::Browser, [] { QrySalary.salary = "0"; }, snapshot},
          {
              {"found", answer("1|张三|6500.00|01"), true, "张三,6500.00,01"},
              {"found, blanks", answer(" 1 | 张三 | 6500.00 | 01 "), true, "张三,6500.00,01"},
              {"three fields, found", answer("1|张三|6500.00"), false, ",0,", failed},
              {"three fields, not in the unit", answer("2|x|y"), false, ",0,", failed},
              {"five fields", answer("1|张三|6500.00|01|x"), false, ",0,", failed},
              {"semicolons", answer("1;张三;6500.00;01"), false, ",0,", failed},
              {"sealed", answer("0|||"), false, ",0,", "该职工基本账户尚未启封，请先为其办理基本公积金启封业务。"},
              {"other unit", answer("2|||"), false, ",0,", "该职工基本公积金账户不在本单位，无法获取工资。"},
              {"not found", answer("3|||"), false, ",0,", "该基本公积金账户未查询到，请检查。"},
              {"ID does not match", answer("4|||"), false, ",0,", "该职工基本公积金账户与身份证号不符。"},
              {"other status, no message", answer("9|||"), false, ",0,"},
              {"busy", answer("busy"), false, ",0,", kBusy},
              {"empty", answer(""), false, ",0,", failed},
              {"time-out", kTimedOut, false, ",0,", kTimeout},
              {"bad certificate", kBadCertificate, false, ",0,", failed},
          });
}

// operid is taken from the second field before the status is looked at, so "x;T3;y" leaves T3
// although it fails. The text in the third field is stored for 0 and 1 but not for x. A time-out
// has no second field and therefore empties operid. "busy" leaves earlier: operid stays, and the
// busy text goes to FtpParams.ErrorMsg without being shown.
TEST(StaffReaders, SalaryChangeKeepsTheTraceNumberWhateverTheStatus)
{
    // Two records have an ErrorMsg, and the busy text goes to the one in FtpParams while the
    // centre's reason goes to SalaryJSTZInfo. All three fields start with the same old value so
    // that a mix-up shows in the snapshot.
    const auto prefill = [] { SalaryJSTZInfo.ErrorMsg = SalaryJSTZInfo.operid = FtpParams.ErrorMsg = "旧"; };
    const auto snapshot = [] {
        return QStringList{SalaryJSTZInfo.operid, SalaryJSTZInfo.ErrorMsg, FtpParams.ErrorMsg}.join(u'|');
    };
    check({wbJstzSalaryUpdate, Transport::Signed, prefill, snapshot},
          {
              {"changed", answer("0;T1;已受理"), true, "T1|已受理|旧"},
              {"refused, nothing shown", answer("1;T2;比例不符"), false, "T2|比例不符|旧"},
              {"other status", answer("x;T3;y"), false, "T3|旧|旧", "网络连接失败"},
              {"busy, kept", answer("busy"), false, "旧|旧|" + kBusy},
              {"time-out", kTimedOut, false, "|旧|旧", kTimeout},
          });
}

// A status of 0 is not enough: when the second field is the word "error" the query has failed.
// Otherwise that field is the answer itself and is shown with the information icon. A refusal
// shows the centre's reason unchanged.
TEST(StaffReaders, SealingStatusQuery)
{
    const auto nothing = [] { return QString(); };
    // One table serves both transports, so this reader splits the browser's reply at a bare
    // semicolon too, unlike the opening reader, which needs the blank after it.
    for (const auto via : {Transport::Signed, Transport::Browser}) {
        check({wbZGFCQuery, via, [] {}, nothing},
              {
                  {"state", answer("0;该职工处于正常缴存状态"), true, "", "该职工处于正常缴存状态", MsgIcon::Information},
                  {"error", answer("0;error"), false, "", "网络连接出错！"},
                  {"refused", answer("1;账户不存在"), false, "", "账户不存在"},
                  {"busy", answer("busy"), false, "", kBusy},
                  {"other", answer("x"), false, "", "网络连接失败！"},
                  {"time-out", kTimedOut, false, "", kTimeout},
              });
    }
}

// True means that the centre answered with 0 or 1, not that the person is verified. The difference
// lies in FC_One.sMobile, written for 0 and left alone for 1, so a caller that needs the verified
// number must clear the field beforehand.
TEST(StaffReaders, RealNameCheck)
{
    const Table t{wbCheckVerify, Transport::Signed, [] { FC_One.sMobile = "旧"; }, [] { return FC_One.sMobile; }};
    check(t, {
                 {"verified", answer("0;13800000000"), true, "13800000000"},
                 {"not verified, still true", answer("1;x"), true, "旧"},
                 {"busy has no test", answer("busy"), false, "旧", "网络连接失败"},
                 {"time-out", kTimedOut, false, "旧", kTimeout},
             });
}

// The reply does not name the operation it belongs to; the reader takes it from
// MobileMsgInfo.opcode. For the two sending kinds a first field of 0 is success. For the two
// checking kinds 0 merely opens the way to the second field, which holds the verdict.
TEST(StaffReaders, TextMessagesByKind)
{
    // "0" without a second field is a wrong code for check_yzm, so a missing verdict does not
    // count as right. -2 has a text of its own for check_yzm_ysb, and a kind the reader does not
    // know fails silently even on "0;0".
    const struct {
        const char* opcode;
        QList<Row> rows;
    } kinds[] = {
        {"send_yzm", {{"sent", answer("0;x"), true, ""}, {"sent, short", answer("0"), true, ""}}},
        {"send_private_fc_msg", {{"sent", answer("0;1"), true, ""}}},
        {"check_yzm",
         {{"right", answer("0;0"), true, ""},
          {"used", answer("0;1"), false, "", "此验证码已用过,请重新获取！"},
          {"wrong", answer("0;2"), false, "", "验证码错误！"},
          {"wrong, short", answer("0"), false, "", "验证码错误！"}}},
        {"check_yzm_ysb",
         {{"right", answer("0;0"), true, "", "验证已通过，待基数调整正式上线后会有短信下发，届时请登录系统确认上传。",
           MsgIcon::Information},
          {"used", answer("0;1"), false, "", "此验证码已用过,请重新获取！"},
          {"failed", answer("0;-2"), false, "", "验证失败！"},
          {"wrong", answer("0;3"), false, "", "验证码错误！"}}},
        {"unknown_kind", {{"any answer", answer("0;0"), false, ""}}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.opcode);
        const QString opcode = QString::fromLatin1(k.opcode);
        // The setup keeps its own copy of the opcode and writes it to the global record, where the
        // reader looks for it.
        const Table t{wbMobileMsg, Transport::Browser, [opcode] { MobileMsgInfo.opcode = opcode; }, [] { return QString(); }};
        check(t, k.rows);
        // These rows hold for all the kinds, the unknown one included, so they are decided before
        // the opcode matters. "1;0" would be a right code by its second field, yet the first field
        // already makes it fail.
        check(t, {
                     {"busy", answer("busy"), false, "", kBusy},
                     {"not sent", answer("1;0"), false, "", "网络连接失败"},
                     {"time-out", kTimedOut, false, "", kTimeout},
                 });
    }
}

} // namespace
