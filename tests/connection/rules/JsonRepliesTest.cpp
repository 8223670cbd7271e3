// The JSON envelope, its handling on both transports, and the readers of the services' data.

#include "JsonServices.h"
#include "OnlineFixture.h"
#include "SqlHelpers.h"


namespace {

using zkw::net::NetError;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

// Shared by the readers of the update data and of the network test data: both show it when the
// value handed to them is a bare JSON string instead of an object.
const QString kFault = QStringLiteral("网络测试数据异常,请稍后再试。");

// Works without a server: the tests hand JSON text or a hand-built TransportReply straight to the
// readers, and the link form is replaced by a recorder.
class JsonReplies : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SysInfo and the other records are globals that outlive a test, so each test starts from
        // a reset and then sets the fields it relies on.
        ResetGlobalRecords();
        SysInfo.AppPath = dir.path() + u'/';
        // AppName is the caption expected of each link form, and WebAddress is the front part of
        // the help address that EnvelopeHandlingShowsAtMostOneMessage compares in full.
        SysInfo.AppName = QStringLiteral("雇主缴存助手终端");
        SysInfo.WebAddress = QStringLiteral("https://www.example.cn");
        // The handler captures this, so it must not stay installed once the fixture is gone;
        // TearDown puts an empty one in its place.
        SetMsgUrlForm([this](const QString& c, const QString& l1, const QString& l2, const QString& u) {
            links.append({c, l1, l2, u});
        });
    }
    void TearDown() override { SetMsgUrlForm({}); }
    zkwtest::TempDir dir;
    // Link forms shown so far, in order. A test that goes through several cases has to clear the
    // list itself.
    QList<ShownLink> links;
};

// A reply that did arrive, whatever its text: the cases vary the text alone, and error keeps its
// default. Replies that failed on the way are built by hand in the test that needs them.
TransportReply answer(const QString& text)
{
    TransportReply r;
    r.outcome = SendOutcome::Answered;
    r.text = text;
    return r;
}

