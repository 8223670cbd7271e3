// The reply readers of the remittance and supplementary payment operations: every reply shape, what it
// leaves in ZLHBJInfo, the result and the message. The local lookups answer from a small table here.

#include "BusinessRecords.h"
#include "Messages.h"
#include "OperationReaders.h"
#include "ReaderTable.h"

namespace {

using zkw::ui::MsgIcon;
using namespace zkwtest::readers;

// The longer busy text appends the opening hours to kBusy after a line break of \n and then \r.
// Which of the two a reader shows depends on the reader, not on the transport: wbZLHJZF_YQ runs on
// the signed transport below and still shows plain kBusy.
const QString kLongBusy = kBusy + QStringLiteral("\n\r（缴存业务办理时间9:00-16:00，非工作时间请勿操作）");
const QString kRemittanceHours = QStringLiteral("汇缴业务办理时间：工作日9：00~16：00，非工作时间请勿操作。");
const QString kSupplementaryHours = QStringLiteral("补缴业务办理时间：工作日9：00~16：00，非工作时间请勿操作。");
const QString kDeferredHours = QStringLiteral("缓缴企业汇缴补缴业务办理时间：工作日9：00~16：00，非工作时间请勿操作。");
// A payment order that ends without a clear answer may already have taken the money, so its
// message sends the user to the paying bank and does not suggest a retry.
const QString kOrderFailed = QStringLiteral("网络连接失败，为避免重复扣款，请向缴费银行确认是否已发生扣款！");

// The readers reach local data and the link dialog through global hooks. The fixture installs
// small substitutes before each test and removes them afterwards. The tests then pass replies
// through check() and compare a joined snapshot of ZLHBJInfo.
class PaymentReaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only type 10 has an opening date. A remittance reply without a month takes the first six
        // digits of it, so 20150301 becomes 201503; another type gets an empty string and no
        // month.
        ConnectionHooks().openDateOf = [](const QString& zhlx) {
            return zhlx == QLatin1String("10") ? QStringLiteral("20150301") : QString();
        };
        // One bank number is known. Any other, such as 999 in the rows below, gives an empty name,
        // which the readers accept without failing.
        ConnectionHooks().clearingBankName = [](const QString& qs) {
            return qs == QLatin1String("105391000013") ? QStringLiteral("示例建设银行明湖分行") : QString();
        };
        // A link dialog is recorded as one line, its four parts joined with a bar, so a test can
        // compare both the content and the number of dialogs.
        SetMsgUrlForm([this](const QString& c, const QString& l1, const QString& l2, const QString& u) {
            links << QStringList{c, l1, l2, u}.join(u'|');
        });
    }
    void TearDown() override
    {
        // The hooks outlive the test, and the form callback holds this, so both must go before the
        // fixture is destroyed.
        ConnectionHooks() = {};
        SetMsgUrlForm({});
    }
    QStringList links;
};

// The order of the fields here is the order in every expected string of the payment rows. Adding
// or moving a field means changing kOld and those rows too. A null and an empty field look the
// same once joined.
QString payment()
{
    const TZLHBJInfo& p = ZLHBJInfo;
    return QStringList{p.sZHLX, p.sNumber, p.sAmount, p.sHJDate, p.sVoucherNum, p.sOperid, p.sJYResult, p.sMsg,
                       p.sDetailMsg}
        .join(u'|');
}

// Marks each field of the payment() snapshot with an old value, so a row can tell an untouched
// field from one the reader emptied. The account type is a real one instead, because the
// opening-date lookup depends on it.
void presetPayment()
{
    TZLHBJInfo& p = ZLHBJInfo;
    p.sZHLX = "10";
    p.sNumber = p.sAmount = p.sHJDate = p.sVoucherNum = p.sOperid = p.sJYResult = p.sMsg = p.sDetailMsg = "旧";
}
// The snapshot straight after presetPayment(). A row that expects it demands that the reader wrote
// none of these fields.
const QString kOld = "10|旧|旧|旧|旧|旧|旧|旧|旧";

