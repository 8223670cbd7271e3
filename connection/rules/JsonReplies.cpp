/*
 * Turns the centre's JSON texts into records. All readers but JsonListToCodeList, which uses Qt's
 * parser, start with parse, which trims the text and refuses one that is too large or nested too
 * deeply. A Members object then pulls the keys out of an object and keeps the first failure as a
 * reason. The readers built on readListMember show that reason to the user; the others just return
 * false or show a message of their own. ParseJson opens the envelope, and its sResultJson is JSON
 * text again, which a further reader such as ParseJson_WLCS takes.
 */
#include "JsonReplies.h"

#include "DateRules.h"
#include "Messages.h"
#include "SqlHelpers.h"
#include "TextUtils.h"
#include "TransportReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

TWebRetInfo WebRetInfo;
TJsonParser JsonParser;
QList<TADVTInfo> ADVTInfoList;
QList<TJSTZNoticeInfo> JSTZNoticeList;

namespace {

using Json = nlohmann::ordered_json;

constexpr int kMaxDepth = 64;

// Brackets nested deeper than kMaxDepth outside strings: such a text is refused before parsing, so
// that neither the parser nor the text of a value recurses without bound.
bool tooDeep(const QByteArray& bytes)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    // Brackets count only outside strings, so a value such as "[[[" adds no depth. The escape flag
    // covers exactly one character: in "a\"[" the quote after the backslash does not end the
    // string, and the bracket stays part of it.
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 64th open level still passes, the 65th is refused. Closed brackets give their
            // level back, so a long flat list of objects stays shallow.
            if (++depth > kMaxDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Gives no value for text that is too large, too deep or not JSON, including empty text. The size
// is measured in UTF-8 bytes after trimming, not in characters.
std::optional<Json> parse(const QString& text)
{
    const QByteArray bytes = TrimBlanks(text).toUtf8();
    if (bytes.size() > kMaxReplyBytes || tooDeep(bytes))
        return std::nullopt;
    // The last argument turns exceptions off: a syntax error comes back as a discarded value,
    // which the next check turns into an empty result. The depth check has to come before this
    // call.
    Json j = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

// Writes a value back as compact JSON on one line, with Chinese characters unescaped. The replace
// handler matters because dump would otherwise throw on a string with invalid UTF-8. Members keep
// the order they arrived in because Json is the ordered variant.
QString jsonText(const Json& j)
{
    return TrimBlanks(QString::fromStdString(j.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

// Members of one object, read in turn; the first failure is kept as a reason for the user.
class Members {
public:
    // Only a reference is kept, so the object must outlive the Members built on it.
    explicit Members(const Json& object) : object_(object) {}

    const Json* value(const char* key)
    {
        // After a failure each further read fails too, without touching the reason. Callers can
        // therefore chain reads with && and report the error once at the end.
        if (!error.isEmpty())
            return nullptr;
        const auto it = object_.find(key);
        if (it == object_.end()) {
            error = QStringLiteral("缺少“%1”").arg(QLatin1String(key));
            return nullptr;
        }
        return &*it;
    }
    // The trimmed string value.
    bool text(const char* key, QString& out)
    {
        const Json* v = value(key);
        if (!v)
            return false;
        if (!v->is_string()) {
            error = QStringLiteral("“%1”不是文本").arg(QLatin1String(key));
            return false;
        }
        out = TrimBlanks(QString::fromStdString(v->get<std::string>()));
        return true;
    }
    // Null means either a missing key or a value that is no array; the error text tells which.
    const Json* array(const char* key)
    {
        const Json* v = value(key);
        if (v && !v->is_array()) {
            error = QStringLiteral("“%1”不是数组").arg(QLatin1String(key));
            return nullptr;
        }
        return v;
    }

    QString error;

private:
    const Json& object_;
};

// The pointer leads into the optional itself, so pass a named variable that lives as long as the
// pointer is used; a temporary would leave it dangling.
const Json* objectOf(const std::optional<Json>& root) { return root && root->is_object() ? &*root : nullptr; }

// The elements of the array member `key` of the object in json, each handed to `read`, which gives the
// reason when it cannot take the element. A failure is shown to the user and gives false.
bool readListMember(const QString& json, const char* key, const std::function<QString(const Json&)>& read)
{
    const auto root = parse(json);
    // This start value stands only when the root is no object. Otherwise m.error replaces it,
    // which is empty once the array is found, so an empty array counts as success.
    QString reason = QStringLiteral("不是JSON对象");
    if (const Json* o = objectOf(root)) {
        Members m(*o);
        const Json* items = m.array(key);
        reason = m.error;
        // Stands in for a missing array so that the loop runs zero times and the reason from
        // Members survives. Being a const object of the same type, it also lets the loop bind by
        // reference without copying the items.
        static const Json none = Json::array();
        for (const Json& element : items ? *items : none) {
            reason = read(element);
            // The first refused element ends the reading; what `read` stored from earlier elements
            // is not taken back.
            if (!reason.isEmpty())
                break;
        }
    }
    if (reason.isEmpty())
        return true;
    ShowInfo(QStringLiteral("数据格式错误：") + reason);
    return false;
}

const QString kWlcsFault = QStringLiteral("网络测试数据异常,请稍后再试。");

// How a unit's value is stored: as sent, passed through DateToYmd, or cut to its first six
// characters after that. Where DateToYmd gives 20240315, Ymd keeps it whole and Ym keeps 202403.
enum class DateForm { AsSent, Ymd, Ym };

struct UnitKey {
    const char* key;
    QString TUnit::*field;
    DateForm form;
};
// Each JSON key is paired with the TUnit field it fills. All keys are required, and they are read
// in this order, so a failure leaves the fields of the earlier rows filled.
const UnitKey kUnitKeys[] = {
    {"acctType", &TUnit::ZHLX, DateForm::AsSent},
    {"unitCode", &TUnit::unit_code, DateForm::AsSent},
    {"state", &TUnit::state, DateForm::AsSent},
    {"totalWorkerNum", &TUnit::Total_worker_num, DateForm::AsSent},
    {"totalNum", &TUnit::pay_worker_num, DateForm::AsSent},
    {"dclaYearMon", &TUnit::last_pay_month, DateForm::AsSent},
    {"amount", &TUnit::premon_pay_amount, DateForm::AsSent},
    {"totalAcctNum", &TUnit::premon_pay_num, DateForm::AsSent},
    {"openDate", &TUnit::open_date, DateForm::Ymd},
    {"closeDate", &TUnit::Close_date, DateForm::Ymd},
    {"unitGrade", &TUnit::jcbl, DateForm::AsSent},
    {"startPaymentDate", &TUnit::start_payment_date, DateForm::Ym},
    {"priGrade", &TUnit::person_payment_ratio, DateForm::AsSent},
    {"wtFlag", &TUnit::wt_flag, DateForm::AsSent},
    {"lastPayDate", &TUnit::lastpaytime, DateForm::AsSent},
};

// Serves both the jb and the bc object, which must carry the same keys.
bool readUnit(const Json& object, TUnit& unit)
{
    Members m(object);
    // No key in the table supplies these two fields, so they are emptied here rather than left
    // with values from an earlier use of the record.
    unit.nj_card_num.clear();
    unit.nj_date.clear();
    for (const UnitKey& k : kUnitKeys) {
        QString v;
        if (!m.text(k.key, v))
            return false;
        if (k.form != DateForm::AsSent)
            v = DateToYmd(v);
        unit.*k.field = k.form == DateForm::Ym ? v.left(6) : v;
    }
    return true;
}

// These keys sit in the same jb object that readUnit reads, which is why unitCode appears in both
// tables. Each is required and must be a string, though it may be empty.
const struct {
    const char* key;
    QString TUnitBasic::*field;
} kBasicKeys[] = {
    {"unitCode", &TUnitBasic::unit_code},
    {"unitName", &TUnitBasic::unit_name},
    {"address", &TUnitBasic::address},
    {"teleNo", &TUnitBasic::Telephone},
    {"zipCode", &TUnitBasic::post_code},
    {"connector", &TUnitBasic::connector},
    {"unitAtrCode1", &TUnitBasic::unit_atr_code1},
    {"unitAtrCode2", &TUnitBasic::unit_atr_code2},
    {"unitAtrCode3", &TUnitBasic::unit_atr_code3},
    {"unitAtrCode4", &TUnitBasic::unit_atr_code4},
    {"responCode", &TUnitBasic::respon_code},
    {"branchCode", &TUnitBasic::branch_code},
    {"orgaCode", &TUnitBasic::org_code},
    {"creditCode", &TUnitBasic::Credit_Code},
    {"dwfrdbxm", &TUnitBasic::principalname},
    {"legalPersonCode", &TUnitBasic::gb_legal_person_type},
    {"unitatrname4", &TUnitBasic::companyProperty},
    {"contactTelephone", &TUnitBasic::mobile},
    {"legalPersonIdCardType", &TUnitBasic::frzjlx},
};

// An empty string in place of an object is how jb and bc say that there is no data. A string
// holding a blank does not count as empty.
bool isEmptyJsonString(const Json& j) { return j.is_string() && j.get<std::string>().empty(); }

} // namespace

bool TJsonParser::ParseJson(const QString& json, TWebRetInfo& info, bool* unreadable) const
{
    info = {};
    if (unreadable)
        *unreadable = false;
    const auto root = parse(json);
    const Json* o = objectOf(root);
    // With the three keys checked beforehand, a failing text read below can only mean a value of
    // the wrong kind. That is what lets `unreadable` tell such a reply from one that is no
    // envelope.
    if (!o || !o->contains("result") || !o->contains("result_msg") || !o->contains("result_date"))
        return false;
    Members m(*o);
    if (!m.text("result", info.sResult) || !m.text("result_msg", info.sRetMsg)) {
        if (unreadable)
            *unreadable = true;
        return false;
    }
    // result_date may be of any kind, so its text is kept for a later reader. An empty string
    // arrives here as two quote characters, not as empty text.
    info.sResultJson = jsonText(o->at("result_date"));
    return true;
}

bool TJsonParser::ParseJson_UpdateVersion(const QString& json, TInfo_UpdateVersion& info) const
{
    info = {};
    const auto root = parse(json);
    const Json* o = objectOf(root);
    if (!o) {
        ShowError(kWlcsFault);
        return false;
    }
    Members m(*o);
    // Reading stops at the first key that fails; this path returns false without showing a
    // message, unlike the one above.
    return m.text("setup_url", info.setupUrl) && m.text("ser_version", info.serVersion) &&
           m.text("memos", info.memos);
}

// Takes jb, which is required, and bc, which may be an empty string. jb fills both unitBasic and
// unit_JB. On failure the parts read so far stay in info.
bool TJsonParser::ParseJson_UnitInfoNew(const QString& json, TUnitInfoNew& info) const
{
    info = {};
    const auto root = parse(json);
    const Json* o = objectOf(root);
    if (!o)
        return false;
    Members m(*o);
    const Json* jb = m.value("jb");
    if (!jb)
        return false;
    if (isEmptyJsonString(*jb)) {
        ShowError(QStringLiteral("单位账户信息查询结果为空。"));
        return false;
    }
    if (!jb->is_object())
        return false;
    Members basic(*jb);
    for (const auto& k : kBasicKeys) {
        if (!basic.text(k.key, info.unitBasic.*k.field))
            return false;
    }
    // No key supplies this field; legalPersonCode goes to gb_legal_person_type instead.
    info.unitBasic.legal_person_type.clear();
    if (!readUnit(*jb, info.unit_JB))
        return false;
    const Json* bc = m.value("bc");
    if (!bc)
        return false;
    // Having no bc data is a success: unit_BC keeps the blank state it got from the reset at the
    // top.
    if (isEmptyJsonString(*bc))
        return true;
    return bc->is_object() && readUnit(*bc, info.unit_BC);
}

// Here the root itself is the array, with no object around it. Elements are added to whatever the
// list already holds, so a caller wanting a fresh list clears it first.
bool TJsonParser::ParseJson_zkwxcList(const QString& json, QList<TADVTInfo>& list) const
{
    const auto root = parse(json);
    if (!root || !root->is_array())
        return false;
    for (const Json& element : *root) {
        if (!element.is_object())
            return false;
        Members m(element);
        TADVTInfo item;
        if (!m.text("msg", item.msg) || !m.text("img", item.img))
            return false;
        const Json* url = m.value("url");
        if (!url)
            return false;
        // The url may be any JSON value and is kept as its JSON text: a string "a" is stored with
        // its quotes, an object with its braces.
        item.Url = jsonText(*url);
        list.append(item);
    }
    return true;
}

bool TJsonParser::ParseJson_JSTZNoticeList(const QString& json, QList<TJSTZNoticeInfo>& list) const
{
    return readListMember(json, "list", [&](const Json& element) -> QString {
        if (!element.is_object())
            return QStringLiteral("“list”的元素不是JSON对象");
        Members m(element);
        TJSTZNoticeInfo item;
        if (!m.text("component_name", item.componentName) || !m.text("form_name", item.formName) ||
            !m.text("msg", item.msg) || !m.text("status", item.status))
            return m.error;
        // Appended only after all four texts were read, so the list holds no half-filled notice.
        // The list is not cleared beforehand.
        list.append(item);
        return {};
    });
}

bool TJsonParser::ParseJson_JcdYearList(const QString& json, QStringList& list) const
{
    return readListMember(json, "jcdYear", [&](const Json& element) -> QString {
        if (!element.is_object())
            return QStringLiteral("“jcdYear”的元素不是JSON对象");
        Members m(element);
        QString text;
        QString id; // sent, not used
        // Although its value is dropped, id must be present as a string, or the element is refused
        // and the reading ends.
        if (!m.text("text", text) || !m.text("id", id))
            return m.error;
        list.append(text);
        return {};
    });
}

bool TJsonParser::ParseJson_JCJS(const QString& json, QList<QStringList>& rows) const
{
    // Cleared before parsing, so a text that cannot be read leaves no rows from an earlier call.
    rows.clear();
    return readListMember(json, "jcjs", [&](const Json& row) -> QString {
        if (!row.is_array())
            return QStringLiteral("“jcjs”的元素不是数组");
        QStringList values;
        for (const Json& v : row) {
            if (!v.is_string())
                return QStringLiteral("“jcjs”的值不是文本");
            values.append(TrimBlanks(QString::fromStdString(v.get<std::string>())));
        }
        // A row is added whole or not at all, and its length is not checked: [["1 ","2"],[]] gives
        // one row with 1 and 2 and one empty row.
        rows.append(values);
        return {};
    });
}

bool ParseJson_WLCS(const QString& json, TInfo_WLCS& info)
{
    info = {};
    const auto root = parse(json);
    const Json* o = objectOf(root);
    if (!o) {
        ShowError(kWlcsFault);
        return false;
    }
    const struct {
        const char* key;
        QString TInfo_WLCS::*field;
    } keys[] = {
        {"sFlagURL", &TInfo_WLCS::sFlagURL},
        {"sFlagCardCheckInfo", &TInfo_WLCS::sFlagCardCheckInfo},
        {"sFlagTime", &TInfo_WLCS::sFlagTime},
        {"sFlagZL", &TInfo_WLCS::sFlagZL},
        {"sFlagIsJSTZ", &TInfo_WLCS::sFlagIsJSTZ},
        {"sFlagIsNewUnit", &TInfo_WLCS::sFlagIsNewUnit},
        {"sFlagBusinessTime", &TInfo_WLCS::sFlagBusinessTime},
        {"sFlagFinishedJSTZ", &TInfo_WLCS::sFlagFinishedJSTZ},
        {"sFlagYQHJNew", &TInfo_WLCS::sFlagYQHJNew},
        {"updateUnitClick", &TInfo_WLCS::updateUnitClick},
        {"unitFifteenClick", &TInfo_WLCS::unitFifteenClick},
    };
    Members m(*o);
    for (const auto& k : keys) {
        // A missing key or a value that is no string ends the test with the same message as an
        // unreadable text; the reason held in m is not shown.
        if (!m.text(k.key, info.*k.field)) {
            ShowError(kWlcsFault);
            return false;
        }
    }
    return true;
}

QStringList JsonListToCodeList(const QString& jsonText)
{
    QStringList items;
    if (jsonText.trimmed().isEmpty())
        return items;
    // Qt's parser is used here, without the size and depth checks of parse, and no message is
    // shown: unreadable text simply gives an empty list.
    const QJsonDocument doc = QJsonDocument::fromJson(jsonText.toUtf8());
    if (!doc.isObject() || !doc.object().value(QStringLiteral("list")).isArray())
        return items;
    for (const QJsonValue& v : doc.object().value(QStringLiteral("list")).toArray()) {
        if (!v.isObject())
            break;
        const QJsonObject o = v.toObject();
        // Going through QVariant lets a code be a number as well as a string: code 1 with name A
        // gives "(1)A". A missing member reads as empty, so an element without a code gives "()A".
        items << QStringLiteral("(") + o.value(QStringLiteral("code")).toVariant().toString().trimmed() + QStringLiteral(")") +
                     o.value(QStringLiteral("name")).toVariant().toString().trimmed();
    }
    return items;
}
