#include "TfWeb.h"
#include "TfWeb2.h"
#include "TransportFixture.h"

#include <QCryptographicHash>

using zkw::fake::SignCheck;

TEST(RequestSigning, Base64LinesAndEscapes)
{
    // The text is encoded as UTF-8 before Base64: the character is E4 B8 AD, and these three bytes
    // give the four letters "5Lit". Another charset would give other letters and a signature over
    // other bytes.
    EXPECT_EQ(Base64EncodeStr(QStringLiteral("中")), QStringLiteral("5Lit"));
    // 100 bytes give 136 Base64 characters, which wrap into one line of 76 and one of 60. The
    // break stands between lines, so splitting gives two parts and no empty third one.
    const QString b64 = Base64EncodeStr(QString(100, u'a'));
    const QStringList lines = b64.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 76);
    EXPECT_EQ(QByteArray::fromBase64(lines.join(QString()).toLatin1()), QByteArray(100, 'a'));
    EXPECT_EQ(Base64EncodeStr(QString(57, u'a')).size(), 76); // exactly one line, no trailing break

    // Only what a form decoder would change is escaped; "=", blanks and line breaks go as they are.
    EXPECT_EQ(EscapeRawValue(QStringLiteral("ab+/=\r\n& %")), QStringLiteral("ab%2B/=\r\n%26 %25"));
    // "@", digits and letters pass unchanged, so an account written this way reaches the centre as
    // typed.
    EXPECT_EQ(EscapeRawValue(QStringLiteral("307@RK887460931205")), QStringLiteral("307@RK887460931205"));
}

// The text counts minutes from 1970-01-01 08:00 on the local clock. 2024-05-01 is day 19844, so
// 10:00:30 gives 19844 * 1440 + 120 + 0.5 = 28575480.5. A whole number has no decimal point, and
// one millisecond, 1/60000 of a minute, is rounded to 15 significant digits: 28575480.0000167.
TEST(RequestSigning, MinutesOnTheLocalClockFromEightOClock)
{
    const struct {
        QDateTime at;
        const char* text;
    } cases[] = {
        {QDateTime(QDate(2024, 5, 1), QTime(10, 0, 30)), "28575480.5"},
        {QDateTime(QDate(1970, 1, 1), QTime(8, 1, 0)), "1"},
        {QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 1)), "28575480.0000167"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MinutesText(c.at), QLatin1String(c.text)) << c.text;
}