TEST_F(PaymentReaders, OpeningCheckSetsTheAgreementFlag)
{
    // The flag starts as true, so the row "open" shows the reader clearing it, and the failing
    // rows show that it is left alone. Status 0 is not enough for success: the second field must
    // be 2 or 0, and "0;1" fails like a reply with no second field.
    const Table t{wbCheckHBJKTNew, Transport::Signed, [] { SysInfo.isDWWSHBJQY = true; },
                  [] { return flag(SysInfo.isDWWSHBJQY); }};
    check(t, {
                 {"agreement due", answer("0;2"), true, "1"},
                 {"open", answer("0;0"), true, "0"},
                 {"other answer", answer("0;1"), false, "1", "网络连接失败！请尝试退出系统后再登录。"},
                 {"short", answer("0"), false, "1", "网络连接失败！请尝试退出系统后再登录。"},
                 {"refused", answer("1;未开通"), false, "1", "未开通"},
                 {"busy, the short message", answer("busy"), false, "1", kBusy},
                 {"other", answer("x"), false, "1", "网络连接失败！"},
                 {"time-out", kTimedOut, false, "1", kTimeout},
             });
}

TEST_F(PaymentReaders, RemittanceAssessments)
{
    // These rows hold for both remittance readers. A day is cut off the month, 20240515 giving
    // 202405, and an empty or absent month falls back to the opening month. The month is checked
    // before anything is stored: with 202413 the number 12 and the amount were readable, yet the
    // record stays at kOld.
    const QList<Row> common = {
        {"assessed", answer("0;12;8600.00;202405;V1"), true, "10|12|8600.00|202405|V1|旧|旧|旧|旧"},
        {"day in the month", answer("0;12;8600.00;20240515;V1"), true, "10|12|8600.00|202405|V1|旧|旧|旧|旧"},
        {"no month: the opening month", answer("0;12;8600.00;;V1"), true, "10|12|8600.00|201503|V1|旧|旧|旧|旧"},
        {"short", answer("0;12"), true, "10|12||201503||旧|旧|旧|旧"},
        {"month not a month", answer("0;12;8600.00;成功;V1"), false, kOld, "中心答复的缴存月份有误：成功"},
        {"month 13", answer("0;12;8600.00;202413;V1"), false, kOld, "中心答复的缴存月份有误：202413"},
        {"refused", answer("1;有未完成的汇缴"), false, kOld, "有未完成的汇缴"},
        {"other", answer("x"), false, kOld, "网络连接失败！"},
        {"time-out", kTimedOut, false, kOld, kTimeout},
        {"refused connection", kRefused, false, kOld, "网络连接失败！"},
    };
    check({wbGetZLHJInfo, Transport::Signed, presetPayment, payment}, common);
    check({wbGetZLHJInfo_YQ, Transport::Browser, presetPayment, payment}, common);
    // The two readers part only in their busy and closed texts, so these rows cannot join the
    // common ones.
    check({wbGetZLHJInfo, Transport::Signed, presetPayment, payment},
          {{"busy", answer("busy"), false, kOld, kLongBusy},
           {"closed", answer("nonbusinesshours"), false, kOld, kRemittanceHours}});
    check({wbGetZLHJInfo_YQ, Transport::Browser, presetPayment, payment},
          {{"busy", answer("busy"), false, kOld, kBusy}, {"closed", answer("nonbusinesshours"), false, kOld, kDeferredHours}});
    // A supplementary account that the local copy does not hold: no month.
    check({wbGetZLHJInfo,
           Transport::Signed,
           [] {
               // The preset must run first, since it sets the type to 10 and would undo the 20
               // assigned after it.
               presetPayment();
               ZLHBJInfo.sZHLX = "20";
           },
           payment},
          {{"no month, no account", answer("0;1;10.00;;V9"), true, "20|1|10.00||V9|旧|旧|旧|旧"}});
}

TEST_F(PaymentReaders, SupplementaryAssessment)
{
    // This reply carries no month, so the voucher is the fourth field and sHJDate keeps its old
    // value. A refusal has two texts: equal ones are shown once, different ones are joined by
    // \n\r. A missing second text counts as an empty, different one, which leaves the line break
    // at the end.
    check({wbGetZLBJInfo, Transport::Signed, presetPayment, payment},
          {
              {"assessed", answer("0;2;120.00;V2"), true, "10|2|120.00|旧|V2|旧|旧|旧|旧"},
              {"refused, one text", answer("1;超出补缴期限;超出补缴期限"), false, kOld, "超出补缴期限"},
              {"refused, two texts", answer("1;超出补缴期限;请核对月份"), false, kOld, "超出补缴期限\n\r请核对月份"},
              {"refused, short", answer("1;超出补缴期限"), false, kOld, "超出补缴期限\n\r"},
              {"busy", answer("busy"), false, kOld, kLongBusy},
              {"closed", answer("nonbusinesshours"), false, kOld, kSupplementaryHours},
              {"other", answer("x"), false, kOld, "网络连接失败！"},
              {"time-out", kTimedOut, false, kOld, kTimeout},
          });
}

