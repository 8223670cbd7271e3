#include "Schema.h"

#include "SchemaSeeds.h"

#include "Database.h"

#include <QRegularExpression>

using zkw::db::Connection;
using zkw::db::Error;

// Names cannot be bound as parameters, so they go into the SQL text quoted. Doubling an inner
// quote keeps the name one identifier: a"b becomes "a""b".
QString QuoteIdent(const QString& name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// By SQLite's rules memo, datetime and time would get numeric affinity, and a text of digits such
// as 0012 would be stored as the number 12; declared as TEXT it keeps its zeros. Other types pass
// through with their case and width, only trimmed.
QString SqliteType(const QString& declared)
{
    const QString t = declared.trimmed().toLower();
    if (t == QLatin1String("memo") || t == QLatin1String("datetime") || t == QLatin1String("time"))
        return QStringLiteral("TEXT");
    return declared.trimmed();
}

// SQLite's own rules (datatype3.html, "Determination Of Column Affinity"), in their order.
TypeAffinity AffinityOf(const QString& declared)
{
    // Translated first, so that memo counts as Text here just as it does in a table made through
    // AddColumn. The tests below run on upper case and the first hit decides: a type holding both
    // INT and CHAR is Integer.
    const QString t = SqliteType(declared).toUpper();
    if (t.contains(QLatin1String("INT")))
        return TypeAffinity::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return TypeAffinity::Text;
    if (t.contains(QLatin1String("BLOB")) || t.isEmpty())
        return TypeAffinity::Blob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return TypeAffinity::Real;
    // Reached by whatever matched nothing above, such as numeric or decimal(10,2).
    return TypeAffinity::Numeric;
}

namespace {

struct ColumnInfo {
    QString name;
    QString type;
    bool notNull = false;
    // The default as SQL text, so a text default still has its quotes and can go back into a
    // column definition unchanged. Null when the column has none.
    QVariant dflt;
};

QList<ColumnInfo> columnsOf(Connection& conn, const QString& table)
{
    zkw::db::Query q(&conn);
    q.open(QStringLiteral("select name, type, \"notnull\", dflt_value from pragma_table_info(?)"), {table});
    QList<ColumnInfo> cols;
    for (q.first(); !q.eof(); q.next())
        cols.append({q.fieldByName(QStringLiteral("name")).asString(), q.fieldByName(QStringLiteral("type")).asString(),
                     q.fieldByName(QStringLiteral("notnull")).asInteger() != 0,
                     q.fieldByName(QStringLiteral("dflt_value")).value()});
    if (cols.isEmpty())
        throw Error(QStringLiteral("no such table: %1").arg(table));
    return cols;
}

// The table's own name as the schema spells it (names are case-insensitive).
QString storedName(Connection& conn, const QString& table)
{
    const QVariant v =
        conn.scalar(QStringLiteral("select name from sqlite_master where type = 'table' and name = ? collate nocase"), {table});
    if (!v.isValid())
        throw Error(QStringLiteral("no such table: %1").arg(table));
    return v.toString();
}

// Creates a table with the wanted columns under a temporary name, fills it from the old one, drops
// the old one and renames the new one. `cols` may change types and order but must use names the
// table has, as the copy selects by them; a column left out would go with the old table.
void rebuildTable(Connection& conn, const QString& table, const QList<ColumnInfo>& cols)
{
    // The stored spelling is needed twice: the index query compares tbl_name with regard to case,
    // and the rename gives the new table this name, which a caller's lower-case spelling would
    // otherwise change.
    const QString name = storedName(conn, table);
    const QString tmp = name + QStringLiteral("__rebuild");
    QStringList defs, names;
    for (const ColumnInfo& c : cols) {
        QString def = QuoteIdent(c.name) + u' ' + c.type;
        if (c.notNull)
            def += QStringLiteral(" not null");
        // A column without a default arrives as null and must not leave the word "default" with
        // nothing after it.
        if (c.dflt.isValid() && !c.dflt.isNull())
            def += QStringLiteral(" default ") + c.dflt.toString();
        defs << def;
        names << QuoteIdent(c.name);
    }
    // Indexes of the table are made again after the swap.
    zkw::db::Query idx(&conn);
    // Read before the drop, because dropping a table removes its indexes and their statements too.
    // Indexes that SQLite makes itself for a constraint have a null sql and cannot be created by a
    // statement, so they are passed over.
    idx.open(QStringLiteral("select sql from sqlite_master where type = 'index' and tbl_name = ? and sql is not null"),
             {name});
    QStringList indexSql;
    for (idx.first(); !idx.eof(); idx.next())
        indexSql << idx.field(0).asString();

    conn.exec(QStringLiteral("create table %1 (%2)").arg(QuoteIdent(tmp), defs.join(QStringLiteral(", "))));
    // The same name list serves both sides, so values are matched by name whatever the old order
    // was. The insert applies the new types: the text 12 becomes the number 12 in a numeric
    // column, and the number 12 becomes text in a varchar one.
    conn.exec(QStringLiteral("insert into %1 (%2) select %2 from %3")
                  .arg(QuoteIdent(tmp), names.join(QStringLiteral(", ")), QuoteIdent(name)));
    conn.exec(QStringLiteral("drop table %1").arg(QuoteIdent(name)));
    // Views naming the table stay as they are: they name it again once the rename is done.
    conn.exec(QStringLiteral("pragma legacy_alter_table = on"));
    try {
        conn.exec(QStringLiteral("alter table %1 rename to %2").arg(QuoteIdent(tmp), QuoteIdent(name)));
    } catch (...) {
        conn.exec(QStringLiteral("pragma legacy_alter_table = off"));
        throw;
    }
    conn.exec(QStringLiteral("pragma legacy_alter_table = off"));
    // These statements name the table by its own name, so they can run only after the rename. The
    // index names are free again because the old indexes went with the old table.
    for (const QString& sql : indexSql)
        conn.exec(sql);
}

} // namespace

// Compares names without regard to case, as SQLite does. A table that does not exist gives false,
// not an error.
bool ColumnExists(Connection& conn, const QString& table, const QString& column)
{
    return conn.scalar(QStringLiteral("select count(*) from pragma_table_info(?) where name = ? collate nocase"),
                       {table, column})
               .toInt() > 0;
}

// The new column goes to the end of the table; ReorderColumns can move it. Unlike the two names,
// `type` enters the statement as raw SQL. SQLite rejects a name the table already has, which
// ColumnExists can tell beforehand.
void AddColumn(Connection& conn, const QString& table, const QString& column, const QString& type)
{
    conn.exec(QStringLiteral("alter table %1 add column %2 %3").arg(QuoteIdent(table), QuoteIdent(column), SqliteType(type)));
}

// Returns whether the table was rebuilt. SQLite does not enforce widths, so a change within one
// affinity, such as varchar(8) to varchar(50), leaves the table and its declared type as they are
// and returns false. Going from numeric to varchar(10) changes Numeric to Text and rebuilds.
bool AlterColumn(Connection& conn, const QString& table, const QString& column, const QString& type)
{
    QList<ColumnInfo> cols = columnsOf(conn, table);
    const QString newType = SqliteType(type);
    for (ColumnInfo& c : cols) {
        if (c.name.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        if (AffinityOf(c.type) == AffinityOf(newType))
            return false;
        // Only this entry of the local list changes, so the rebuild writes the other columns back
        // as they were read.
        c.type = newType;
        rebuildTable(conn, table, cols);
        return true;
    }
    // Reached when no column has the name; a missing table has already thrown in columnsOf.
    throw Error(QStringLiteral("no such column: %1.%2").arg(table, column));
}

// Moves the columns named in `order` to the front and keeps the others behind them in their
// present order: a, b, c, d with the order c, a becomes c, a, b, d. Names the table lacks are
// skipped. A name may stand in `order` only once, as a repeated one would be listed twice in the
// new table. Returns whether the table was rebuilt.
bool ReorderColumns(Connection& conn, const QString& table, const QStringList& order)
{
    const QList<ColumnInfo> cols = columnsOf(conn, table);
    QList<ColumnInfo> named, rest;
    for (const QString& name : order) {
        for (const ColumnInfo& c : cols)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                named.append(c);
    }
    for (const ColumnInfo& c : cols)
        if (!order.contains(c.name, Qt::CaseInsensitive))
            rest.append(c);
    const QList<ColumnInfo> wanted = named + rest;
    // Both lists hold the same columns, so one index serves both. A table already in the wanted
    // order is not copied, which makes a repeated call cheap.
    bool same = true;
    for (int i = 0; i < cols.size(); ++i)
        same = same && cols[i].name == wanted[i].name;
    if (!same)
        rebuildTable(conn, table, wanted);
    return !same;
}

// Begins with the thirteen columns of the template tb06_unit_basic in their template order; the
// names from Credit_Code on are not in that template.
const QStringList& UnitBasicColumns()
{
    static const QStringList cols = {
        QStringLiteral("unit_code"),      QStringLiteral("unit_name"),      QStringLiteral("Address"),
        QStringLiteral("Telephone"),      QStringLiteral("post_code"),      QStringLiteral("Connector"),
        QStringLiteral("unit_atr_code1"), QStringLiteral("unit_atr_code2"), QStringLiteral("unit_atr_code3"),
        QStringLiteral("unit_atr_code4"), QStringLiteral("respon_code"),    QStringLiteral("branch_code"),
        QStringLiteral("org_code"),       QStringLiteral("Credit_Code"),    QStringLiteral("principalname"),
        QStringLiteral("gb_legal_person_type"), QStringLiteral("legal_person_type"), QStringLiteral("companyProperty"),
        QStringLiteral("mobile"),         QStringLiteral("frzjlx")};
    return cols;
}

// Matches the template tb02_private_tmp with two columns more. deptname stands between empid and
// month_pay, a place alter table cannot give it since it adds at the end; deptid comes last.
const QStringList& AdjustmentStaffColumns()
{
    static const QStringList cols = {
        QStringLiteral("zhlx"),     QStringLiteral("pri_account"), QStringLiteral("pri_account1"), QStringLiteral("name"),
        QStringLiteral("id_card_num"), QStringLiteral("unit_code"), QStringLiteral("state"), QStringLiteral("hj_state"),
        QStringLiteral("empid"),    QStringLiteral("deptname"),    QStringLiteral("month_pay"),    QStringLiteral("gz"),
        QStringLiteral("jcjs"),     QStringLiteral("jcjs2"),       QStringLiteral("jcbl"),         QStringLiteral("jcbl2"),
        QStringLiteral("deptid")};
    return cols;
}

// SQLite refuses to drop a column that an index or a key uses, so such an index has to be dropped
// first.
void DropColumn(Connection& conn, const QString& table, const QString& column)
{
    conn.exec(QStringLiteral("alter table %1 drop column %2").arg(QuoteIdent(table), QuoteIdent(column)));
}

// Copies names, types and rows, but unlike rebuildTable no not null, defaults or indexes. `to`
// must not exist yet, or the create statement fails.
void CopyTable(Connection& conn, const QString& from, const QString& to)
{
    const QList<ColumnInfo> cols = columnsOf(conn, from);
    QStringList defs, names;
    for (const ColumnInfo& c : cols) {
        defs << QuoteIdent(c.name) + u' ' + c.type;
        names << QuoteIdent(c.name);
    }
    conn.exec(QStringLiteral("create table %1 (%2)").arg(QuoteIdent(to), defs.join(QStringLiteral(", "))));
    conn.exec(QStringLiteral("insert into %1 (%2) select %2 from %3")
                  .arg(QuoteIdent(to), names.join(QStringLiteral(", ")), QuoteIdent(from)));
}

namespace {

// Template tables in their template form. Text columns whose width no statement fixes are "text".
const char* const kTemplateTables[] = {
    "create table SysParam (ParamID text, ParamName text, ValueChar text, ValueInt integer)",
    "create table CodeTab (flm text, dm varchar(4), dmqz text, pysx text, pxbh text)",
    "create table tabcn (tabname text, tabname_cn text)",
    "create table OperSerial (operid varchar(20), operdate text, opertype char(3), opermemo varchar(100))",
    "create unique index OperSerial_operid on OperSerial (operid)",
    "create table tb06_unit_basic (unit_code text, unit_name varchar(100), Address varchar(60), Telephone text, "
    "post_code text, Connector text, unit_atr_code1 text, unit_atr_code2 varchar(2), unit_atr_code3 varchar(2), "
    "unit_atr_code4 varchar(2), respon_code varchar(6), branch_code varchar(4), org_code text)",
    "create table tb06_unit_basic_his (unit_code text, unit_name varchar(100), Address varchar(60), Telephone text, "
    "post_code text, Connector text, unit_atr_code1 text, unit_atr_code2 varchar(2), unit_atr_code3 varchar(2), "
    "unit_atr_code4 varchar(2), respon_code varchar(6), branch_code varchar(4), org_code text, his text)",
    "create table tb06_unit_basic_tmp (unit_code text, unit_name varchar(100), Address varchar(60), Telephone text, "
    "post_code text, Connector text, unit_atr_code1 text, unit_atr_code2 varchar(2), unit_atr_code3 varchar(2), "
    "unit_atr_code4 varchar(2), respon_code varchar(6), branch_code varchar(4), org_code text, email text)",
    "create table tb07_unit (zhlx text, unit_code text, state varchar(2), Total_worker_num numeric, "
    "pay_worker_num numeric, last_pay_month text, premon_pay_amount numeric, premon_pay_num numeric, open_date text, "
    "Close_date text, nj_card_num text, nj_date text)",
    "create table tb07_unit_his (zhlx text, unit_code text, state varchar(2), Total_worker_num numeric, "
    "pay_worker_num numeric, last_pay_month text, premon_pay_amount numeric, premon_pay_num numeric, open_date text, "
    "Close_date text, nj_card_num text, nj_date text)",
    "create table tb09_unit_detail0 (zhlx text, unit_code text, pay_amount numeric, pay_date text, pay_month text)",
    "create table tb01_private_basic (pri_account text, id_card_num text, birth_month text, name varchar(8), "
    "sex varchar(1), salary numeric, loan_state text, unit_code text)",
    "create table tb02_private (zhlx text, pri_account text, pri_account1 text, name varchar(8), unit_code text, "
    "month_pay numeric, surplus_liv numeric, surplus_def numeric, last_pay_month text, total_late_pay numeric, "
    "total_draw numeric, state varchar(1), hj_state varchar(1), open_date text, close_code varchar(2), "
    "close_date text)",
    "create table tb03_pri_detail (zhlx text, pri_account text, pri_account1 text, pay_month text, ctime text, "
    "surplus_liv_hp numeric, surplus_def_hp numeric, extra_amount numeric, summary varchar(3), extra_text text)",
    // The day-flow import fills the first seven columns by position: account type, unit account (12), the
    // two amounts, the day (8), the posting code (8), the summary (16).
    "create table tb10_day_flow (zhlx text, unit_code text, jfje numeric, dfje numeric, happen_date text, "
    "summary text, abstract text)",
    "create table employee (empid varchar(10), pri_account text)",
    "create table department (masterid char(3), deptid char(3), deptname text, dmemo text)",
    "create table deptemp (deptid char(3), empid varchar(10), orderid integer)",
    "create table RPT_BG (operid text, workdate text, zhlx text, pri_account text, name varchar(8), "
    "id_card_num text, yjce numeric, ywlx text, zy text)",
    "create table RPT_FC (operid text, workdate text, zhlx text, pri_account text, fcyy text)",
    "create table RPT_ZY (operid text, workdate text, zhlx text, pri_account text, zylx text, out_unit_code text, "
    "out_unit_name text)",
    "create table RPT_TQ (operid text, workdate text, zhlx text, pri_account text, name text, id_card_num text, "
    "wtr_id text, tqbj numeric, tqyy text, tqfs text, zrzh text)",
    "create table RPT_JCBG (operid text, workdate text, zhlx text, pri_account text, id_card_num text)",
    "create table RPT_BJ (operid text, workdate text, zhlx text, pri_account text, bjyy text, datefrom1 text, "
    "dateto1 text, jcbl1 numeric, ybje1 numeric, bjhj1 numeric, datefrom2 text, dateto2 text, jcbl2 numeric, "
    "ybje2 numeric, bjhj2 numeric, bjhe numeric)",
    "create table RPT_ZHBG (operid text, workdate text, zhlx text, unit_code text, unit_name text, Address text, "
    "post_code text, Connector text, Telephone text, branch_code text, branch_code_new text, org_code text, "
    "deptname text)",
    "create table tb02_private_tmp (zhlx text, pri_account text, pri_account1 text, name varchar(8), "
    "id_card_num text, unit_code text, state varchar(1), hj_state varchar(1), empid varchar(10), month_pay numeric, "
    "gz numeric, jcjs numeric, jcjs2 numeric, jcbl numeric, jcbl2 numeric)",
};

} // namespace

// Takes the names from the statements themselves, so a table added to the array appears here
// without further work. The pattern stops at the blank before the bracket, giving SysParam from
// the first entry; the "create unique index" entry does not match and is left out.
QStringList TemplateTableNames()
{
    static const QRegularExpression re(QStringLiteral("^create table (\\w+)"));
    QStringList names;
    for (const char* sql : kTemplateTables) {
        const auto m = re.match(QString::fromUtf8(sql));
        if (m.hasMatch())
            names << m.captured(1);
    }
    return names;
}

// Meant for a database without these tables: the statements have no "if not exists", so a second
// call on the same file fails at SysParam. One transaction spans tables and seed rows, so nothing
// is committed before the last row is in.
void CreateTemplateTables(Connection& conn)
{
    zkw::db::Transaction tx(conn);
    // Array order matters, since the index on OperSerial needs its table to exist.
    for (const char* sql : kTemplateTables)
        conn.exec(QString::fromUtf8(sql));
    // Only these three columns are filled; pysx and pxbh stay null. The views find a code's text
    // by flm and dm together.
    for (const CodeRow& r : TemplateCodeRows())
        conn.exec(QStringLiteral("insert into CodeTab (flm, dm, dmqz) values (?, ?, ?)"), {r.flm, r.dm, r.dmqz});
    for (const auto& [name, title] : TemplateTableTitles())
        conn.exec(QStringLiteral("insert into tabcn (tabname, tabname_cn) values (?, ?)"), {name, title});
    tx.commit();
}

namespace {

// Turns 202403 into 2024-03. Longer texts are cut, so the day 20240315 also gives 2024-03. A null
// stays null, because joining text with null gives null.
const char kYm[] = "substr(%1,1,4) || '-' || substr(%1,5,2)";
// Expects eight digits: 20240315 becomes 2024-03-15.
const char kYmd[] = "substr(%1,1,4) || '-' || substr(%1,5,2) || '-' || substr(%1,7,2)";

// `col` is SQL text with its table alias, such as b.birth_month, and is put in unquoted at each %1
// of the pattern.
QString ym(const QString& col) { return QString::fromLatin1(kYm).arg(col); }
QString ymd(const QString& col) { return QString::fromLatin1(kYmd).arg(col); }

// Puts sex_cn in front of the columns of another view, which must supply a sex column. Null and
// empty give a blank, 1 gives 男 and any other value 女. SQLite resolves the source and its * when
// the view is used, so a column added to the source view shows through.
QString sexCn(const QString& source)
{
    return QStringLiteral("select case when ifnull(sex, '') = '' then ' ' when sex = '1' then '男' else '女' end as "
                          "sex_cn, * from %1")
        .arg(source);
}

// The staff account view; form 1 carries the code texts of families 200 and 201, form 2 the 2018
// columns, form 3 the last remittance month as well.
QString zhxxNew(int form)
{
    // The columns shared by the three forms. ifnull gives empty text for an account without an
    // employee or department row, so readers need not handle null there. ljje adds both balances:
    // 300 and 200 give 500. The template employee table has no alias column, so it must be added
    // before this view can be read.
    QStringList cols = {QStringLiteral("a.zhlx as zhlx"), QStringLiteral("a.pri_account as pri_account"),
                        QStringLiteral("a.name as name"), QStringLiteral("b.id_card_num as id_card_num"),
                        QStringLiteral("ifnull(d.deptid, '') as deptid"), QStringLiteral("ifnull(e.empid, '') as empid"),
                        QStringLiteral("ifnull(e.alias, '') as alias"),
                        ym(QStringLiteral("b.birth_month")) + QStringLiteral(" as birth_month_cn"),
                        QStringLiteral("b.salary as salary"), QStringLiteral("a.month_pay as month_pay"),
                        QStringLiteral("a.surplus_liv as surplus_liv"), QStringLiteral("a.surplus_def as surplus_def"),
                        QStringLiteral("a.surplus_liv + a.surplus_def as ljje"),
                        ym(QStringLiteral("a.last_pay_month")) + QStringLiteral(" as last_pay_month_cn"),
                        QStringLiteral("a.total_late_pay as total_late_pay"), QStringLiteral("a.total_draw as total_draw")};
    QString joins;
    // Left joins keep an account whose state has no row in CodeTab; its text is then null.
    if (form == 1) {
        cols << QStringLiteral("s.dmqz as state_cn") << QStringLiteral("h.dmqz as hj_state_cn")
             << QStringLiteral("a.hj_state as hj_state")
             << ymd(QStringLiteral("a.open_date")) + QStringLiteral(" as open_date_cn");
        joins = QStringLiteral(" left join CodeTab s on s.flm = '200' and s.dm = a.state"
                               " left join CodeTab h on h.flm = '201' and h.dm = a.hj_state");
    } else {
        // These forms drop the code texts, and with them the joins to CodeTab. permanent_residence
        // is not in the template tb01_private_basic and has to be added to it first.
        cols << QStringLiteral("a.hj_state as hj_state") << ymd(QStringLiteral("a.open_date")) + QStringLiteral(" as open_date_cn")
             << QStringLiteral("b.sex as sex") << QStringLiteral("b.permanent_residence as permanent_residence");
        // The raw month, 202403, beside the formatted last_pay_month_cn, 2024-03.
        if (form >= 3)
            cols << QStringLiteral("a.last_pay_month as last_pay_month");
    }
    // The person is found through pri_account1 but the employee through pri_account. The inner
    // join leaves out an account without a basic row, while the left joins keep one without a
    // department. Somebody with two rows in deptemp appears twice.
    return QStringLiteral("select ") + cols.join(QStringLiteral(", ")) +
           QStringLiteral(" from tb02_private a join tb01_private_basic b on b.pri_account = a.pri_account1"
                          " left join employee e on e.pri_account = a.pri_account"
                          " left join deptemp d on d.empid = e.empid") +
           joins;
}

// The older account view of 2005, with the code texts of families 200 and 201.
QString zhxxOld()
{
    // Finds the basic row through pri_account where zhxxNew uses pri_account1. It has no alias and
    // reads only columns that the template tables have, so it works before any column is added.
    return QStringLiteral("select a.zhlx as zhlx, a.pri_account as pri_account, a.name as name, "
                          "b.id_card_num as id_card_num, ifnull(d.deptid, '') as deptid, ifnull(e.empid, '') as empid, ") +
           ym(QStringLiteral("b.birth_month")) +
           QStringLiteral(" as birth_month_cn, b.salary as salary, a.month_pay as month_pay, a.surplus_liv as "
                          "surplus_liv, a.surplus_def as surplus_def, a.surplus_liv + a.surplus_def as ljje, ") +
           ym(QStringLiteral("a.last_pay_month")) +
           QStringLiteral(" as last_pay_month_cn, a.total_late_pay as total_late_pay, a.total_draw as total_draw, "
                          "s.dmqz as state_cn, h.dmqz as hj_state_cn, ") +
           ymd(QStringLiteral("a.open_date")) +
           QStringLiteral(" as open_date_cn from tb02_private a join tb01_private_basic b on b.pri_account = a.pri_account"
                          " left join employee e on e.pri_account = a.pri_account"
                          " left join deptemp d on d.empid = e.empid"
                          " left join CodeTab s on s.flm = '200' and s.dm = a.state"
                          " left join CodeTab h on h.flm = '201' and h.dm = a.hj_state");
}

// Staff transactions with their code texts. byBase: joined on the person's basic account (v_zhmx1),
// else on the account itself (v_zhmx); withYydm: the reason code column of 2.3.
QString zhmx(bool byBase, bool withYydm)
{
    // One key serves the joins to both tb01_private_basic and employee, so the person and the
    // employee number come from the same account.
    const QString key = byBase ? QStringLiteral("t.pri_account1") : QStringLiteral("t.pri_account");
    QStringList cols = {QStringLiteral("c103.dmqz as zhlx_cn")};
    // yydm is not in the template tb03_pri_detail, so the column must be there before a view with
    // it is read.
    if (withYydm)
        cols << QStringLiteral("t.yydm as yydm");
    cols << QStringLiteral("t.zhlx as zhlx") << QStringLiteral("t.pri_account as pri_account");
    if (byBase)
        cols << QStringLiteral("t.pri_account1 as baseAccount");
    // surplus_liv_hp of the view is the sum of both amounts, not the table column of the same
    // name: 80 and 20 show as 100. ctime and pay_month appear raw as well as formatted.
    cols << QStringLiteral("ifnull(e.empid, '') as empid") << QStringLiteral("ifnull(p.deptname, '') as deptname")
         << QStringLiteral("ifnull(d.deptid, '') as deptid") << QStringLiteral("b.name as name")
         << QStringLiteral("ifnull(e.alias, '') as alias") << QStringLiteral("b.id_card_num as id_card_num")
         << QStringLiteral("b.sex as sex") << ym(QStringLiteral("t.pay_month")) + QStringLiteral(" as pay_month_cn")
         << ymd(QStringLiteral("t.ctime")) + QStringLiteral(" as ctime_cn") << QStringLiteral("t.ctime as ctime")
         << QStringLiteral("t.pay_month as pay_month")
         << QStringLiteral("t.surplus_liv_hp + t.surplus_def_hp as surplus_liv_hp")
         << QStringLiteral("t.summary as summary") << QStringLiteral("c202.dmqz as summary_cn")
         << ym(QStringLiteral("b.birth_month")) + QStringLiteral(" as birth_month_cn")
         << QStringLiteral("b.loan_state as loan_state");
    // The joins to CodeTab are inner ones, so a transaction whose summary or account type has no
    // code row is left out, unlike an account with an unknown state in the staff views. The arg
    // call belongs to the last literal alone and fills both its %1 places; the column list is not
    // touched by it.
    return QStringLiteral("select ") + cols.join(QStringLiteral(", ")) +
           QStringLiteral(" from tb03_pri_detail t join tb01_private_basic b on b.pri_account = %1"
                          " join CodeTab c202 on c202.flm = '202' and c202.dm = t.summary"
                          " join CodeTab c103 on c103.flm = '103' and c103.dm = t.zhlx"
                          " left join employee e on e.pri_account = %1"
                          " left join deptemp d on d.empid = e.empid"
                          " left join department p on p.deptid = d.deptid")
               .arg(key);
}

} // namespace

// `name` picks the body without regard to case. `form` matters for two views only: v_zhxx_new,
// where it is held within 1 to 3, so 5 gives form 3, and v_zhmx1, which has yydm from form 2 on.
// An unknown name throws.
QString ViewSql(const QString& name, int form)
{
    const QString n = name.toLower();
    QString body;
    if (n == QLatin1String("v_zhxx_new"))
        body = zhxxNew(qBound(1, form, 3));
    else if (n == QLatin1String("v_zhxx"))
        body = zhxxOld();
    else if (n == QLatin1String("v_zhmx"))
        body = zhmx(false, false);
    else if (n == QLatin1String("v_zhmx1"))
        body = zhmx(true, form >= 2);
    else if (n == QLatin1String("v_zhmx_ex"))
        body = sexCn(QStringLiteral("v_zhmx"));
    else if (n == QLatin1String("v_zhmx_ex1"))
        body = sexCn(QStringLiteral("v_zhmx1"));
    else if (n == QLatin1String("v_zhmx_ex2"))
        body = sexCn(QStringLiteral("v_zhmx1"));
    else
        throw Error(QStringLiteral("unknown view %1").arg(name));
    // The name needs no quoting here, since it has matched one of the plain names above. It keeps
    // the caller's spelling.
    return QStringLiteral("create view %1 as %2").arg(name, body);
}

// "if exists" lets this serve the first creation as well as a change of form. Views built on this
// one, such as v_zhmx_ex on v_zhmx, can stay, because SQLite looks their source up by name when
// they are used.
void ReplaceView(Connection& conn, const QString& name, int form)
{
    conn.exec(QStringLiteral("drop view if exists %1").arg(QuoteIdent(name)));
    conn.exec(ViewSql(name, form));
}