TEST_F(TransportTest, SignedRequestBodyByteForByte)
{
    // Freezes the time that goes into "ms", so the expected body can hold the literal 28575480.5.
    SetSigningClock([] { return QDateTime(QDate(2024, 5, 1), QTime(10, 0, 30)); });
    // The frozen time is far from the centre's own clock, so its check on arrival is off here. The
    // test runs the same check itself further down, with a matching time.
    centre->setCheckSignatures(false);
    centre->script(QStringLiteral("/qolm_zhilian_2018/LoginJsonServlet"), QByteArray("0;ok"));
    zkwtest::ScriptedUi ui;
    ui.expectInput(kPin, QStringLiteral("请输入PIN码"));
    TfWeb2 web(options);
    // The blank in "Linux 6" is deliberate: PostSigned sends the query as given, and the expected
    // body below holds the same raw blank.
    const QString query = QStringLiteral("csp=8&code=887460931205&osname=Linux 6&version=1.0.0.1");
    const TransportReply reply = web.PostSigned(QStringLiteral("LoginJsonServlet"), query);
    ASSERT_TRUE(reply.answered()) << reply.detail.toStdString();
    EXPECT_EQ(reply.text, QStringLiteral("0;ok"));

    const auto log = centre->requests();
    ASSERT_EQ(log.size(), 1);
    const auto& r = log[0];
    EXPECT_EQ(r.method, QStringLiteral("POST"));
    EXPECT_EQ(r.path, QStringLiteral("/qolm_zhilian_2018/LoginJsonServlet"));
    EXPECT_TRUE(r.query.isEmpty());
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(r.header("Accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");

    // The digest covers the caller's query alone, before "iemode" and the fields after it are
    // appended, and is written as upper-case hex.
    const QByteArray md5 = QCryptographicHash::hash(query.toUtf8(), QCryptographicHash::Md5).toHex().toUpper();
    // Base64 of Base64 text: "=" padding kept, no "+" or "/" to escape, sent as built.
    const QByteArray cert = cardDer.toBase64().toBase64();
    // The order of the fields is part of the contract. The certificate stands on one unbroken
    // line, since QByteArray::toBase64 adds no breaks, unlike Base64EncodeStr, which wraps at 76
    // characters.
    const QByteArray expected = "csp=8&code=887460931205&osname=Linux 6&version=1.0.0.1&iemode=NO_IE"
                                "&unitcode=887460931205&cardid=ENT887460931205&ms=28575480.5&md5=" +
                                md5 + "&logincert=" + cert + "&loginsign=";
    // The signature value is not known beforehand, so the body is compared up to "loginsign=", and
    // what follows is taken as the signature. This also pins "loginsign" as the last field.
    ASSERT_TRUE(r.body.startsWith(expected)) << r.body.left(expected.size() + 20).toStdString();
    const QByteArray loginSign = r.body.mid(expected.size());
    EXPECT_FALSE(loginSign.isEmpty());
    // The signature must stay one plain form value: "&" would end it early, a form decoder would
    // turn "+" into a blank, and "%" would show that something had been escaped.
    EXPECT_FALSE(loginSign.contains('&') || loginSign.contains('+') || loginSign.contains('/') ||
                 loginSign.contains('%') || loginSign.contains('\n'));

    // The centre's own check of the block, at the time the request claims.
    const auto check = zkw::fake::checkLoginBlock(r.body, QDateTime(QDate(2024, 5, 1), QTime(10, 3)));
    EXPECT_TRUE(check.md5Ok);
    // The check runs as if at 10:03, two and a half minutes after the 10:00:30 claimed in "ms",
    // and still accepts the request.
    EXPECT_TRUE(check.msOk);
    EXPECT_TRUE(check.signatureOk);
    EXPECT_TRUE(check.accountOk);
    EXPECT_TRUE(check.cardIdOk);
}

TEST_F(TransportTest, CentreAcceptsAGoodSignatureAndNothingGoesOutWithout)
{
    // This one canned reply stands for the whole test, but the centre gives it out just for
    // requests whose login block passes its check, as the last request shows.
    centre->setCanned(QStringLiteral("/qolm_zhilian_2018/QueryHBJKTNewServlet"), zkw::fake::CannedReply("0;2"));
    TfWeb2 web(options);
    zkwtest::ScriptedUi ui;

    ui.expectInput(std::nullopt); // cancelled
    EXPECT_EQ(web.PostSigned(QStringLiteral("QueryHBJKTNewServlet"), QStringLiteral("code=887460931205")).outcome,
              SendOutcome::NotSent);
    // A wrong PIN ends like a cancelled prompt, with NotSent, but the user is told about it first.
    ui.expectInput(QStringLiteral("00000000"));
    ui.expectMessage(QStringLiteral("PIN码错误"));
    EXPECT_EQ(web.PostSigned(QStringLiteral("QueryHBJKTNewServlet"), QStringLiteral("code=887460931205")).outcome,
              SendOutcome::NotSent);
    EXPECT_TRUE(centre->requests().isEmpty());
    // The rejected PIN must not stay in the cache, or the next request would sign with it instead
    // of asking again.
    EXPECT_TRUE(KeyInfo.PinWord.isEmpty());

    // The prompt is scripted once more because neither earlier attempt left a PIN behind.
    ui.expectInput(kPin);
    const TransportReply ok = web.PostSigned(QStringLiteral("QueryHBJKTNewServlet"), QStringLiteral("code=887460931205"));
    EXPECT_EQ(ok.text, QStringLiteral("0;2"));
    ASSERT_EQ(centre->requests().size(), 1);
    EXPECT_TRUE(centre->requests()[0].login.ok());

    // A block whose unit account is not the certificate's is refused as the centre refuses it.
    KeyInfo.Account = QStringLiteral("889999999205");
    // No input is scripted here: the PIN entered for the accepted request is still cached. The
    // block is therefore signed by the right card but names another account.
    const TransportReply refused =
        web.PostSigned(QStringLiteral("QueryHBJKTNewServlet"), QStringLiteral("code=887460931205"));
    EXPECT_EQ(refused.text, QStringLiteral("1;签名验证失败"));
    EXPECT_FALSE(centre->requests().last().login.accountOk);
}

// A payment order needs a freshly typed PIN, even when one is cached, whereas the login block may
// reuse it. The test then sends the same key list over both transports and lets the centre verify
// the signature.
TEST_F(TransportTest, PaymentOrderAlwaysAsksForThePin)
{
    // The fund code is translated on its way into the key list: "10" becomes "type=1", and "20"
    // becomes "type=2" in a later test.
    ZLHBJInfo.sZHLX = QStringLiteral("10");
    ZLHBJInfo.sHJDate = QStringLiteral("202405");
    ZLHBJInfo.sNumber = QStringLiteral("12");
    ZLHBJInfo.sAmount = QStringLiteral("8600.00");
    ZLHBJInfo.sQs_account = QStringLiteral("105391000017");
    ZLHBJInfo.sAccount = QStringLiteral("3505 0100 0000");
    ZLHBJInfo.sOrgaCode = QStringLiteral("91350100X");
    ZLHBJInfo.sMobile = QStringLiteral("13800000000");
    ZLHBJInfo.sVoucherNum = QStringLiteral("V0001");
    ZLHBJInfo.sAccountname = QStringLiteral("明湖示例 有限公司");
    ZLHBJInfo.sBankName = QStringLiteral("建设银行");
    SysInfo.CompanyName = QStringLiteral("明湖示例有限公司");
    KeyInfo.PinWord = kPin; // cached from an earlier request

    zkwtest::ScriptedUi ui;
    // The prompt appears although PinWord already holds the right PIN. The wrong entry must win
    // over the cached one, so no key list comes back.
    ui.expectInput(QStringLiteral("11111111"));
    ui.expectMessage(QStringLiteral("PIN码错误"));
    EXPECT_FALSE(PaymentOrderKeyList(QStringLiteral("汇缴支付")));
    EXPECT_TRUE(ZLHBJInfo.sEncryption.isEmpty());

    ui.expectInput(kPin);
    const auto keys = PaymentOrderKeyList(QStringLiteral("汇缴支付"));
    ASSERT_TRUE(keys);
    // The signed text holds the values unescaped, each pair with a leading "&", in this fixed
    // order. The centre has to rebuild the same text from the request, so a changed order or an
    // escaped value would break the signature.
    const QString original = QStringLiteral("&code=887460931205&paymonth=202405&paynum=12&payamount=8600.00"
                                            "&outbankcode=105391000017&outbankaccount=3505 0100 0000"
                                            "&outorgacode=91350100X&mobile=13800000000&type=1&vouchernum=V0001");
    EXPECT_EQ(ZLHBJInfo.sOriginal, original);
    EXPECT_TRUE(keys->startsWith(QStringLiteral("sign=")));
    // The three names stand before the signed fields and are form-encoded, with UTF-8 as "%XX" and
    // a blank as "+". The signed fields keep their blanks raw, as in "3505 0100 0000".
    EXPECT_TRUE(keys->endsWith(QStringLiteral("&name=%E6%98%8E%E6%B9%96%E7%A4%BA%E4%BE%8B%E6%9C%89%E9%99%90%E5%85%AC%E5%8F%B8"
                                              "&outunitname=%E6%98%8E%E6%B9%96%E7%A4%BA%E4%BE%8B+%E6%9C%89%E9%99%90%E5%85%AC%E5%8F%B8"
                                              "&outbankname=%E5%BB%BA%E8%AE%BE%E9%93%B6%E8%A1%8C"
                                              "&code=887460931205&paymonth=202405&paynum=12&payamount=8600.00"
                                              "&outbankcode=105391000017&outbankaccount=3505 0100 0000"
                                              "&outorgacode=91350100X&mobile=13800000000&type=1&vouchernum=V0001")));
    // "sign" goes as built: Base64 of the signature's Base64, its CR LF line breaks raw.
    const QString sign = keys->section(u'&', 0, 0).mid(5);
    EXPECT_EQ(sign, Base64EncodeStr(ZLHBJInfo.sEncryption));
    EXPECT_TRUE(sign.contains(QStringLiteral("\r\n")));

    // Signed transport: the login block of the same request uses the PIN just entered, no second prompt.
    centre->script(QStringLiteral("/qolm_zhilian_2018/HJHxServlet"), QByteArray("0;T001;0000;成功"));
    TfWeb2 web(options);
    EXPECT_EQ(web.PostSigned(QStringLiteral("HJHxServlet"), *keys).text, QStringLiteral("0;T001;0000;成功"));
    // Browser transport: the same key list in the URL.
    centre->script(QStringLiteral("/qolm_zhilian_2018/HJHxServlet"), QByteArray("0;T002;0000;成功"));
    TfWeb::client().setOptions(options);
    // The key list goes into the URL with its raw blanks and line breaks, and the centre must
    // still decode it to the text that was signed, which the second log entry confirms.
    EXPECT_EQ(TfWeb::Navigate(SysInfo.BaseURL + QStringLiteral("/HJHxServlet?") + *keys).text,
              QStringLiteral("0;T002;0000;成功"));

    const auto log = centre->requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].login.ok());
    EXPECT_EQ(log[0].sign, SignCheck::Valid);
    EXPECT_EQ(log[1].sign, SignCheck::Valid);
    EXPECT_EQ(log[1].method, QStringLiteral("GET"));
    // The browser transport adds no login block, so the "sign" field is the proof this request
    // carries.
    EXPECT_FALSE(log[1].login.present);
}