TEST_F(PaymentReaders, OrdersNeverSuggestToPayAgain)
{
    // The three order readers share one set of rows. They differ in the two texts and in detail,
    // which says whether the fifth field of the reply is stored in sDetailMsg.
    const struct {
        OperationReader read;
        QString busy, hours;
        bool detail;
    } orders[] = {{wbZLHJZF, kLongBusy, kRemittanceHours, false},
                  {wbZLHJZF_YQ, kBusy, kDeferredHours, false},
                  {wbZLBJZF, kLongBusy, kSupplementaryHours, true}};
    for (const auto& o : orders) {
        SCOPED_TRACE(o.hours.toStdString());
        // Two codes must agree before an order counts as paid: status 0 and the bank's 0000. With
        // "0;T002;00ER" the bank's text is shown and not even the number T002 is stored. A
        // time-out gets kOrderFailed here, not kTimeout, and the reason x of "1;x" is not shown.
        check({o.read, Transport::Signed, presetPayment, payment},
              {
                  {"paid", answer("0;T001;0000;扣款成功;明细"), true,
                   o.detail ? "10|旧|旧|旧|旧|T001|0000|扣款成功|明细" : "10|旧|旧|旧|旧|T001|0000|扣款成功|旧"},
                  {"refused by the bank", answer("0;T002;00ER;余额不足"), false, kOld, "余额不足"},
                  {"busy", answer("busy"), false, kOld, o.busy},
                  {"closed", answer("nonbusinesshours"), false, kOld, o.hours},
                  {"refused", answer("1;x"), false, kOld, kOrderFailed},
                  {"empty", answer(""), false, kOld, kOrderFailed},
                  {"time-out too", kTimedOut, false, kOld, kOrderFailed},
                  {"refused connection", kRefused, false, kOld, kOrderFailed},
                  {"bad certificate", kBadCertificate, false, kOld, kOrderFailed},
              });
    }
}

