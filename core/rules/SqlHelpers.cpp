/*
 * Runs bound SQL on the shared queries of DM and builds the settings, operation-id, audit-log and
 * unit-lookup routines on it. The lookups open one of aqTemp, aqTemp1, aqtp or aqDo through
 * OpenSql, which closes what that query held, so a caller still reading it loses its rows.
 * Operation ids come from the OperSerial table and lastOperId together, and LogOperationOn takes
 * its fresh ids from there. Without DM the audit routines return quietly, while routines that go
 * through dm() throw.
 */
#include "SqlHelpers.h"

#include "DataModule.h"
#include "Messages.h"
#include "Records.h"
#include "TextUtils.h"

#include <stdexcept>

using zkw::db::Connection;
using zkw::db::Params;
using zkw::db::Query;

int ExecSql(Query& q, const QString& sql, const Params& params)
{
    q.close();
    return q.execSql(sql, params);
}

int OpenSql(Query& q, const QString& sql, const Params& params)
{
    q.close();
    return q.open(sql, params);
}

// The backslash is escaped along with the two wildcards because it is the escape character itself:
// "5%_a" becomes "5\%\_a".
QString LikeEscape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

QString LikeContains(const QString& text) { return u'%' + LikeEscape(text) + u'%'; }

// For n = 0 the list still holds one "?", so the caller must bind one value even then.
QString InPlaceholders(int n)
{
    QStringList marks;
    for (int i = 0; i < qMax(1, n); ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

static TDM& dm()
{
    if (!DM)
        throw zkw::db::Error(QStringLiteral("数据库未连接"));
    return *DM;
}

// Only an update that matched no row is followed by the insert. SQLite counts matched rows even
// when their values stay the same, so saving an unchanged setting adds no second row.
void SaveSysParam(const QString& paramId, const QString& paramName, const QString& value)
{
    Query& q = dm().aqTemp;
    if (ExecSql(q, QStringLiteral("update SysParam set ParamName = ?, ValueChar = ? where ParamID = ? collate nocase"),
                {paramName, value, paramId}) == 0)
        ExecSql(q, QStringLiteral("insert into SysParam (ParamID, ParamName, ValueChar) values (?, ?, ?)"),
                {paramId, paramName, value});
}

QString SysParamValue(const QString& paramId, bool* found)
{
    Query& q = dm().aqTemp;
    const bool has =
        OpenSql(q, QStringLiteral("select ValueChar from SysParam where ParamID = ? collate nocase"), {paramId}) > 0;
    // Tells a row with an empty ValueChar from a missing row, since both return an empty string.
    if (found)
        *found = has;
    return has ? q.fieldByName(QStringLiteral("ValueChar")).asString() : QString();
}

namespace {

// The last id handed out: a later one of the same second counts on from it even when it never reached
// the audit log.
QString lastOperId;

// Reads the digits after the 14-digit time: "20240131093005000012" gives 12. An unreadable counter
// counts as 0, so the next id starts at 1.
int counterOf(const QString& id)
{
    bool ok = false;
    const int n = id.mid(14, 6).toInt(&ok);
    return ok ? n : 0;
}

} // namespace

void ResetOperIds() { lastOperId.clear(); }

// Ids of this second sort as text by their counter, because all have 20 characters with leading
// zeros. With 000004 highest in the log and 000006 last handed out, the result is max(5, 7) = 7,
// written 000007.
QString NewOperIdAt(Connection& conn, const QDateTime& now)
{
    const QString prefix = now.toString(QStringLiteral("yyyyMMddHHmmss"));
    const QVariant top = conn.scalar(QStringLiteral("select operid from OperSerial where length(operid) = 20 and "
                                                    "substr(operid, 1, 14) = ? order by operid desc limit 1"),
                                     {prefix});
    int next = top.isValid() ? counterOf(top.toString()) + 1 : 1;
    if (lastOperId.startsWith(prefix))
        next = qMax(next, counterOf(lastOperId) + 1);
    // From here on the id counts as used, even if the caller never stores it or rolls back.
    lastOperId = prefix + QStringLiteral("%1").arg(next, 6, 10, QChar(u'0'));
    return lastOperId;
}

QString NewOperId() { return NewOperIdAt(dm().Conn, QDateTime::currentDateTime()); }

// The transaction depth is read before the function opens its own Transaction; read later, it
// would be above 0 in every case and each failure would be thrown on.
void LogOperationOn(Connection& conn, const QString& opertype, const QString& memo, const QDateTime& now,
                    const QString& operId)
{
    // Inside a caller's transaction the audit row is part of the business: its failure is the business's.
    const bool partOfCaller = conn.transactionDepth() > 0;
    try {
        zkw::db::Transaction tx(conn);
        for (int attempt = 0;; ++attempt) {
            // A passed operId is tried once; if it is taken, the row gets a fresh id and no longer
            // shares the one of the business. Attempts 0, 1 and 2 make three inserts at most, and
            // an error other than a duplicate id ends the loop at once.
            const QString id = attempt == 0 && !operId.isEmpty() ? operId : NewOperIdAt(conn, now);
            try {
                conn.exec(QStringLiteral("insert into OperSerial (operid, operdate, opertype, opermemo) values (?, ?, ?, ?)"),
                          {id, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), opertype, memo});
                break;
            } catch (const zkw::db::Error& e) {
                // The id is in the log already (another running copy took it first): the next one.
                if (attempt >= 2 || !zkw::db::isUniqueViolation(e))
                    throw;
            }
        }
        tx.commit();
    } catch (const std::exception&) {
        // On its own the audit log never disturbs the business it records.
        if (partOfCaller)
            throw;
    }
}

void LogOperation(const QString& opertype, const QString& memo, const QString& operId)
{
    if (!DM)
        return;
    LogOperationOn(DM->Conn, opertype, memo, QDateTime::currentDateTime(), operId);
}

void LogLogin() { LogOperation(QStringLiteral("54"), QStringLiteral("用户登录系统,卡号:") + SysInfo.WatchCardId); }

void LogLogout() { LogOperation(QStringLiteral("55"), QStringLiteral("用户退出系统")); }

void LogTablesDeleted(const QString& tableNames)
{
    for (const QString& name : SplitTrim(tableNames, QStringLiteral(";")))
        LogOperation(QStringLiteral("56"), QStringLiteral("用户删除表格:") + name);
}

// Leaves the rows on aqTemp1 for the caller to walk. UnitRatioOf opens the same query, so calling
// it during that walk replaces the rows.
int OpenUnitAccounts()
{
    return OpenSql(dm().aqTemp1, QStringLiteral("select unit_code, zhlx from tb07_unit order by rowid"));
}

namespace {

// The first tb07_unit row of the account type on aqtp; false when there is none.
bool openUnitRow(const QString& zhlx)
{
    return OpenSql(dm().aqtp, QStringLiteral("select * from tb07_unit where zhlx = ? order by rowid"), {zhlx}) > 0;
}

} // namespace

// "none" stands for a missing unit row, after a message to the user; an empty string means the row
// exists without a month.
QString LastPayMonthOf(const QString& zhlx)
{
    if (!openUnitRow(zhlx)) {
        ShowInfo(QStringLiteral("获取单位末次汇缴月份失败,请先下载单位账户信息！"));
        return QStringLiteral("none");
    }
    return dm().aqtp.fieldByName(QStringLiteral("last_pay_month")).asString();
}

QString OpenDateOf(const QString& zhlx)
{
    return openUnitRow(zhlx) ? dm().aqtp.fieldByName(QStringLiteral("open_date")).asString() : QString();
}

QString ClearingBankNameOf(const QString& qsAccount)
{
    Query& q = dm().aqtp;
    return OpenSql(q, QStringLiteral("select bankname from Dic_QingSuan where qs_account = ? order by rowid limit 1"),
                   {qsAccount}) > 0
               ? q.fieldByName(QStringLiteral("bankname")).asString()
               : QString();
}

QString BasicLastPayTime()
{
    QString time, month;
    if (openUnitRow(QStringLiteral("10"))) {
        time = dm().aqtp.fieldByName(QStringLiteral("lastpaytime")).asString().trimmed();
        month = dm().aqtp.fieldByName(QStringLiteral("last_pay_month")).asString();
    }
    // Without a stored time the first day of the last paid month stands in: "202405" gives
    // "20240501 00:00:00".
    return time.isEmpty() ? month + QStringLiteral("01 00:00:00") : time;
}

QString BasicLastPayDate() { return BasicLastPayTime().left(8); }

// Returns -1 when the account type has no row. A row whose jcbl is empty or not a whole number
// throws instead.
int UnitRatioOf(const QString& zhlx)
{
    Query& q = dm().aqTemp1;
    if (OpenSql(q, QStringLiteral("select jcbl from tb07_unit where zhlx = ? order by rowid"), {zhlx}) == 0)
        return -1;
    const QString text = q.fieldByName(QStringLiteral("jcbl")).asString().trimmed();
    bool ok = false;
    const int ratio = text.toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return ratio;
}

QString DeptNameOf(const QString& deptId)
{
    Query& q = dm().aqDo;
    if (OpenSql(q, QStringLiteral("select deptname from department where deptid = ? order by rowid"), {deptId}) == 0)
        return {};
    return q.fieldByName(QStringLiteral("deptname")).asString();
}

namespace {

// The lowest rowid wins when several texts contain the word, so the order in which a family was
// written matters.
QString firstCodeContaining(const QString& flm, const QString& word)
{
    Query& q = dm().aqTemp;
    if (OpenSql(q, QStringLiteral("select dm from CodeTab where flm = ? and dmqz like ? escape '\\' order by rowid"),
                {flm, LikeContains(word)}) == 0)
        return {};
    return q.fieldByName(QStringLiteral("dm")).asString().trimmed();
}

} // namespace

// The word must match the spelling stored in CodeTab: with 转账 instead of 转帐 in family 101, the
// non-cash lookup would come back empty.
QString PayModeCode(bool cash)
{
    return firstCodeContaining(QStringLiteral("101"), cash ? QStringLiteral("现金") : QStringLiteral("转帐"));
}

QString BizTypeCodeOf(const QString& name) { return firstCodeContaining(QStringLiteral("102"), name); }

namespace {

void readUnit(Query& q, TUnit& u)
{
    auto f = [&q](const char* name) { return q.fieldByName(QString::fromLatin1(name)).asString(); };
    u.ZHLX = f("zhlx");
    u.unit_code = f("unit_code");
    u.state = f("state");
    u.Total_worker_num = f("Total_worker_num");
    u.pay_worker_num = f("pay_worker_num");
    u.last_pay_month = f("last_pay_month");
    u.premon_pay_amount = f("premon_pay_amount");
    u.premon_pay_num = f("premon_pay_num");
    u.open_date = f("open_date");
    u.Close_date = f("Close_date");
    u.nj_card_num = f("nj_card_num");
    u.nj_date = f("nj_date");
    u.jcbl = f("jcbl");
    u.start_payment_date = f("start_payment_date");
    u.person_payment_ratio = f("person_payment_ratio");
    u.wt_flag = f("wt_flag");
    u.lastpaytime = f("lastpaytime");
}

} // namespace

bool LoadUnitInfo(TUnitInfoNew& info)
{
    // Resetting first means that old values are gone even when the result is false.
    info = TUnitInfoNew();
    Query& q = dm().aqTemp;
    if (OpenSql(q, QStringLiteral("select * from tb06_unit_basic order by rowid")) == 0)
        return false;
    auto f = [&q](const char* name) { return q.fieldByName(QString::fromLatin1(name)).asString(); };
    TUnitBasic& b = info.unitBasic;
    b.unit_code = f("unit_code");
    b.unit_name = f("unit_name");
    b.address = f("address");
    b.Telephone = f("Telephone");
    b.post_code = f("post_code");
    b.connector = f("connector");
    b.unit_atr_code1 = f("unit_atr_code1");
    b.unit_atr_code2 = f("unit_atr_code2");
    b.unit_atr_code3 = f("unit_atr_code3");
    b.unit_atr_code4 = f("unit_atr_code4");
    b.respon_code = f("respon_code");
    b.branch_code = f("branch_code");
    b.org_code = f("org_code");
    b.Credit_Code = f("Credit_Code");
    b.principalname = f("principalname");
    b.gb_legal_person_type = f("gb_legal_person_type");
    b.legal_person_type = f("legal_person_type");
    b.companyProperty = f("companyProperty");
    b.mobile = f("mobile");
    b.frzjlx = f("frzjlx");
    const QString sql = QStringLiteral("select * from tb07_unit where zhlx = ? order by rowid");
    // Reopens the query the basic fields were read from, so those must be copied before. A missing
    // row of type 10 or 20 leaves its TUnit empty and the result is still true.
    if (OpenSql(q, sql, {QStringLiteral("10")}) > 0)
        readUnit(q, info.unit_JB);
    if (OpenSql(q, sql, {QStringLiteral("20")}) > 0)
        readUnit(q, info.unit_BC);
    return true;
}