TEST_F(JsonReplies, EnvelopeKeepsTheDataAsSent)
{
    // The rows that parse pin three things: result is trimmed (" 0 " gives "0"), the data keeps
    // its own text, quotes included, and the keys stay as sent, zeta before alpha, where a round
    // trip through QJsonObject would sort them. The failing rows lack result_date, are not an
    // object, are no JSON at all, are empty, or miss the last closing brace.
    const struct {
        const char* json;
        bool ok;
        const char* result;
        const char* data;
    } cases[] = {
        {R"({"result":" 0 ","result_msg":"ok","result_date":{"zeta":1,"alpha":{"b":[2,"x"],"a":null}}})", true, "0",
         R"({"zeta":1,"alpha":{"b":[2,"x"],"a":null}})"},
        {R"({"result_date":"abc","result":"0","result_msg":""})", true, "0", R"("abc")"},
        {R"({"result":"0","result_msg":"","result_date":["中文",1.5]})", true, "0", R"(["中文",1.5])"},
        {R"( {"result":"1","result_msg":"x"} )", false, "", ""},
        {R"(["result"])", false, "", ""},
        {"not json", false, "", ""},
        {"", false, "", ""},
        {R"({"result":"0","result_msg":"","result_date":{})", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        TWebRetInfo info;
        // A leftover value, so that the failing rows, which expect an empty result, show that
        // ParseJson clears the record instead of leaving the previous answer in it.
        info.sResult = QStringLiteral("旧");
        EXPECT_EQ(JsonParser.ParseJson(QString::fromUtf8(c.json), info), c.ok);
        EXPECT_EQ(info.sResult, QString::fromUtf8(c.result));
        EXPECT_EQ(info.sResultJson, QString::fromUtf8(c.data));
    }
}

TEST_F(JsonReplies, NestingBeyondTheLimitIsRefused)
{
    // A hundred arrays inside the envelope's object, 101 levels in all. The text is well-formed,
    // so depth is the one reason to refuse it.
    const QString deep = QStringLiteral("{\"result\":\"0\",\"result_msg\":\"\",\"result_date\":") + QString(100, u'[') +
                         QString(100, u']') + u'}';
    TWebRetInfo info;
    EXPECT_FALSE(JsonParser.ParseJson(deep, info));
    // Brackets inside strings do not count.
    const QString quoted = QStringLiteral("{\"result\":\"0\",\"result_msg\":\"") + QString(100, u'[') +
                           QStringLiteral("\",\"result_date\":\"\\\"[\"}");
    EXPECT_TRUE(JsonParser.ParseJson(quoted, info));
    // The data is a string holding an escaped quote and then a bracket. A scan that took the
    // escaped quote for the end of the string would count that bracket as nesting. The text comes
    // back with its backslash and outer quotes.
    EXPECT_EQ(info.sResultJson, QStringLiteral("\"\\\"[\""));
}

// HandleJsonReply returns the data's text for an accepted envelope and an empty string otherwise.
// A failure is told by a message box, by a link form or not at all, so each row fills at most one
// of error and link.
TEST_F(JsonReplies, EnvelopeHandlingShowsAtMostOneMessage)
{
    const QString help = QStringLiteral("https://www.example.cn/html/dwhyn/bzwd/zlywwd/61366.html");
    const QString notEnvelope = QStringLiteral("网络测试失败，请重新插卡，如需帮助详询12329热线。");
    TransportReply timedOut;
    timedOut.outcome = SendOutcome::TransportError;
    timedOut.error = NetError::Timeout;
    // Copied from the time-out so that the two differ in error alone: a time-out warns that the
    // business may have gone through, a refused connection gets the same text as a reply that is
    // no envelope.
    TransportReply refused = timedOut;
    refused.error = NetError::Connect;
    // Two rows are easily confused. A result of "2" is a readable code without a text of its own
    // and passes silently, while a result of 0 without quotes is not text and gives the general
    // system error. The "refused" row carries result_msg inside the message. A default
    // TransportReply, nothing sent, is silent too.
    const struct {
        const char* label;
        TransportReply reply;
        const char* result;
        QString error;  // ShowError text
        QString link;   // ShowMsgUrl first line
    } cases[] = {
        {"accepted", answer(R"({"result":"0","result_msg":"","result_date":{"b":1,"a":2}})"), R"({"b":1,"a":2})", {}, {}},
        {"not an envelope", answer("<html>维护中</html>"), "", {}, notEnvelope},
        {"busy", answer(R"({"result":"busy","result_msg":"","result_date":""})"), "",
         QStringLiteral("系统繁忙，请稍后再试，请避开业务高峰期操作。"), {}},
        {"card", answer(R"({"result":"E020","result_msg":"","result_date":""})"), "", {},
         QStringLiteral("卡信息异常，请确认信钥卡数字证书内是否已加载公积金账号且已开通应用，如需帮助详询12329热线。")},
        {"refused", answer(R"({"result":"1","result_msg":"签名错误","result_date":""})"), "",
         QStringLiteral("系统异常【签名错误】，请稍后再试"), {}},
        {"other result", answer(R"({"result":"2","result_msg":"x","result_date":{}})"), "", {}, {}},
        {"unreadable result", answer(R"({"result":0,"result_msg":"","result_date":{}})"), "",
         QStringLiteral("系统异常，请稍后再试"), {}},
        {"time-out", timedOut, "", {}, QStringLiteral("网络连接超时，业务可能已经办理，请稍后查询结果，请勿重复提交。")},
        {"refused connection", refused, "", {}, notEnvelope},
        {"not sent", TransportReply{}, "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The recorder keeps adding to the same list, so without this the size check would count
        // the links of earlier rows.
        links.clear();
        zkwtest::ScriptedUi ui;
        // Rows without an error text queue no expectation; for them the script holds no message
        // box.
        if (!c.error.isEmpty())
            ui.expectMessage(c.error, IDOK, MsgIcon::Error);
        EXPECT_EQ(HandleJsonReply(c.reply), QString::fromUtf8(c.result));
        if (c.link.isEmpty()) {
            EXPECT_TRUE(links.isEmpty());
        } else {
            ASSERT_EQ(links.size(), 1);
            EXPECT_EQ(links[0].caption, SysInfo.AppName);
            EXPECT_EQ(links[0].line1, c.link);
            EXPECT_EQ(links[0].line2, QStringLiteral("常见问答"));
            EXPECT_EQ(links[0].url, help);
        }
    }
}

TEST_F(JsonReplies, UpdateVersion)
{
    TInfo_UpdateVersion info;
    // The blanks around setup_url are sent on purpose: the reader trims them.
    EXPECT_TRUE(JsonParser.ParseJson_UpdateVersion(
        R"({"setup_url":" https://x/zkw.exe ","ser_version":"1.0.1.0002","memos":"a;b"})", info));
    EXPECT_EQ(info.setupUrl, QStringLiteral("https://x/zkw.exe"));
    EXPECT_EQ(info.serVersion, QStringLiteral("1.0.1.0002"));
    EXPECT_EQ(info.memos, QStringLiteral("a;b"));
    zkwtest::ScriptedUi ui;
    // A missing memos and a numeric ser_version make the reader return false, with no message
    // queued for either. The expectation follows these two calls because it belongs to the bare
    // string after them.
    EXPECT_FALSE(JsonParser.ParseJson_UpdateVersion(R"({"setup_url":"u","ser_version":"v"})", info));
    EXPECT_FALSE(JsonParser.ParseJson_UpdateVersion(R"({"setup_url":"u","ser_version":2,"memos":""})", info));
    ui.expectMessage(kFault, IDOK, MsgIcon::Error);
    EXPECT_FALSE(JsonParser.ParseJson_UpdateVersion(R"("VIP")", info));
}

// Adjacent raw strings that the compiler joins into one object. It is spliced into the replies as
// the "jb" value and carries both the unit's own details and the figures of its account.
const char* const kJb = R"({"unitCode":"887460931205","unitName":"明湖示例有限公司","address":"鼓楼区","teleNo":"0591",)"
                        R"("zipCode":"350001","connector":"张三","unitAtrCode1":"1","unitAtrCode2":"2","unitAtrCode3":"3",)"
                        R"("unitAtrCode4":"4","responCode":"r","branchCode":"b","orgaCode":"o","creditCode":"c",)"
                        R"("dwfrdbxm":"王五","legalPersonCode":"g","unitatrname4":"私营","contactTelephone":"139",)"
                        R"("legalPersonIdCardType":"01","acctType":"10","state":"0","totalWorkerNum":"12","totalNum":"10",)"
                        R"("dclaYearMon":"202404","amount":"8600.00","totalAcctNum":"10","openDate":"2010-03-05",)"
                        R"("closeDate":"","unitGrade":"12","startPaymentDate":"2010-04-01","priGrade":"12","wtFlag":"0",)"
                        R"("lastPayDate":"2024-04-15"})";
// The "bc" value: account figures without name, address or contact. Its dates differ from those of
// kJb, so a reader that mixed up the two accounts would be noticed.
const char* const kBc = R"({"acctType":"20","unitCode":"209746093125","state":"0","totalWorkerNum":"2","totalNum":"2",)"
                        R"("dclaYearMon":"202403","amount":"100.00","totalAcctNum":"2","openDate":"2015-07-01",)"
                        R"("closeDate":"2024-01-31","unitGrade":"5","startPaymentDate":"2015-08-20","priGrade":"5",)"
                        R"("wtFlag":"1","lastPayDate":""})";

TEST_F(JsonReplies, UnitInformationWithAndWithoutSupplementaryAccount)
{
    TUnitInfoNew info;
    // kJb has nothing for this field, so the old value must be gone after the reading; a reader
    // that only overwrote what it found would leave it.
    info.unitBasic.legal_person_type = QStringLiteral("旧");
    // Both values go in through one arg call, which replaces the two markers together, so the
    // inserted text is not searched for markers again.
    ASSERT_TRUE(JsonParser.ParseJson_UnitInfoNew(QStringLiteral("{\"jb\":%1,\"bc\":%2}").arg(QString::fromUtf8(kJb), QString::fromUtf8(kBc)), info));
    EXPECT_EQ(info.unitBasic.unit_name, QStringLiteral("明湖示例有限公司"));
    EXPECT_EQ(info.unitBasic.principalname, QStringLiteral("王五"));
    EXPECT_EQ(info.unitBasic.companyProperty, QStringLiteral("私营"));
    EXPECT_EQ(info.unitBasic.frzjlx, QStringLiteral("01"));
    EXPECT_TRUE(info.unitBasic.legal_person_type.isEmpty());
    EXPECT_EQ(info.unit_JB.ZHLX, QStringLiteral("10"));
    // Dates are reshaped field by field: 2010-03-05 becomes 20100305, the start of payment
    // 2010-04-01 is cut to 201004, and the last payment date stays as sent.
    EXPECT_EQ(info.unit_JB.open_date, QStringLiteral("20100305"));
    EXPECT_EQ(info.unit_JB.start_payment_date, QStringLiteral("201004"));
    EXPECT_EQ(info.unit_JB.lastpaytime, QStringLiteral("2024-04-15"));
    EXPECT_EQ(info.unit_BC.unit_code, QStringLiteral("209746093125"));
    EXPECT_EQ(info.unit_BC.Close_date, QStringLiteral("20240131"));
    EXPECT_EQ(info.unit_BC.start_payment_date, QStringLiteral("201508"));
    EXPECT_TRUE(info.unit_BC.nj_card_num.isEmpty());

    // An empty string for "bc" means no supplementary account and is no failure. The same info is
    // read into again, so the account code 209746093125 of the first reading has to be cleared.
    ASSERT_TRUE(JsonParser.ParseJson_UnitInfoNew(QStringLiteral("{\"jb\":%1,\"bc\":\"\"}").arg(QString::fromUtf8(kJb)), info));
    EXPECT_TRUE(info.unit_BC.unit_code.isEmpty());
    EXPECT_EQ(info.unit_JB.unit_code, QStringLiteral("887460931205"));

    zkwtest::ScriptedUi ui;
    // Faults of structure: "jb" as an array, "jb" missing, "jb" with a single key, and an array at
    // the root. They return false without a message being queued for them.
    for (const char* bad : {R"({"jb":[],"bc":""})", R"({"bc":""})", R"({"jb":{"unitCode":"1"},"bc":""})", "[]"})
        EXPECT_FALSE(JsonParser.ParseJson_UnitInfoNew(QString::fromUtf8(bad), info)) << bad;
    // A sound "jb" does not rescue the reply: "bc" has to be an object or the empty string, and an
    // empty array is neither.
    EXPECT_FALSE(JsonParser.ParseJson_UnitInfoNew(QStringLiteral("{\"jb\":%1,\"bc\":[]}").arg(QString::fromUtf8(kJb)), info));
    // An empty string for "jb" is well-formed but says that the unit was not found, which the user
    // is told, unlike the faults above.
    ui.expectMessage(QStringLiteral("单位账户信息查询结果为空。"), IDOK, MsgIcon::Error);
    EXPECT_FALSE(JsonParser.ParseJson_UnitInfoNew(R"({"jb":"","bc":""})", info));
}

TEST_F(JsonReplies, PublicityListKeepsWhatWasReadBeforeABadElement)
{
    QList<TADVTInfo> list;
    EXPECT_TRUE(JsonParser.ParseJson_zkwxcList(
        R"([{"msg":"公告","img":"a.png","url":"https://x/1"},{"msg":"m","img":"b.png","url":{"k":2,"a":1}}])", list));
    ASSERT_EQ(list.size(), 2);
    // Url holds the JSON text of the value and not the string itself, hence the quotes here and
    // the untouched key order in the object below.
    EXPECT_EQ(list[0].Url, QStringLiteral("\"https://x/1\""));
    EXPECT_EQ(list[1].Url, QStringLiteral("{\"k\":2,\"a\":1}"));
    // Emptied first, so that the size of one after the failed reading can only be the element
    // before the bad one, which lacks img and url.
    list.clear();
    EXPECT_FALSE(JsonParser.ParseJson_zkwxcList(R"([{"msg":"a","img":"b","url":""},{"msg":"c"}])", list));
    EXPECT_EQ(list.size(), 1);
    EXPECT_FALSE(JsonParser.ParseJson_zkwxcList(R"({"msg":"a"})", list));
    // An empty array is a valid list, while the object one line up is refused although it has one
    // of the keys.
    EXPECT_TRUE(JsonParser.ParseJson_zkwxcList("[]", list));
}

TEST_F(JsonReplies, ListReadersSayWhatIsWrong)
{
    QList<TJSTZNoticeInfo> notices;
    EXPECT_TRUE(JsonParser.ParseJson_JSTZNoticeList(
        R"({"list":[{"component_name":"c","form_name":"f","msg":" 请调整 ","status":"1"}]})", notices));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].msg, QStringLiteral("请调整"));
    QStringList years;
    // The year is taken from text; id is sent along but does not reach the result.
    EXPECT_TRUE(JsonParser.ParseJson_JcdYearList(R"({"jcdYear":[{"text":"2023","id":"1"},{"text":"2022","id":"2"}]})", years));
    EXPECT_EQ(years, (QStringList{QStringLiteral("2023"), QStringLiteral("2022")}));
    QList<QStringList> rows;
    // Rows may differ in length, here three values and one, and each value is trimmed.
    EXPECT_TRUE(JsonParser.ParseJson_JCJS(R"({"jcjs":[[" 202307","202406 ","31000"],["202407"]]})", rows));
    EXPECT_EQ(rows, (QList<QStringList>{{"202307", "202406", "31000"}, {"202407"}}));

    zkwtest::ScriptedUi ui;
    // Listed in the order of the five calls below, one message for each. These readers name the
    // key or the kind of fault, and with the information icon, where the other readers use the
    // error icon.
    ui.expectMessage(QStringLiteral("数据格式错误：缺少“status”"), IDOK, MsgIcon::Information)
        .expectMessage(QStringLiteral("数据格式错误：不是JSON对象"), IDOK, MsgIcon::Information)
        .expectMessage(QStringLiteral("数据格式错误：“jcdYear”不是数组"), IDOK, MsgIcon::Information)
        .expectMessage(QStringLiteral("数据格式错误：“jcjs”的元素不是数组"), IDOK, MsgIcon::Information)
        .expectMessage(QStringLiteral("数据格式错误：“jcjs”的值不是文本"), IDOK, MsgIcon::Information);
    EXPECT_FALSE(JsonParser.ParseJson_JSTZNoticeList(R"({"list":[{"component_name":"c","form_name":"f","msg":"m"}]})", notices));
    EXPECT_FALSE(JsonParser.ParseJson_JSTZNoticeList("[]", notices));
    EXPECT_FALSE(JsonParser.ParseJson_JcdYearList(R"({"jcdYear":{}})", years));
    EXPECT_FALSE(JsonParser.ParseJson_JCJS(R"({"jcjs":["202307"]})", rows));
    // The number would read well as text, yet it is refused: a value has to be a JSON string.
    EXPECT_FALSE(JsonParser.ParseJson_JCJS(R"({"jcjs":[[202307]]})", rows));
}

TEST_F(JsonReplies, NetworkTestDataLackingItsLastKey)
{
    const QString full = QStringLiteral(
        R"({"sFlagURL":"Xhttp://k","sFlagCardCheckInfo":"0","sFlagTime":"20240315083000","sFlagZL":"1111111111111111",)"
        R"("sFlagIsJSTZ":"1","sFlagIsNewUnit":"0","sFlagBusinessTime":"0|9:00-16:00|全天","sFlagFinishedJSTZ":"1",)"
        R"("sFlagYQHJNew":"0","updateUnitClick":"0|","unitFifteenClick":" 1 |请更新"})");
    TInfo_WLCS info;
    ASSERT_TRUE(ParseJson_WLCS(full, info));
    EXPECT_EQ(info.sFlagZL, QStringLiteral("1111111111111111"));
    // Trimming touches the ends of the whole value alone, so the blank before the bar stays.
    EXPECT_EQ(info.unitFifteenClick, QStringLiteral("1 |请更新"));

    QString lacking = full;
    // The comma goes with the key, which keeps the JSON well-formed: what is tested is a missing
    // key and not a syntax error.
    lacking.replace(QStringLiteral(R"(,"unitFifteenClick":" 1 |请更新")"), QString());
    zkwtest::ScriptedUi ui;
    ui.expectMessage(kFault, IDOK, MsgIcon::Error).expectMessage(kFault, IDOK, MsgIcon::Error);
    // info still holds the full reading. The fields before the gap carry their values after the
    // failure, while the last one, filled before, must now be empty.
    EXPECT_FALSE(ParseJson_WLCS(lacking, info));
    EXPECT_EQ(info.sFlagURL, QStringLiteral("Xhttp://k"));
    EXPECT_EQ(info.updateUnitClick, QStringLiteral("0|"));
    EXPECT_TRUE(info.unitFifteenClick.isEmpty());
    EXPECT_FALSE(ParseJson_WLCS(QStringLiteral("\"x\""), info));
}

// The whole way from request to record, against the fixture's centre, where the tests above call
// the readers directly.
TEST_F(OnlineTest, NetworkTestRequestOnBothTransports)
{
    // All eleven keys are there, most with empty values: the reader asks for the key to be present
    // and accepts an empty text.
    const QByteArray data = R"({"sFlagURL":"","sFlagCardCheckInfo":"0","sFlagTime":"20240315","sFlagZL":"1",)"
                            R"("sFlagIsJSTZ":"","sFlagIsNewUnit":"","sFlagBusinessTime":"","sFlagFinishedJSTZ":"",)"
                            R"("sFlagYQHJNew":"","updateUnitClick":"","unitFifteenClick":""})";
    // "1" is the signed transport and "0" the browser one. Both get the same envelope and must
    // fill the record alike.
    for (const char* connType : {"1", "0"}) {
        SCOPED_TRACE(connType);
        WebConnInfo.sConnType = QString::fromLatin1(connType);
        centre->script(root(QStringLiteral("/LoginJsonServlet")),
                       zkw::fake::CannedReply(R"({"result":"0","result_msg":"","result_date":)" + data + "}"));
        TInfo_WLCS info;
        EXPECT_TRUE(QueryWLCS(info));
        EXPECT_EQ(info.sFlagTime, QStringLiteral("20240315"));
    }
    // An envelope that refuses: its message, false, the record untouched.
    centre->script(root(QStringLiteral("/LoginJsonServlet")),
                   zkw::fake::CannedReply(R"({"result":"1","result_msg":"停用","result_date":""})"));
    zkwtest::ScriptedUi ui;
    ui.expectMessage(QStringLiteral("系统异常【停用】，请稍后再试"));
    // A new record, because the one in the loop was filled; its empty time shows that nothing was
    // read from the refusal. The connection type is still "0" from the last round, so this refusal
    // runs over the browser transport.
    TInfo_WLCS info;
    EXPECT_FALSE(QueryWLCS(info));
    EXPECT_TRUE(info.sFlagTime.isEmpty());
}

} // namespace
