// The three signed payment orders through the catalogue, on both transports, against the stand-in
// centre that checks the card's signature: what goes out, the PIN asked every time, nothing sent
// without a signature, and a connection of the order's own.

#include "BusinessRecords.h"
#include "OnlineOperations.h"
#include "OperationsFixture.h"

namespace {

using zkw::fake::SignCheck;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

// Sends payment orders through their catalogue entry points and compares the requests that reach
// the centre, key by key, with fixed strings. The fixture fills the global ZLHBJInfo, pay()
// selects transport and operation and scripts the PIN prompt, and the entry point signs, sends and
// writes the reply back into the same record. Further tests cover orders that must send nothing,
// orders the bank refuses, the connection an order uses, and the readers that complete the record
// from the local database.
const QByteArray kUnitName = "&name=%E6%98%8E%E6%B9%96%E7%A4%BA%E4%BE%8B%E6%9C%89%E9%99%90%E5%85%AC%E5%8F%B8";
// The space in the payer's name goes out as "+" on both transports. The space in the account
// number does not: it stays raw in the signed body and becomes %20 in the browser's address.
const QByteArray kPayer = "&outunitname=%E6%98%8E%E6%B9%96%E7%A4%BA%E4%BE%8B+%E6%9C%89%E9%99%90%E5%85%AC%E5%8F%B8"
                          "&outbankname=%E7%A4%BA%E4%BE%8B%E5%BB%BA%E8%AE%BE%E9%93%B6%E8%A1%8C%E6%98%8E%E6%B9%96%E5%88%86%E8%A1%8C";

struct Order {
    // Goes into SysInfo.Op, and it matters: the first two orders share WebZLHJZF and differ only
    // in this name, which leads them to different servlets.
    const char* name;
    const char* path;
    bool (*entry)();
    QByteArray signedKeys;  // from "&code=" on, as the signed body carries them
    QByteArray browserKeys; // the same in the browser's address
};

// The business strings: every key in its place, "payreason" empty and directly followed by "type".
const Order kOrders[] = {
    {"汇缴支付", "/HJHxServlet", WebZLHJZF,
     "&code=887460931205&paymonth=202405&paynum=12&payamount=8600.00&outbankcode=105391000013"
     "&outbankaccount=3505 0100&outorgacode=91350100X&mobile=13800000000&type=1&vouchernum=V1",
     "&code=887460931205&paymonth=202405&paynum=12&payamount=8600.00&outbankcode=105391000013"
     "&outbankaccount=3505%200100&outorgacode=91350100X&mobile=13800000000&type=1&vouchernum=V1"},
    {"缓缴企业汇缴补缴支付", "/HJHxYQServlet", WebZLHJZF,
     "&code=887460931205&paymonth=202405&paynum=12&payamount=8600.00&outbankcode=105391000013"
     "&outbankaccount=3505 0100&outorgacode=91350100X&mobile=13800000000&type=1&vouchernum=V1",
     "&code=887460931205&paymonth=202405&paynum=12&payamount=8600.00&outbankcode=105391000013"
     "&outbankaccount=3505%200100&outorgacode=91350100X&mobile=13800000000&type=1&vouchernum=V1"},
    {"补缴支付", "/BJHxServlet", WebZLBJZF,
     "&code=887460931205&paynum=12&payamount=8600.00&outbankcode=105391000013&outbankaccount=3505 0100"
     "&outorgacode=91350100X&mobile=13800000000&payreason=&type=1&vouchernum=V1",
     "&code=887460931205&paynum=12&payamount=8600.00&outbankcode=105391000013&outbankaccount=3505%200100"
     "&outorgacode=91350100X&mobile=13800000000&payreason=&type=1&vouchernum=V1"},
};

class PaymentOrders : public OperationsTest {
protected:
    void SetUp() override
    {
        OperationsTest::SetUp();
        // Sent as the "name" key, so it has to match kUnitName.
        SysInfo.CompanyName = QStringLiteral("明湖示例有限公司");
        fill();
    }
    static void fill()
    {
        // These values reappear in the expected key strings, so a change here must be made there
        // as well. The spaces in the account and the payer's name are deliberate, as they bring
        // out the different escaping.
        TZLHBJInfo& p = ZLHBJInfo;
        p.sZHLX = QStringLiteral("10");
        p.sHJDate = QStringLiteral("202405");
        p.sNumber = QStringLiteral("12");
        p.sAmount = QStringLiteral("8600.00");
        p.sQs_account = QStringLiteral("105391000013");
        p.sAccount = QStringLiteral("3505 0100");
        p.sAccountname = QStringLiteral("明湖示例 有限公司");
        p.sBankName = QStringLiteral("示例建设银行明湖分行");
        p.sOrgaCode = QStringLiteral("91350100X");
        p.sMobile = QStringLiteral("13800000000");
        p.sVoucherNum = QStringLiteral("V1");
        p.iBJReason = 0;
    }
    // Runs the order with the PIN given at the prompt (a PIN is cached from sign-in).
    bool pay(const Order& o, const QString& connType, std::optional<QString> pin = TransportTest::kPin)
    {
        WebConnInfo.sConnType = connType;
        SysInfo.Op = QString::fromUtf8(o.name);
        // Puts a good PIN in the cache before every order, so a prompt that still appears cannot
        // be due to an empty cache.
        KeyInfo.PinWord = kPin;
        zkwtest::ScriptedUi ui;
        // No value stands for a cancelled prompt.
        ui.expectInput(pin);
        // A wrong PIN brings up an error message, while a cancelled prompt ends the order
        // silently.
        if (pin && *pin != kPin)
            ui.expectMessage(QStringLiteral("PIN码错误"), IDOK, MsgIcon::Error);
        return o.entry();
    }
};

TEST_F(PaymentOrders, EachOrderOnBothTransports)
{
    for (const Order& o : kOrders) {
        for (const char* connType : {"1", "0"}) {
            SCOPED_TRACE(std::string(o.name) + " " + connType);
            const bool isSigned = connType[0] == '1';
            // The order writes its results into the same record, so the inputs are set again for
            // each run.
            fill();
            centre->clearRequests();
            // The parts after the leading 0 land in sOperid, sJYResult and sMsg in that order.
            centre->script(root(QString::fromLatin1(o.path)), QByteArray("0;T001;0000;扣款成功;明细"));
            ASSERT_TRUE(pay(o, QString::fromLatin1(connType)));
            EXPECT_EQ(ZLHBJInfo.sOperid, QStringLiteral("T001"));
            EXPECT_EQ(ZLHBJInfo.sJYResult, QStringLiteral("0000"));
            EXPECT_EQ(ZLHBJInfo.sMsg, QStringLiteral("扣款成功"));
            // Only WebZLBJZF keeps the fifth part of the reply; the other entry leaves the detail
            // empty.
            EXPECT_EQ(ZLHBJInfo.sDetailMsg, o.entry == WebZLBJZF ? QStringLiteral("明细") : QString());

            const auto log = centre->requests();
            ASSERT_EQ(log.size(), 1);
            const auto& r = log[0];
            EXPECT_EQ(r.path, root(QString::fromLatin1(o.path)));
            EXPECT_EQ(r.sign, SignCheck::Valid); // the centre read back the signed business string
            // The signed transport carries the keys in a POST body to the business host, the
            // browser transport in the query of a GET to the data host.
            const QByteArray keys = isSigned ? r.body : r.query;
            ASSERT_TRUE(keys.startsWith("sign=")) << keys.left(40).toStdString();
            const qsizetype name = keys.indexOf("&name=");
            // "sign=" is five characters long, so a position above 5 means the signature is not
            // empty.
            ASSERT_GT(name, 5);
            // "sign" is Base64 of the signature's Base64 with its line breaks (escaped in the address).
            const QByteArray sign = Base64EncodeStr(ZLHBJInfo.sEncryption).toLatin1();
            EXPECT_EQ(keys.mid(5, name - 5), isSigned ? sign : QByteArray(sign).replace("\r\n", "%0D%0A"));
            const QByteArray rest = kUnitName + kPayer + (isSigned ? o.signedKeys : o.browserKeys);
            if (isSigned) {
                EXPECT_EQ(r.method, QStringLiteral("POST"));
                EXPECT_EQ(r.host, zkw::fake::Host::Business);
                // Compared only up to "ms=", because the value after it is not fixed. The login
                // block must follow the business keys directly.
                EXPECT_TRUE(keys.mid(name).startsWith(rest + "&iemode=NO_IE&unitcode=887460931205&cardid=ENT887460931205&ms="));
                EXPECT_TRUE(r.login.ok());
            } else {
                EXPECT_EQ(r.method, QStringLiteral("GET"));
                EXPECT_EQ(r.host, zkw::fake::Host::Data);
                // An exact match here: the browser's address ends with the business keys and has
                // no login block.
                EXPECT_EQ(keys.mid(name), rest);
                EXPECT_FALSE(r.login.present);
            }
        }
    }
}

TEST_F(PaymentOrders, NoSignatureNothingSent)
{
    for (const char* connType : {"1", "0"}) {
        SCOPED_TRACE(connType);
        for (const Order& o : kOrders) {
            SCOPED_TRACE(o.name);
            centre->clearRequests();
            // Both ways of failing run before the checks, so neither may leave a request, a
            // signature or an operation number behind.
            EXPECT_FALSE(pay(o, QString::fromLatin1(connType), std::nullopt)); // the prompt cancelled
            EXPECT_FALSE(pay(o, QString::fromLatin1(connType), QStringLiteral("87654321"))); // a wrong PIN
            EXPECT_TRUE(centre->requests().isEmpty());
            EXPECT_TRUE(ZLHBJInfo.sEncryption.isEmpty());
            EXPECT_TRUE(ZLHBJInfo.sOperid.isEmpty());
        }
    }
}

// An order takes a connection of its own that nothing uses before or after it, on either transport (every
// operation of the catalogue does now).
TEST_F(PaymentOrders, EachOrderOnAConnectionOfItsOwn)
{
    for (const char* connType : {"0", "1"}) {
        SCOPED_TRACE(connType);
        WebConnInfo.sConnType = QString::fromLatin1(connType);
        centre->clearRequests();
        // Queued up front for the status queries that surround the orders; the run uses four of
        // them.
        for (int i = 0; i < 6; ++i)
            centre->script(root(QStringLiteral("/QueryHBJKTNewServlet")), QByteArray("0;0"));
        centre->script(root(QStringLiteral("/HJHxServlet")), QByteArray("0;T001;0000;成功"));
        centre->script(root(QStringLiteral("/HJHxServlet")), QByteArray("0;T002;0000;成功"));
        ASSERT_TRUE(WebCheckHBJKTNew());
        ASSERT_TRUE(WebCheckHBJKTNew());
        // The log will read query, query, order, query, order, query, which puts the orders at
        // positions 2 and 4.
        ASSERT_TRUE(pay(kOrders[0], QString::fromLatin1(connType)));
        ASSERT_TRUE(WebCheckHBJKTNew());
        ASSERT_TRUE(pay(kOrders[0], QString::fromLatin1(connType)));
        ASSERT_TRUE(WebCheckHBJKTNew());
        QList<int> ports;
        for (const auto& r : centre->requests())
            ports << r.remotePort;
        // Guards the indexes below and shows that each call made exactly one request.
        ASSERT_EQ(ports.size(), 6);
        for (const int order : {2, 4}) {
            // The remote port identifies the client's connection. For the order at 2 this checks
            // ports 0 and 1, and the next line ports 3 to 5. Queries are not compared with one
            // another.
            EXPECT_FALSE(ports.mid(0, order).contains(ports[order])) << order;
            EXPECT_FALSE(ports.mid(order + 1).contains(ports[order])) << order;
        }
    }
}

TEST_F(PaymentOrders, RefusedOrderLeavesTheRecord)
{
    WebConnInfo.sConnType = QStringLiteral("1");
    // The leading 0 alone does not mean the payment went through: the third part has to be "0000"
    // as well, and "00ER" makes the order fail with the fourth part as its message.
    centre->script(root(QStringLiteral("/BJHxServlet")), QByteArray("0;T009;00ER;余额不足"));
    SysInfo.Op = QStringLiteral("补缴支付");
    zkwtest::ScriptedUi ui;
    ui.expectInput(kPin);
    ui.expectMessage(QStringLiteral("余额不足"), IDOK, MsgIcon::Error);
    EXPECT_FALSE(WebZLBJZF());
    // T009 came with the refusal and must not be kept as if the order had been accepted.
    EXPECT_TRUE(ZLHBJInfo.sOperid.isEmpty());
    // A single request, so a refused order is not sent again.
    EXPECT_EQ(centre->requests().size(), 1);
}

// The lookups of the local database that the readers make: the opening month and the payer's bank.
TEST_F(PaymentOrders, ReadersLookUpTheLocalCopy)
{
    // The reply brings no month, so it is taken from open_date: 20150301 gives 201503, replacing
    // the 202405 set by fill().
    dm->Conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, open_date) values ('10', ?, '20150301')"),
                  {kAccount});
    dm->Conn.exec(QStringLiteral("insert into Dic_QingSuan (qs_account, bankname) values ('999000000001', '测试银行')"));
    WebConnInfo.sConnType = QStringLiteral("0");
    centre->script(root(QStringLiteral("/HJHDHxServlet")), QByteArray("0;12;8600.00;;V1"));
    EXPECT_TRUE(WebGetZLHJInfo());
    EXPECT_EQ(ZLHBJInfo.sHJDate, QStringLiteral("201503"));

    // The reply holds only the code 999000000001; the bank's name comes from the row inserted
    // above.
    centre->script(root(QStringLiteral("/QueryHBJZHXXServlet")), QByteArray("0;6222;明湖;999000000001;X1;139"));
    EXPECT_TRUE(WebQueryHBJZHXX());
    EXPECT_EQ(ZLHBJInfo.sBankName, QStringLiteral("测试银行"));
    EXPECT_TRUE(ZLHBJInfo.sHJDate.isEmpty()); // the whole record was cleared first

    ZLHBJInfo.sOperid = QStringLiteral("T7");
    // One record with its fields split by "|". Code 000 finds no bank, so the name left by the
    // previous call must be emptied, not kept. The last field becomes the signature.
    centre->script(root(QStringLiteral("/QueryHBJPZServlet")), QByteArray("0;2|x|20240515|120.00|2|6222|明湖|000|SIG"));
    EXPECT_TRUE(WebBJPZ());
    EXPECT_EQ(ZLHBJInfo.sZHLX, QStringLiteral("20"));
    EXPECT_TRUE(ZLHBJInfo.sBankName.isEmpty());
    EXPECT_EQ(ZLHBJInfo.sEncryption, QStringLiteral("SIG"));
}

} // namespace