TEST_F(TransportTest, PaymentValuesWithSeparatorsArriveAsSigned)
{
    SysInfo.CompanyName = QStringLiteral("明湖示例有限公司");
    ZLHBJInfo.sNumber = QStringLiteral("3");
    ZLHBJInfo.sAmount = QStringLiteral("120.00");
    ZLHBJInfo.sAccount = QStringLiteral("A&B=1+2 %");
    ZLHBJInfo.sVoucherNum = QStringLiteral("V&1");
    // Reason 1 is sent as "payreason=50". This kind of payment has that field in place of
    // "paymonth", which does not appear in the list at all.
    ZLHBJInfo.iBJReason = 1;

    zkwtest::ScriptedUi ui;
    ui.expectInput(kPin);
    const auto keys = PaymentOrderKeyList(QStringLiteral("补缴支付"));
    ASSERT_TRUE(keys);
    EXPECT_EQ(ZLHBJInfo.sOriginal, QStringLiteral("&code=887460931205&paynum=3&payamount=120.00&outbankcode="
                                                  "&outbankaccount=A&B=1+2 %&outorgacode=&mobile=&payreason=50"
                                                  "&type=&vouchernum=V&1"));
    // The same fields as in sOriginal, now escaped for transport: "A&B=1+2 %" becomes "A%26B=1%2B2
    // %25". Left raw, the "&" would end the value after "A" and the "+" would arrive as a blank.
    EXPECT_TRUE(keys->endsWith(QStringLiteral("&code=887460931205&paynum=3&payamount=120.00&outbankcode="
                                              "&outbankaccount=A%26B=1%2B2 %25&outorgacode=&mobile=&payreason=50"
                                              "&type=&vouchernum=V%261")));

    centre->script(QStringLiteral("/qolm_zhilian_2018/BJHxServlet"), QByteArray("0;T003;0000;成功"));
    TfWeb::client().setOptions(options);
    EXPECT_EQ(TfWeb::Navigate(SysInfo.BaseURL + QStringLiteral("/BJHxServlet?") + *keys).text,
              QStringLiteral("0;T003;0000;成功"));
    ASSERT_EQ(centre->requests().size(), 1);
    EXPECT_EQ(centre->requests()[0].sign, SignCheck::Valid);
}