TEST_F(PaymentReaders, NoDebitAgreementOpensOnlyWebAddresses)
{
    const QString text = QStringLiteral("贵单位还未向资金账户开户行申请代扣业务（网上缴存跨行支付），请下载表单填妥后送至开户行申请。");
    const struct {
        const char* address;
        bool link;
    } cases[] = {{"https://www.example.cn/forms/dk.pdf", true}, {"HTTP://www.example.cn/dk.doc", true},
                 {"file:///C:/Windows/system32/calc.exe", false}, {"javascript:alert(1)", false},
                 {"https://", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const QString address = QString::fromLatin1(c.address);
        // One fixture object serves the whole loop, so links of an earlier address would otherwise
        // be counted again.
        links.clear();
        // An empty text makes check() expect no message, because the link dialog then takes its
        // place.
        const QString shown = c.link ? QString() : text + QStringLiteral("\n表单下载：") + address;
        // AppName is the caption of the link dialog. It is set in the prefill because check()
        // resets the global records just before calling it.
        const auto prefill = [] {
            presetPayment();
            SysInfo.AppName = QStringLiteral("雇主缴存助手终端");
        };
        check({wbZLHJZF, Transport::Browser, prefill, payment},
              {{"NOXY", answer("0;T003;NOXY;无代扣协议;" + address), false, kOld, shown, MsgIcon::Information}});
        EXPECT_EQ(links, c.link ? QStringList{"雇主缴存助手终端|" + text + "|表单下载|" + address} : QStringList());
    }
}

TEST_F(PaymentReaders, PaymentResults)
{
    // Both readers store the second and third fields whenever the status is 0, so a bare "0"
    // returns true with both emptied. A refusal shows a fixed text instead of the centre's reason.
    for (const OperationReader read : {wbGetHJZFFlag, wbGetBJZFFlag}) {
        check({read, Transport::Signed, presetPayment, payment},
              {
                  {"result", answer("0;0000;扣款成功"), true, "10|旧|旧|旧|旧|旧|0000|扣款成功|旧"},
                  {"short", answer("0"), true, "10|旧|旧|旧|旧|旧|||旧"},
                  {"busy", answer("busy"), false, kOld, kBusy},
                  {"refused", answer("1;无此流水"), false, kOld, "未获取到支付结果！"},
                  {"time-out", kTimedOut, false, kOld, kTimeout},
                  {"refused connection", kRefused, false, kOld, "未获取到支付结果！"},
              });
    }
}

TEST_F(PaymentReaders, PayerBankAccountReplacesTheWholeRecord)
{
    // sAmount is not part of the reply. It is in the snapshot because a found account must empty
    // it, which shows that the record is replaced and not merely updated.
    const auto snapshot = [] {
        const TZLHBJInfo& p = ZLHBJInfo;
        return QStringList{p.sAccount, p.sAccountname, p.sQs_account, p.sBankName, p.sOrgaCode, p.sMobile, p.sAmount,
                           FtpParams.ErrorMsg}
            .join(u'|');
    };
    // Three fields are marked; the others stay empty after the reset, which gives the run of bars
    // in the failing rows.
    const auto prefill = [] {
        ZLHBJInfo.sAmount = ZLHBJInfo.sAccount = FtpParams.ErrorMsg = "旧";
    };
    // The busy text goes to ErrorMsg without a message, while the other failures show a message
    // and leave ErrorMsg alone.
    check({wbQueryHBJZHXX, Transport::Browser, prefill, snapshot},
          {
              {"found", answer("0;3505 0100;明湖示例有限公司;105391000013;91350100X;13800000000"), true,
               "3505 0100|明湖示例有限公司|105391000013|示例建设银行明湖分行|91350100X|13800000000||旧"},
              {"bank not in the dictionary", answer("0;1;2;999;4;5"), true, "1|2|999||4|5||旧"},
              {"none kept", answer("1"), false, "旧||||||旧|旧", "未查询到付款银行信息，可通过左边的“+”按钮进行添加"},
              {"busy, kept", answer("busy"), false, "旧||||||旧|" + kBusy},
              {"other", answer("x"), false, "旧||||||旧|旧", "网络连接失败"},
              {"time-out", kTimedOut, false, "旧||||||旧|旧", kTimeout},
          });
}

TEST_F(PaymentReaders, VoucherReprints)
{
    // sQs_account comes last and stays old in each row: the reply's bank number serves to look up
    // sBankName and is not stored.
    const auto snapshot = [] {
        const TZLHBJInfo& p = ZLHBJInfo;
        return QStringList{p.sZHLX,    p.sWorkDate,    p.sHJDate,  p.sAmount,     p.sNumber,
                           p.sAccount, p.sAccountname, p.sBankName, p.sEncryption, p.sQs_account}
            .join(u'|');
    };
    // The transaction number T0001 is not in the snapshot, but the "not found" messages quote it.
    const auto prefill = [] {
        TZLHBJInfo& p = ZLHBJInfo;
        p.sZHLX = "10";
        p.sOperid = "T0001";
        p.sWorkDate = p.sHJDate = p.sAmount = p.sNumber = p.sAccount = p.sAccountname = p.sBankName = p.sEncryption =
            p.sQs_account = "旧";
    };
    const QString old = "10|旧|旧|旧|旧|旧|旧|旧|旧|旧";
    // The part after the first semicolon is split at the bars. Its first item sets the account
    // type, 2 giving 20 while 9 leaves the old 10, and its second item, x, is skipped. Missing
    // items become empty and the result is still true.
    check({wbHJPZ, Transport::Signed, prefill, snapshot},
          {
              {"remittance",
               answer("0;2|x|20240515|202404|8600.00|12|3505 0100|明湖示例有限公司|105391000013|U0lHTkFUVVJF"), true,
               "20|20240515|202404|8600.00|12|3505 0100|明湖示例有限公司|示例建设银行明湖分行|U0lHTkFUVVJF|旧"},
              {"bank unknown, type kept", answer("0;9|x|d|m|a|n|acc|name|999|s"), true, "10|d|m|a|n|acc|name||s|旧"},
              {"short", answer("0;1"), true, "10|||||||||旧"},
              {"not found", answer("1;x"), false, old, "未查到流水号T0001的汇缴凭证信息！"},
              {"busy", answer("busy"), false, old, kBusy},
              {"time-out", kTimedOut, false, old, kTimeout},
              {"refused connection", kRefused, false, old, "未查到流水号T0001的汇缴凭证信息！"},
          });
    // Without a month item the amount moves up to the fourth place, and sHJDate keeps its old
    // value.
    check({wbBJPZ, Transport::Browser, prefill, snapshot},
          {
              {"supplementary", answer("0;1|x|20240515|120.00|2|3505 0100|明湖示例有限公司|105391000013|U0lH"), true,
               "10|20240515|旧|120.00|2|3505 0100|明湖示例有限公司|示例建设银行明湖分行|U0lH|旧"},
              {"not found", answer("x"), false, old, "未查到流水号T0001的补缴凭证信息！"},
          });
}

} // namespace