TEST_F(TransportTest, SignedPaymentBodyByteForByte)
{
    SysInfo.CompanyName = QStringLiteral("明湖&示例+公司");
    ZLHBJInfo.sZHLX = QStringLiteral("20");
    ZLHBJInfo.sHJDate = QStringLiteral("202405");
    ZLHBJInfo.sNumber = QStringLiteral("2");
    ZLHBJInfo.sAmount = QStringLiteral("100.50");
    ZLHBJInfo.sQs_account = QStringLiteral("105391000017");
    ZLHBJInfo.sAccount = QStringLiteral("A&B=1+2 %");
    // Non-ASCII text in a signed field is sent as raw UTF-8 bytes, unlike in the names, where it
    // is percent-encoded.
    ZLHBJInfo.sOrgaCode = QStringLiteral("示例=9135");
    // A null string still yields the field, as "mobile=", so the centre sees the same list of
    // fields.
    ZLHBJInfo.sMobile = QString();
    ZLHBJInfo.sVoucherNum = QStringLiteral("V%1");
    ZLHBJInfo.sAccountname = QStringLiteral("王 五");
    ZLHBJInfo.sBankName = QStringLiteral("建行");

    zkwtest::ScriptedUi ui;
    ui.expectInput(kPin);
    const auto keys = PaymentOrderKeyList(QStringLiteral("汇缴支付"));
    ASSERT_TRUE(keys);
    centre->script(QStringLiteral("/qolm_zhilian_2018/HJHxServlet"), QByteArray("0;T009;0000;成功"));
    TfWeb2 web(options);
    EXPECT_EQ(web.PostSigned(QStringLiteral("HJHxServlet"), *keys).text, QStringLiteral("0;T009;0000;成功"));

    const auto log = centre->requests();
    ASSERT_EQ(log.size(), 1);
    const QByteArray& body = log[0].body;
    const QByteArray sign = Base64EncodeStr(ZLHBJInfo.sEncryption).toLatin1();
    // The hex escape \x8B ends at the "=" behind it. A hex digit in that place would be read as
    // part of the escape.
    const QByteArray query = "sign=" + sign +
                             "&name=%E6%98%8E%E6%B9%96%26%E7%A4%BA%E4%BE%8B%2B%E5%85%AC%E5%8F%B8"
                             "&outunitname=%E7%8E%8B+%E4%BA%94&outbankname=%E5%BB%BA%E8%A1%8C"
                             "&code=887460931205&paymonth=202405&paynum=2&payamount=100.50"
                             "&outbankcode=105391000017&outbankaccount=A%26B=1%2B2 %25"
                             "&outorgacode=\xE7\xA4\xBA\xE4\xBE\x8B=9135&mobile=&type=2&vouchernum=V%251";
    // The digest is taken over the bytes as sent, including the raw line breaks inside "sign" and
    // the escapes in the values.
    const QByteArray md5 = QCryptographicHash::hash(query, QCryptographicHash::Md5).toHex().toUpper();
    const QByteArray head = query + "&iemode=NO_IE&unitcode=887460931205&cardid=ENT887460931205&ms=";
    ASSERT_TRUE(body.startsWith(head)) << body.left(head.size() + 20).toStdString();
    // The centre checks "ms" against its clock, so the request keeps the real time.
    const QByteArray rest = body.mid(head.size());
    const QByteArray tail = "&md5=" + md5 + "&logincert=" + cardDer.toBase64().toBase64() + "&loginsign=";
    const int at = rest.indexOf("&md5=");
    // Something must stand between "ms=" and "&md5=". That value is the current time, so it is cut
    // out and the rest is compared from "&md5=" on.
    ASSERT_GT(at, 0);
    EXPECT_TRUE(rest.mid(at).startsWith(tail));
    EXPECT_TRUE(sign.contains("\r\n"));
    EXPECT_TRUE(log[0].login.ok());
    EXPECT_EQ(log[0].sign, SignCheck::Valid);
}
