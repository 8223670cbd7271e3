/*
 * Brings an existing database up to the current schema by working through an ordered list of
 * steps. buildSteps makes the list and RunUpgradeSteps walks it: a step whose marker is already a
 * ParamID in SysParam is skipped; otherwise it runs through a StepRun, and its marker row is added
 * in the same transaction. A step without a marker runs at each call. List order is execution
 * order, and later steps rely on tables, columns and code rows from earlier ones. A database that
 * holds a marker does not see later edits to that step, so a further change needs a new marker.
 */
#include "Upgrades.h"

#include "Schema.h"
#include "SchemaSeeds.h"
#include "SqlHelpers.h"

#include "Database.h"
#include "TextRows.h"

#include <QSet>
#include <QVariant>

using zkw::db::Connection;
using zkw::db::Params;
using zkw::db::Query;

namespace {

// What a step's statements run through: every statement passes the test hook first.
class StepRun {
public:
    // The query must have a connection, since it is dereferenced here; RunUpgradeSteps checks that
    // before it builds a StepRun. Query and options are kept by reference and have to outlive the
    // object.
    StepRun(Query& q, const UpgradeOptions& options, QString marker)
        : q_(q), conn_(*q.connection()), options_(options), marker_(std::move(marker))
    {
    }

    // For helpers that take the connection itself, such as CopyTable or tableExists. Calls made
    // this way do not go through hook() and are not counted.
    Connection& conn() { return conn_; }

    int exec(const QString& sql, const Params& params = {})
    {
        hook();
        return ExecSql(q_, sql, params);
    }
    QVariant scalar(const QString& sql, const Params& params = {})
    {
        hook();
        return conn_.scalar(sql, params);
    }
    // The hook fires once per call here, as in alter, drop, reorder and view, however many
    // statements the schema helper runs for it.
    void add(const QString& table, const QString& column, const QString& type)
    {
        hook();
        AddColumn(conn_, table, column, type);
    }
    void alter(const QString& table, const QString& column, const QString& type)
    {
        hook();
        AlterColumn(conn_, table, column, type);
    }
    void drop(const QString& table, const QString& column)
    {
        hook();
        DropColumn(conn_, table, column);
    }
    void reorder(const QString& table, const QStringList& order)
    {
        hook();
        ReorderColumns(conn_, table, order);
    }
    // The form number is handed on to ReplaceView. Steps pass a rising number as the same view
    // changes over time: v_zhxx_new gets 1 in UPDATE_2.3, 2 in newCore2018 and 3 in the 2020 step.
    void view(const QString& name, int form = 99)
    {
        hook();
        ReplaceView(conn_, name, form);
    }
    // Each entry is "name type", cut at its first space, so "pri_account char(12) not null" gives
    // the name pri_account and hands "char(12) not null" to SqliteType. There is no "if not
    // exists": a table that is already there fails the step.
    void createTable(const QString& name, const QStringList& columns)
    {
        QStringList defs;
        for (const QString& c : columns) {
            const int sp = c.indexOf(u' ');
            defs << c.left(sp) + u' ' + SqliteType(c.mid(sp + 1));
        }
        exec(QStringLiteral("create table %1 (%2)").arg(name, defs.join(QStringLiteral(", "))));
    }
    // Plain inserts in list order, with no check for rows already present. The order matters to
    // readers that go by rowid, such as firstCodeContaining in SqlHelpers.cpp.
    void insertRows(const QList<CodeRow>& rows)
    {
        for (const CodeRow& r : rows)
            exec(QStringLiteral("insert into CodeTab (flm, dm, dmqz) values (?, ?, ?)"), {r.flm, r.dm, r.dmqz});
    }
    // Adds to whatever the family already holds. It suits keys that bring further rows; where the
    // old rows must go, replaceFamily is the one to use.
    void addFamily(const QString& key) { insertRows(SeedFamily(key)); }
    // The first three characters of the key are the family: "203_2018" deletes the rows of 203 and
    // then writes the version stored under the full key. A new key therefore has to begin with its
    // three-character family code.
    void replaceFamily(const QString& key)
    {
        exec(QStringLiteral("delete from CodeTab where flm = ?"), {key.left(3)});
        addFamily(key);
    }
    // Changes a row that exists and does nothing, without an error, when the code is missing. A
    // step that renames a text must therefore stand after the step that inserts the row.
    void setText(const QString& flm, const QString& dm, const QString& text)
    {
        exec(QStringLiteral("update CodeTab set dmqz = ? where flm = ? and dm = ?"), {text, flm, dm});
    }
    // Compares without regard to ASCII case, the same way RunUpgradeSteps looks for its markers.
    bool hasParam(const QString& id)
    {
        return scalar(QStringLiteral("select count(*) from SysParam where ParamID = ? collate nocase"), {id}).toInt() > 0;
    }
    // Writes the row without looking for an existing one; callers check first. RunUpgradeSteps
    // also uses it for the marker row, so that insert passes the hook as the step's last
    // statement.
    void insertParam(const QString& id, const QString& name, const QVariant& value)
    {
        exec(QStringLiteral("insert into SysParam (ParamID, ParamName, ValueChar) values (?, ?, ?)"), {id, name, value});
    }
    // A settings row written along with a step, only when missing.
    void ensureParam(const QString& id, const QString& name, const QVariant& value = QString())
    {
        // An existing row keeps its value, so a setting that is already in use is not reset by the
        // step.
        if (!hasParam(id))
            insertParam(id, name, value);
    }

private:
    // The counter goes up before it is passed, so the first statement of a step is number 1. The
    // hook runs ahead of the statement: if it throws, that statement is not executed and
    // RunUpgradeSteps gives up the whole step.
    void hook()
    {
        if (options_.beforeStatement)
            options_.beforeStatement(marker_, ++count_);
    }

    Query& q_;
    Connection& conn_;
    const UpgradeOptions& options_;
    QString marker_;
    int count_ = 0;
};

// One entry of the upgrade list. Name and date are only stored, as ParamName and ValueChar of the
// marker row; they play no part in whether or when the step runs.
struct Step {
    QString marker; // empty: runs at every opening, no marker row
    QString name;
    QVariant date;  // ValueChar of the marker row
    std::function<void(StepRun&)> run;
};

QString S(const char* text) { return QString::fromUtf8(text); }

// The entry "%1" is a placeholder and not a column, so the list must go through paymentColumns
// before it reaches createTable. The operid column is left to the callers, because it is 16
// characters wide in some tables and 20 in others.
const QStringList kHjColumns = {
    QStringLiteral("workdate char(8)"),      QStringLiteral("workdatetime DateTime"), QStringLiteral("zhlx char(2)"),
    QStringLiteral("%1"),                    QStringLiteral("result varchar(4)"),     QStringLiteral("remark varchar(255)"),
    QStringLiteral("zfflag char(1)"),        QStringLiteral("Encryption memo"),       QStringLiteral("account varchar(32)"),
    QStringLiteral("bankname varchar(30)"),  QStringLiteral("accountname varchar(60)"),
    QStringLiteral("qs_account varchar(14)"), QStringLiteral("mobile varchar(20)"), QStringLiteral("orgacode varchar(9)"),
};

// The payment log columns from workdate to orgacode, with the business's own columns in place of %1.
QStringList paymentColumns(const QStringList& own)
{
    // The own columns land between zhlx and result. With the three of kHjOwn the 13 shared columns
    // become 16.
    QStringList cols;
    for (const QString& c : kHjColumns) {
        if (c == QLatin1String("%1"))
            cols += own;
        else
            cols << c;
    }
    return cols;
}

const QStringList kHjOwn = {QStringLiteral("hjyf char(6)"), QStringLiteral("hjje decimal(18,2)"),
                            QStringLiteral("hjrs varchar(8)")};
// Used for ZLOperSerial_BJ. The synchronised table ZLOperSerial_BJ_BG has no bjyy, so
// CRE_ZLLogsHBJ spells out its own shorter list instead of using this one.
const QStringList kBjOwn = {QStringLiteral("bjyy char(1)"), QStringLiteral("bjje decimal(18,2)"),
                            QStringLiteral("bjrs varchar(8)")};
// Two periods of five columns each and the closing bjhe, shared by both detail tables of the back
// payments. A change here would reach only databases that have not yet created those tables.
const QStringList kPeriods = {
    QStringLiteral("datefrom1 char(6)"),   QStringLiteral("dateto1 char(6)"),     QStringLiteral("jcbl1 decimal(13,2)"),
    QStringLiteral("ybje1 decimal(13,2)"), QStringLiteral("bjhj1 decimal(13,2)"), QStringLiteral("datefrom2 char(6)"),
    QStringLiteral("dateto2 char(6)"),     QStringLiteral("jcbl2 decimal(13,2)"), QStringLiteral("ybje2 decimal(13,2)"),
    QStringLiteral("bjhj2 decimal(13,2)"), QStringLiteral("bjhe decimal(13,2)"),
};

// Turns a comma-separated list into text columns of one width: "DWMC, DWZH" gives "DWMC
// varchar(255)" and "DWZH varchar(255)". The names are read as Latin-1, and the blanks after the
// commas are trimmed off.
QStringList allText(const char* names)
{
    QStringList cols;
    for (const QString& n : QString::fromLatin1(names).split(u','))
        cols << n.trimmed() + QStringLiteral(" varchar(255)");
    return cols;
}

// The three tables share their unit columns, and steps that alter or add such a column loop over
// this list so that they stay alike.
const QStringList kUnitBasicTables = {QStringLiteral("tb06_unit_basic"), QStringLiteral("tb06_unit_basic_his"),
                                      QStringLiteral("tb06_unit_basic_tmp")};

// Builds 25 columns: five leading ones, M1 to M12 and eight closing ones. UPDATE_2.3 calls it for
// both TB20 and TB21, and EXTEND_ZKWCD later adds unit_name and unit_code to the two tables.
void zkwjcd(StepRun& r, const QString& table)
{
    QStringList cols = {QStringLiteral("EMPID CHAR(20)"), QStringLiteral("NAME CHAR(8)"),
                        QStringLiteral("PRI_ACCOUNT CHAR(12) not null"), QStringLiteral("SURPLUS2 real"),
                        QStringLiteral("UNIT_AMOUNT real")};
    for (int m = 1; m <= 12; ++m)
        cols << QStringLiteral("M%1 CHAR(4)").arg(m);
    cols << QStringLiteral("CUR_YEAR_REPAYNUM INTEGER") << QStringLiteral("CUR_YEAR_REPAY real")
         << QStringLiteral("CUR_YEAR_PAY real") << QStringLiteral("CUR_YEAR_DRAW real")
         << QStringLiteral("CUR_YEAR_INTEREST real") << QStringLiteral("THIS_SURPLUS real") << QStringLiteral("NIANDU CHAR(4)")
         << QStringLiteral("LOGTIME time");
    r.createTable(table, cols);
}

// Rewrites the values of old markers in a database whose account12 row holds "1". Where the
// account12 step of this list wrote the row, the value is "2008.10.22" and nothing happens. The
// repair gives account12 that date as well, so the condition no longer holds afterwards.
void marker_repair(StepRun& r)
{
    const QVariant acct = r.scalar(QStringLiteral("select ValueChar from SysParam where ParamID = 'account12' collate nocase"));
    // Returning here still counts as success: RunUpgradeSteps writes the UpdateError marker and
    // does not come back to this step.
    if (!acct.isValid() || acct.toString().trimmed() != QLatin1String("1"))
        return;
    // Pairs of ParamID and new value, where {} stands for a null string. LastDownLoadDate gets the
    // day on which the upgrade runs, unlike the fixed dates around it.
    const QList<QPair<const char*, QString>> values = {
        {"9201TIME", {}}, {"9202TIME", {}}, {"9203TIME", {}}, {"9204TIME", {}}, {"DATATIME", {}}, {"day_expired", {}},
        {"TQ_INDEX", {}}, {"UPDATE_2.3", {}}, {"UPDATE_2.6", {}}, {"account12", S("2008.10.22")},
        {"Add_HJ_State", S("2007.9.25")}, {"AddDeptname", S("2007.11.14")}, {"AddFCCode", S("2005.7.18")},
        {"AddisZLCode", S("2008.10.20")}, {"AddNBFCCode", S("2008.10.7")}, {"AddYWZL", S("2007.12.7")},
        {"AddZCCode", S("2007.9.26")}, {"CHG0830", S("2005.8.30")}, {"CHG0922", S("2005.9.22")},
        {"CHG1107", S("2005.11.7")}, {"CRE_ANO_TB", S("2005.7.12")}, {"CRE_DEPMONTJ_TB", S("2005.7.20")},
        {"CRE_ZLOperSerial", S("2008.10.22")}, {"DelNullEMPID", S("2005.7.10")}, {"DWAdr80", S("2009.01.13")},
        {"EMPID20", S("2005.7.1")}, {"FCCode", S("2007.9.26")},
        {"LastDownLoadDate", QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))},
        {"MOD_VIEW", S("2005.9.19")}, {"MOD_ZHXX_VIEW", S("2008.10.7")}, {"MSG_VER", S("00")},
        {"SalaryAndProportion", S("2007.9.26")}, {"TB09", S("2007.12.7")}, {"ZLGLywlx", S("2008.11.10")},
    };
    // Only rows that exist are changed. A marker missing from the database stays missing, so this
    // repair does not make a skipped step look finished.
    for (const auto& [id, value] : values)
        r.exec(QStringLiteral("update SysParam set ValueChar = ? where ParamID = ? collate nocase"),
               {value, QString::fromLatin1(id)});
}

// Adapts widths, columns and code families to the 2018 core system. It touches tables made by
// earlier steps, among them ZLOperSerial and tb02_private_JSTZ (SQLite ignores case in table
// names), so it has to stay behind them in the list.
void newCore2018(StepRun& r)
{
    // Above 150000 rows the details are moved aside and the table is emptied before its column is
    // altered; with exactly 150000 they stay in place.
    if (r.scalar(QStringLiteral("select count(*) from tb03_pri_detail")).toLongLong() > 150000) {
        // Removes a copy left from before, so that the name is free for CopyTable.
        r.exec(QStringLiteral("drop table if exists tb03_pri_detail_bak"));
        CopyTable(r.conn(), QStringLiteral("tb03_pri_detail"), QStringLiteral("tb03_pri_detail_bak"));
        r.exec(QStringLiteral("delete from tb03_pri_detail"));
    }
    r.alter(QStringLiteral("tb03_pri_detail"), QStringLiteral("summary"), QStringLiteral("varchar(5)"));
    // All three unit tables get the same widths, so that a row taken from one of them fits the
    // others.
    for (const QString& t : kUnitBasicTables) {
        r.alter(t, QStringLiteral("unit_atr_code2"), QStringLiteral("varchar(3)"));
        r.alter(t, QStringLiteral("unit_atr_code3"), QStringLiteral("varchar(4)"));
        r.alter(t, QStringLiteral("unit_atr_code4"), QStringLiteral("varchar(3)"));
        r.alter(t, QStringLiteral("respon_code"), QStringLiteral("varchar(10)"));
        r.alter(t, QStringLiteral("branch_code"), QStringLiteral("varchar(6)"));
    }
    // The history table gets the same changes as tb07_unit. LoadUnitInfo reads the four added
    // columns by name, so they must exist before it runs.
    for (const char* t : {"tb07_unit", "tb07_unit_his"}) {
        const QString table = QString::fromLatin1(t);
        r.alter(table, QStringLiteral("state"), QStringLiteral("varchar(4)"));
        r.add(table, QStringLiteral("start_payment_date"), QStringLiteral("varchar(7)"));
        r.add(table, QStringLiteral("person_payment_ratio"), QStringLiteral("varchar(2)"));
        r.add(table, QStringLiteral("wt_flag"), QStringLiteral("varchar(1)"));
        r.add(table, QStringLiteral("lastpaytime"), QStringLiteral("varchar(20)"));
    }
    r.alter(QStringLiteral("tb01_private_basic"), QStringLiteral("sex"), QStringLiteral("varchar(3)"));
    r.add(QStringLiteral("tb01_private_basic"), QStringLiteral("permanent_residence"), QStringLiteral("varchar(2)"));
    r.alter(QStringLiteral("tb02_private"), QStringLiteral("state"), QStringLiteral("varchar(2)"));
    r.alter(QStringLiteral("tb02_private"), QStringLiteral("hj_state"), QStringLiteral("varchar(4)"));
    r.alter(QStringLiteral("tb02_private"), QStringLiteral("close_code"), QStringLiteral("varchar(4)"));
    for (const char* c : {"permanent_residence", "company_payment_ratio", "person_payment_ratio"})
        r.add(QStringLiteral("tb02_private"), QString::fromLatin1(c), QStringLiteral("varchar(2)"));
    r.alter(QStringLiteral("tb02_private_tmp"), QStringLiteral("state"), QStringLiteral("varchar(2)"));
    r.alter(QStringLiteral("tb02_private_tmp"), QStringLiteral("hj_state"), QStringLiteral("varchar(4)"));
    r.alter(QStringLiteral("tb02_private_jstz"), QStringLiteral("hj_state"), QStringLiteral("varchar(4)"));
    r.add(QStringLiteral("ZLOperSerial"), QStringLiteral("huji"), QStringLiteral("char(2)"));
    // The family 004 of this version is not kept; the current one takes its place until 2021 replaces it.
    for (const char* key : {"002", "003", "004", "201", "203_2018", "200"})
        r.replaceFamily(QString::fromLatin1(key));
    // A second marker inside the step: a database that already has it keeps its present view.
    // UpgradeMarkers lists it by hand, because it is not an entry of the step list.
    if (!r.hasParam(QStringLiteral("MOD_ZHXX_VIEW_2018"))) {
        r.view(QStringLiteral("v_zhxx_new"), 2);
        r.insertParam(QStringLiteral("MOD_ZHXX_VIEW_2018"), S("修改视图"), S("2018.9.17"));
    }
    r.ensureParam(QStringLiteral("JSTZ_TRACE_NO"), S("末次基数调整流水号"));
    r.ensureParam(QStringLiteral("JSTZ_BC_TRACE_NO"), S("末次补充基数调整流水号"));
    // Stands after add_ZL_FCInfo_20181207, which sets these two columns to 18, so a database that
    // runs both steps in one go ends with 20.
    r.alter(QStringLiteral("RPT_FC"), QStringLiteral("employdate"), QStringLiteral("varchar(20)"));
    r.alter(QStringLiteral("RPT_FC"), QStringLiteral("retiredate"), QStringLiteral("varchar(20)"));
}

// Adds rows without looking for duplicates. The 2014 step calls it on a table it has just created,
// the 2019 step after emptying the table, and the 2023 step for one further bank.
void insertClearingBanks(StepRun& r, const QList<ClearingBankRow>& rows)
{
    for (const ClearingBankRow& b : rows)
        r.exec(QStringLiteral("insert into Dic_QingSuan (qs_account, bankname) values (?, ?)"), {b.qs_account, b.bankname});
}

// Shared by the step that creates Area_NeiWang and the one that adds a branch in 2017, so both
// fill the same four columns.
void insertBranch(StepRun& r, const BranchRow& b)
{
    r.exec(QStringLiteral("insert into Area_NeiWang (area_code, branch_name, neiwang_code, status) values (?, ?, ?, ?)"),
           {b.area_code, b.branch_name, b.neiwang_code, b.status});
}

// Builds the whole list in the order in which the steps run, which is not the order of their
// dates: CHG0830 of 2005 comes after DWAdr80 of 2009. A new step belongs where everything it needs
// already exists, normally at the end. Markers must differ from one another even when case is
// ignored, or the second of two equal ones would be skipped.
QList<Step> buildSteps()
{
    QList<Step> s;
    // The strings are copied into the entry. The functions passed in run after buildSteps has
    // returned, so they must capture by value and hold no reference to its locals.
    auto step = [&s](const char* marker, const char* name, const char* date, std::function<void(StepRun&)> run) {
        s.append({QString::fromUtf8(marker), QString::fromUtf8(name), QString::fromUtf8(date), std::move(run)});
    };
    // An entry whose function does nothing: all it leaves is the marker row, and that row is the
    // setting itself. The program can change ValueChar later without the step running again, since
    // only the ParamID is looked for.
    auto setting = [&s](const char* marker, const char* name, QVariant value = QString()) {
        s.append({QString::fromUtf8(marker), QString::fromUtf8(name), std::move(value), [](StepRun&) {}});
    };
    // The last argument picks the method: true clears the family first, false adds to the rows it
    // has.
    auto family = [&step](const char* marker, const char* name, const char* date, const char* key, bool replace) {
        const QString k = QString::fromLatin1(key);
        step(marker, name, date, [k, replace](StepRun& r) { replace ? r.replaceFamily(k) : r.addFamily(k); });
    };
    const QString T = QStringLiteral("varchar(20)");

    // First stage (2005 to 2009).
    step("EMPID20", "改empid长度", "2005.7.1", [T](StepRun& r) {
        // The three tables hold the same staff number, so all of them are widened in one step.
        for (const char* t : {"employee", "deptemp", "tb02_private_tmp"})
            r.alter(QString::fromLatin1(t), QStringLiteral("empid"), T);
    });
    // Null needs its own test, because empid = '' is not true for a null value.
    step("DelNullEMPID", "删除DeptEmp表中工号为空的记录", "2005.7.10",
         [](StepRun& r) { r.exec(QStringLiteral("delete from deptemp where empid is null or empid = ''")); });
    // Starts with the old widths on purpose of the sequence: account12 later widens anolog_account
    // from 5 to 12, and CHG0830 widens deptid from 3 to 20. Both need the table to exist.
    step("CRE_ANO_TB", "创建模拟账号对照表", "2005.7.12", [](StepRun& r) {
        r.createTable(QStringLiteral("tb_anolog"),
                      {QStringLiteral("anolog_account char(5)"), QStringLiteral("zhlx char(2)"), QStringLiteral("name varchar(8)"),
                       QStringLiteral("id_card_num varchar(18)"), QStringLiteral("empid varchar(20)"),
                       QStringLiteral("deptid char(3)")});
    });
    step("CRE_DEPMONTJ_TB", "创建部门月度统计表", "2005.7.20", [](StepRun& r) {
        r.createTable(QStringLiteral("DepMonTJ"),
                      {QStringLiteral("zhlx char(2)"), QStringLiteral("empid varchar(20)"), QStringLiteral("deptid char(3)"),
                       QStringLiteral("pri_account char(12)"), QStringLiteral("name varchar(8)"),
                       QStringLiteral("id_card_num varchar(18)"), QStringLiteral("OperDate varchar(8)"),
                       QStringLiteral("MonSum decimal(13,2)")});
    });
    family("AddFCCode", "增加封存原因代码", "2005.7.18", "105_2005", false);
    step("SalaryAndProportion", "增加工资和比例字段", "2007.9.26", [](StepRun& r) {
        r.add(QStringLiteral("RPT_BG"), QStringLiteral("Salary"), QStringLiteral("decimal(13,2)"));
        r.add(QStringLiteral("RPT_BG"), QStringLiteral("Proportion"), QStringLiteral("decimal(4,2)"));
    });
    family("Add_HJ_State", "增加个人账户状态", "2007.9.25", "201_2007", false);
    // Turns code 1 of family 201 into code d and gives it the new text in a single update. Its
    // place after Add_HJ_State lets it reach rows which that step has just added.
    step("Add_HJ_State_TXTJ", "增加个人账户状态停薪停缴", "2014.12.17", [](StepRun& r) {
        r.exec(QStringLiteral("update CodeTab set dm = 'd', dmqz = ? where flm = '201' and dm = '1'"), {S("停薪停缴")});
    });
    step("UPDATE_TQ_YY", "修改提取原因2的错误汉字", "2016.08.10",
         [](StepRun& r) { r.setText(QStringLiteral("100"), QStringLiteral("20"), S("户口迁出本市")); });
    family("FCCode", "封存原因", "2007.9.26", "909_2007", false);
    family("AddZCCode", "转出类型", "2007.9.26", "910", false);
    step("updateNBFCtoTXTJ", "内部封存改名停薪停缴", "2014.4.26", [](StepRun& r) {
        // The values are bound as old text, new text, old text. The instr test limits the update
        // to rows that contain the old words, in whatever family, and the rest of a longer text is
        // kept. Families written by later steps are not touched and bring their own wording.
        r.exec(QStringLiteral("update CodeTab set dmqz = replace(dmqz, ?, ?) where instr(dmqz, ?) > 0"),
               {S("内部封存"), S("停薪停缴"), S("内部封存")});
    });
    step("AddDeptname", "增加deptname", "2007.11.14", [](StepRun& r) {
        r.add(QStringLiteral("tb02_private_tmp"), QStringLiteral("deptname"), QStringLiteral("varchar(40)"));
    });
    step("TB09", "增加业务类型字段，改汇缴年月为摘要", "2007.12.7", [](StepRun& r) {
        // The old month values are not carried over: the step drops pay_month and adds abstract as
        // a new column without filling it from there.
        r.drop(QStringLiteral("tb09_unit_detail0"), QStringLiteral("pay_month"));
        r.add(QStringLiteral("tb09_unit_detail0"), QStringLiteral("ywlx"), QStringLiteral("varchar(8)"));
        r.add(QStringLiteral("tb09_unit_detail0"), QStringLiteral("abstract"), QStringLiteral("varchar(64)"));
    });
    family("AddYWZL_TXTJ", "业务总类停薪停缴", "2014.12.17", "202_2014", false);
    family("ZLGLywlx", "直联管理业务类型", "2008.11.10", "912_2008", false);
    family("ZLGLywlx_addFC", "直联管理业务类型_增加直联封存", "2016.12.23", "912_2016", false);
    family("dxhtjyy", "待销户停缴原因", "2014.4.27", "913", true);
    family("AddNBFCCode", "增加停薪停缴原因代码", "2008.10.7", "109_2008", false);
    // Clears what AddNBFCCode has just added to family 109. In the opposite order the rows of 2008
    // would be added to the new ones.
    family("update_nbfc", "更新停薪停缴原因", "2014.4.29", "109", true);
    // Replaces the rows of family 105 that AddFCCode adds further up, so a database that runs both
    // keeps just the newer set.
    family("update_fcyy2014", "更新封存原因", "2014.6.11", "105", true);
    family("update_zfflag2014", "增加支付状态标志", "2014.9.3", "211", true);
    family("add_dic_huji", "增加户籍标志", "2018.5.3", "212", true);
    family("add_dic_zxyy", "增加单位销户注销原因", "2020.2.18", "213_2020", true);
    setting("DATATIME", "数据时间");
    setting("9201TIME", "单位账户信息时间");
    setting("9202TIME", "单位账户明细信息时间");
    setting("9203TIME", "职工账户信息时间");
    setting("9204TIME", "职工账户明细信息时间");
    step("AddisZLCode", "增加直联判断", "2008.10.20",
         [](StepRun& r) { r.add(QStringLiteral("RPT_BG"), QStringLiteral("isZL"), QStringLiteral("char(1)")); });
    step("CRE_ZLOperSerial", "创建直联日志表", "2008.10.22", [](StepRun& r) {
        r.createTable(QStringLiteral("ZLOperSerial"),
                      {QStringLiteral("operid varchar(20)"), QStringLiteral("workdate char(8)"), QStringLiteral("ywlx char(3)"),
                       QStringLiteral("pri_account char(12)"), QStringLiteral("name varchar(8)"),
                       QStringLiteral("id_card_num varchar(18)"), QStringLiteral("zhlx char(2)"),
                       QStringLiteral("salary decimal(13,2)"), QStringLiteral("proportion decimal(4,2)"),
                       QStringLiteral("month_pay decimal(13,2)"), QStringLiteral("out_unit_code char(12)"),
                       QStringLiteral("out_unit_name varchar(40)"), QStringLiteral("result char(1)"),
                       QStringLiteral("remark varchar(100)")});
    });
    step("CRE_HBJZFZH", "创建汇补缴支付账号信息", "2014.9.18", [](StepRun& r) {
        r.createTable(QStringLiteral("EX_HBJZFZH"),
                      {QStringLiteral("account varchar(32)"), QStringLiteral("bankname varchar(30)"),
                       QStringLiteral("accountname varchar(60)"), QStringLiteral("qs_account varchar(14)"),
                       QStringLiteral("orgacode varchar(9)"), QStringLiteral("mobile varchar(20)")});
        // Lets a payment account be stored once only. In SQLite index names are unique within the
        // whole database, so no other index or table may be called a.
        r.exec(QStringLiteral("create unique index a on EX_HBJZFZH (account)"));
    });
    step("CRE_DIC_QINGSUAN", "创建银行清算行号字典表", "2014.11.4", [](StepRun& r) {
        r.createTable(QStringLiteral("Dic_QingSuan"), {QStringLiteral("qs_account varchar(12)"), QStringLiteral("bankname varchar(30)")});
        // Table and rows are written in one transaction, so a failing insert does not leave an
        // empty dictionary behind with its marker set.
        insertClearingBanks(r, ClearingBanks2014());
    });
    step("CRE_DIC_AREA_NEIWANG", "创建内网支行代码字典表", "2016.12.29", [](StepRun& r) {
        r.createTable(QStringLiteral("Area_NeiWang"),
                      {QStringLiteral("area_code char(3)"), QStringLiteral("branch_name varchar(40)"),
                       QStringLiteral("neiwang_code CHAR(9)"), QStringLiteral("status VARCHAR(1)")});
        for (const BranchRow& b : IntranetBranches2016())
            insertBranch(r, b);
    });
    // The branch name is joined into the step's title when the list is built, while the row itself
    // is inserted when the step runs. It needs the table from the step above.
    s.append({QStringLiteral("ADD_DIC_AREA_NEIWANG1"), S("内网支行代码字典表增加") + IntranetBranchAdded2017().branch_name,
              S("2017.11.13"), [](StepRun& r) { insertBranch(r, IntranetBranchAdded2017()); }});
    s.append({QStringLiteral("CHANGE_DIC_AREA_NEIWANG1"), S("内网支行代码字典表修改") + IntranetBranchRename2017().second,
              S("2017.11.13"), [](StepRun& r) {
                  // The first half of this pair is an area code. In the 2020 rename further down
                  // it is the old branch name, so the two updates search different columns.
                  const auto [code, name] = IntranetBranchRename2017();
                  // The values are bound in the order of the placeholders, the new name first and
                  // the search key second.
                  r.exec(QStringLiteral("update Area_NeiWang set branch_name = ? where area_code = ?"), {name, code});
              }});
    // Starts at "-1" instead of the empty value the other settings get.
    setting("hbj_account", "汇补缴当前支付账号", QStringLiteral("-1"));
    // The value stored for this marker matters beyond this step, because marker_repair reads it
    // and acts when it is "1".
    step("account12", "更改账号为十二位", "2008.10.22", [](StepRun& r) {
        r.alter(QStringLiteral("tb_anolog"), QStringLiteral("anolog_account"), QStringLiteral("varchar(12)"));
    });
    step("DWAdr80", "更改单位地址为80位", "2009.01.13", [](StepRun& r) {
        for (const QString& t : kUnitBasicTables)
            r.alter(t, QStringLiteral("Address"), QStringLiteral("varchar(80)"));
    });

    // The old chain (its first step repeats the first five steps above under the same markers).
    step("CHG0830", "0830数据库大改动", "2005.8.30", [T](StepRun& r) {
        r.add(QStringLiteral("Employee"), QStringLiteral("alias"), QStringLiteral("varchar(12)"));
        r.addFamily(QStringLiteral("210"));
        // The family must be empty before the next statement fills it from 200; otherwise old and
        // copied rows would stand side by side.
        r.exec(QStringLiteral("delete from CodeTab where flm = '201'"));
        // Ordering by rowid gives the copies the same sequence as their originals. Besides the
        // texts it takes over pysx and pxbh, which insertRows does not set.
        r.exec(QStringLiteral("insert into CodeTab (flm, dm, dmqz, pysx, pxbh) "
                              "select '201', dm, dmqz, pysx, pxbh from CodeTab where flm = '200' order by rowid"));
        // The department number is widened to 20 in each table listed here. tb_anolog and DepMonTJ
        // come from earlier steps, which create it with three characters.
        r.alter(QStringLiteral("department"), QStringLiteral("deptid"), T);
        r.alter(QStringLiteral("department"), QStringLiteral("masterid"), T);
        r.alter(QStringLiteral("tb_anolog"), QStringLiteral("deptid"), T);
        r.alter(QStringLiteral("deptemp"), QStringLiteral("deptid"), T);
        r.alter(QStringLiteral("DepMonTJ"), QStringLiteral("deptid"), T);
        r.add(QStringLiteral("rpt_bg"), QStringLiteral("flag"), QStringLiteral("char(1)"));
        // The table may already exist without name1. Both branches end with a table that has the
        // column: one adds it when needed, the other creates the table with it.
        if (r.conn().tableExists(QStringLiteral("RPT_JCBG_tmp"))) {
            if (!ColumnExists(r.conn(), QStringLiteral("RPT_JCBG_tmp"), QStringLiteral("name1")))
                r.add(QStringLiteral("RPT_JCBG_tmp"), QStringLiteral("name1"), QStringLiteral("varchar(8)"));
        } else {
            r.createTable(QStringLiteral("RPT_JCBG_tmp"),
                          {QStringLiteral("zhlx char(3)"), QStringLiteral("name varchar(8)"),
                           QStringLiteral("pri_account char(12) not null"), QStringLiteral("id_card_num varchar(18)"),
                           QStringLiteral("id_card_num1 varchar(18)"), QStringLiteral("name1 varchar(8)")});
        }
        // The views are written last, after the columns of the tables have been changed.
        r.view(QStringLiteral("v_zhmx"));
        r.view(QStringLiteral("v_zhmx_ex"));
        r.view(QStringLiteral("v_zhxx"));
    });
    step("CHG0922", "2005修改", "2005.9.22", [](StepRun& r) {
        r.addFamily(QStringLiteral("909_2005"));
        // Form 1 of the view; UPDATE_2.3 writes form 2 over it later, so the two steps must keep
        // this order.
        r.view(QStringLiteral("v_zhmx1"), 1);
        r.view(QStringLiteral("v_zhmx_ex1"));
    });
    step("CHG1107", "20051107修改", "2005.11.7", [](StepRun& r) { r.view(QStringLiteral("v_zhmx_ex2")); });
    setting("day_expired", "key到期日");
    s.append({QStringLiteral("UPDATE_2.3"), S("2.3更新"), QString(), [](StepRun& r) {
                  // Both tables must be created here, since EXTEND_ZKWCD and ALTERNAME20_2 alter
                  // them further down.
                  zkwjcd(r, QStringLiteral("TB20_ZKWJCD"));
                  zkwjcd(r, QStringLiteral("TB21_ZKWJCD_EXTRA"));
                  r.createTable(QStringLiteral("TB13_PRI_MODIFY"),
                                {QStringLiteral("zhlx CHAR(2)"), QStringLiteral("PRI_ACCOUNT CHAR(12) not null"),
                                 QStringLiteral("pay_month char(6)"), QStringLiteral("happen_date char(8)"),
                                 QStringLiteral("cur_surplus_def real"), QStringLiteral("cur_surplus_liv real"),
                                 QStringLiteral("interest real"), QStringLiteral("summary char(3)"),
                                 QStringLiteral("unit_code char(12)")});
                  // UnitRatioOf selects this column by name and LoadUnitInfo reads it, so neither
                  // works on a database that has not passed this step.
                  r.add(QStringLiteral("tb07_unit"), QStringLiteral("jcbl"), QStringLiteral("varchar(2)"));
                  r.add(QStringLiteral("tb03_pri_detail"), QStringLiteral("yydm"), QStringLiteral("varchar(3)"));
                  r.add(QStringLiteral("tb10_day_flow"), QStringLiteral("balance"), QStringLiteral("money"));
                  r.add(QStringLiteral("tb10_day_flow"), QStringLiteral("bgrs"), QStringLiteral("int"));
                  r.add(QStringLiteral("tb10_day_flow"), QStringLiteral("credence_no"), QStringLiteral("varchar(8)"));
                  r.add(QStringLiteral("tb10_day_flow"), QStringLiteral("logtime"), QStringLiteral("time"));
                  // Written after the new columns and tables of this step, so the views meet the
                  // finished layout.
                  r.view(QStringLiteral("v_zhxx_new"), 1);
                  r.view(QStringLiteral("v_zhmx1"), 2);
                  r.addFamily(QStringLiteral("911"));
              }});
    // The marker row gets no title and no value; its ParamID alone is enough to keep the step from
    // running again.
    s.append({QStringLiteral("UPDATE_2.6"), QString(), QString(), [](StepRun& r) {
                  r.add(QStringLiteral("tb10_day_flow"), QStringLiteral("flow_order"), QStringLiteral("char(16)"));
                  // The same table that UPDATE_2.3 creates as TB13_PRI_MODIFY, as SQLite does not
                  // distinguish the case of table names.
                  r.add(QStringLiteral("tb13_pri_modify"), QStringLiteral("month_pay"), QStringLiteral("real"));
                  r.add(QStringLiteral("tb13_pri_modify"), QStringLiteral("flow_order"), QStringLiteral("char(16)"));
              }});

    // Third stage: the department every database has, then the 2013 to 2018 steps.
    s.append({QString(), QString(), QString(), [](StepRun& r) {
                  // This step has no marker and runs at each upgrade call, so the count is what
                  // keeps department 000 from being inserted twice. If someone deletes the
                  // department, the next call puts it back.
                  if (r.scalar(QStringLiteral("select count(*) from department where deptid = '000'")).toInt() == 0)
                      r.exec(QStringLiteral("insert into department (masterid, deptid, deptname, dmemo) values ('', '000', ?, '')"),
                             {S("无部门")});
              }});
    step("Insert_tabcn_2013", "数据表管理增加信息采集表和基数调整回填表", "2013.6.4", [](StepRun& r) {
        r.exec(QStringLiteral("insert into tabcn (tabname, tabname_cn) values ('EX_info', ?)"), {S("基数调整信息采集")});
        r.exec(QStringLiteral("insert into tabcn (tabname, tabname_cn) values ('tb02_private_JSTZ', ?)"),
               {S("基数调整信息采集回填表")});
    });
    // For steps that add a single column. The names are turned into strings first and captured by
    // value, because the step runs long after this lambda has returned.
    auto addColumn = [&step](const char* marker, const char* name, const char* date, const char* table,
                             const char* column, const char* type) {
        const QString t = QString::fromLatin1(table), c = QString::fromLatin1(column), ty = QString::fromLatin1(type);
        step(marker, name, date, [t, c, ty](StepRun& r) { r.add(t, c, ty); });
    };
    addColumn("add_TJDeadline_2014", "待转出停缴业务增加停缴期限", "2014.4.25", "RPT_BG", "TJDeadline", "varchar(2)");
    addColumn("add_ZL_TJDeadline_2014", "待转出停缴直联增加停缴期限", "2014.6.15", "ZLOperSerial", "TJDeadline", "varchar(2)");
    addColumn("add_ZL_DXHTJReason_2014", "待转出停缴直联增加停缴原因", "2014.6.15", "ZLOperSerial", "DXHTJReason",
              "varchar(2)");
    addColumn("add_TXTJDeadline_2014", "停薪停缴业务增加停缴期限", "2014.4.29", "RPT_FC", "TXTJDeadline", "varchar(2)");
    addColumn("add_DXHTJReason_2014", "待销户停缴业务增加停缴原因", "2014.4.26", "RPT_BG", "DXHTJReason", "varchar(2)");
    addColumn("add_HJWD_2014", "封存业务增加汇缴网点", "2014.5.7", "RPT_FC", "huijiaowangdian", "varchar(20)");
    step("add_ZL_FCInfo_2017", "封存直联打印表增加相关信息", "2017.1.13", [](StepRun& r) {
        const char* const cols[][2] = {{"mobile", "varchar(20)"},  {"lastpaymonth", "varchar(6)"}, {"fcny", "varchar(6)"},
                                       {"employdate", "DateTime"}, {"retiredate", "DateTime"},    {"surplus", "decimal(13,2)"},
                                       {"jcwd", "varchar(50)"},    {"sex", "varchar(1)"},         {"name", "varchar(20)"},
                                       {"id_card_num", "varchar(18)"}};
        // The list includes sex, name and id_card_num, the three columns that add_ZL_FCInfo_2018
        // looks after for databases that do not have them yet.
        for (const auto& c : cols)
            r.add(QStringLiteral("RPT_FC"), QString::fromLatin1(c[0]), QString::fromLatin1(c[1]));
    });
    // The two dates are created as DateTime by the step above and become text here, which is why
    // this entry stands after it.
    step("add_ZL_FCInfo_20181207", "封存直联打印表修改录用退工日期格式", "2018.12.07", [](StepRun& r) {
        r.alter(QStringLiteral("RPT_FC"), QStringLiteral("employdate"), QStringLiteral("varchar(18)"));
        r.alter(QStringLiteral("RPT_FC"), QStringLiteral("retiredate"), QStringLiteral("varchar(18)"));
    });
    step("add_ZL_FCInfo_2018", "封存直联打印表增加相关信息", "2018.1.31", [](StepRun& r) {
        // Only a column spelled exactly "sex" counts.
        if (r.scalar(QStringLiteral("select count(*) from pragma_table_info('RPT_FC') where name = 'sex' collate binary"))
                .toInt() > 0)
            return;
        r.add(QStringLiteral("RPT_FC"), QStringLiteral("sex"), QStringLiteral("varchar(1)"));
        r.add(QStringLiteral("RPT_FC"), QStringLiteral("name"), QStringLiteral("varchar(20)"));
        r.add(QStringLiteral("RPT_FC"), QStringLiteral("id_card_num"), QStringLiteral("varchar(18)"));
    });
    family("AddZLFCCode", "增加直联封存原因代码", "2017.2.15", "110", false);
    // Placed after the older steps whose marker values it may rewrite, so rows they have just
    // added are present when it runs.
    step("UpdateError", "状态重置", "2009.03.02", marker_repair);
    step("EXTEND_ZKWCD", "扩展TB20和TB21表", "2009.04.08", [](StepRun& r) {
        for (const char* t : {"TB20_ZKWJCD", "TB21_ZKWJCD_EXTRA"}) {
            const QString table = QString::fromLatin1(t);
            // The rows are discarded before the unit columns are added, so no old row is left
            // without a unit. The table name is joined into the text because SQL cannot bind
            // names; it comes from the literals above.
            r.exec(QStringLiteral("delete from ") + table);
            r.add(table, QStringLiteral("unit_name"), QStringLiteral("varchar(80)"));
            r.add(table, QStringLiteral("unit_code"), QStringLiteral("varchar(12)"));
        }
    });
    step("EXTEND_tb02_tmp", "扩展tb02_private_tmp表", "2009.05.14", [](StepRun& r) {
        r.exec(QStringLiteral("delete from tb02_private_tmp"));
        r.add(QStringLiteral("tb02_private_tmp"), QStringLiteral("deptid"), QStringLiteral("varchar(20)"));
    });
    // For steps that throw away the rows of a work table and keep its structure. The marker makes
    // this happen once and not at every start.
    auto empty = [&s](const char* marker, const char* name, const char* date, const char* table) {
        const QString t = QString::fromLatin1(table);
        s.append({QString::fromUtf8(marker), QString::fromUtf8(name), QString::fromUtf8(date),
                  [t](StepRun& r) { r.exec(QStringLiteral("delete from ") + t); }});
    };
    empty("update_tb02_tmp", "重置tb02_private_tmp表", "2009", "tb02_private_tmp");
    step("CRE_EX_info", "创建四项信息表", "2009.6.2", [](StepRun& r) {
        r.createTable(QStringLiteral("EX_info"), {QStringLiteral("manager varchar(10)"), QStringLiteral("mobile varchar(20)"),
                                                  QStringLiteral("payday varchar(2)"), QStringLiteral("isThisMonth varchar(1)")});
    });
    step("Extend_EX_info", "扩展ex_info表", "2010.6.2", [](StepRun& r) {
        for (const char* c : {"cznum", "zhnum", "zhnynum", "xcznum", "xcznynum", "pqnum", "pqnynum"})
            r.add(QStringLiteral("EX_info"), QString::fromLatin1(c), QStringLiteral("varchar(8)"));
        r.add(QStringLiteral("EX_info"), QStringLiteral("gonghui"), QStringLiteral("varchar(40)"));
    });
    step("Extend_remark", "扩展remark长度", "2009.6.8", [](StepRun& r) {
        r.alter(QStringLiteral("ZLOperSerial"), QStringLiteral("remark"), QStringLiteral("varchar(255)"));
    });
    step("CRE_tb02_pri_JSTZ", "创建基数调整回填表", "2012.4.27", [](StepRun& r) {
        QStringList cols = {QStringLiteral("zhlx varchar(3)"), QStringLiteral("pri_account varchar(12)"),
                            QStringLiteral("pri_account1 varchar(12)"), QStringLiteral("name varchar(8)"),
                            QStringLiteral("id_card_num varchar(18)")};
        for (const char* c : {"month_pay", "month_pay_afterJSTZ", "gz_afterJSTZ", "gz", "jcjs", "jcbl", "jcbl2", "jcjs2"})
            cols << QString::fromLatin1(c) + QStringLiteral(" decimal(13,2)");
        cols << QStringLiteral("hj_state char(1)");
        r.createTable(QStringLiteral("tb02_private_JSTZ"), cols);
    });
    // Needs the table from CRE_tb02_pri_JSTZ just above; on a database that runs both in one go
    // there is nothing to delete.
    empty("Updata_tb02_pri_JSTZ", "修改基数调整单位信息", "", "tb02_private_JSTZ");
    empty("Updata_EX_info", "修改基数调整单位信息", "", "EX_info");
    // Empties the same table as the step before, under its own marker: a database that passed the
    // first one earlier is still emptied once more.
    empty("Updata_EX_info_YSB", "修改基数调整预申报单位信息", "", "EX_info");
    step("CRE_ZLOperSerial_HJ", "创建直联汇缴记录表", "2014.8.22", [](StepRun& r) {
        // With operid in front, the table gets 17 columns: the 13 shared ones, the three of kHjOwn
        // and operid.
        r.createTable(QStringLiteral("ZLOperSerial_HJ"), QStringList{QStringLiteral("operid varchar(16)")} + paymentColumns(kHjOwn));
    });
    step("CRE_ZLOperSerial_BJ", "创建直联补缴记录表", "2014.8.22", [](StepRun& r) {
        r.createTable(QStringLiteral("ZLOperSerial_BJ"), QStringList{QStringLiteral("operid varchar(16)")} + paymentColumns(kBjOwn));
    });
    step("CRE_ZLOperSerial_BJ_Detail", "创建直联补缴明细表", "2014.11.21", [](StepRun& r) {
        // One row holds up to two periods for an account, using the columns of kPeriods between
        // pri_account and remark.
        r.createTable(QStringLiteral("ZLOperSerial_BJ_Detail"),
                      QStringList{QStringLiteral("operid varchar(16)"), QStringLiteral("pri_account varchar(12)")} + kPeriods +
                          QStringList{QStringLiteral("remark varchar(255)")});
    });
    step("CRE_TB22_RPT_BG", "创建下载版变更清册表", "2014.10.13", [](StepRun& r) {
        r.createTable(QStringLiteral("tb22_rpt_bg"),
                      {QStringLiteral("name varchar(10)"), QStringLiteral("id_card_num varchar(18)"),
                       QStringLiteral("pri_account varchar(12)"), QStringLiteral("ywlx char(1)"),
                       QStringLiteral("yjce decimal(13,2)"), QStringLiteral("salary decimal(13,2)"),
                       QStringLiteral("proportion decimal(4,2)"), QStringLiteral("zhlx char(3)")});
    });
    addColumn("Add_RPT_BJ_OPERID_ZL", "补缴记录表增加直联标记字段", "2014.8.26", "RPT_BJ", "Operid_ZL", "char(16)");
    addColumn("Add_RPT_BJ_Flag_ZL", "补缴记录表增加直联原因标记字段", "2015.2.10", "RPT_BJ", "Flag_ZL", "varchar(1)");
    // Covers name columns of tables that exist by this point in the list. tb02_private_RC_JSTZ is
    // created later with 8 characters and gets its own widening step.
    step("ALTERNAME20_2", "增加姓名字段长度到20", "2016.11.08", [T](StepRun& r) {
        for (const char* t : {"tb01_private_basic", "tb02_private", "RPT_BG", "RPT_JCBG_tmp", "tb_anolog", "tb02_private_JSTZ",
                              "tb02_private_tmp", "TB20_ZKWJCD", "TB21_ZKWJCD_EXTRA", "tb22_rpt_bg", "ZLOperSerial"})
            r.alter(QString::fromLatin1(t), QStringLiteral("name"), T);
        // RPT_JCBG_tmp holds a second name, which has to take the same length as the first.
        r.alter(QStringLiteral("RPT_JCBG_tmp"), QStringLiteral("name1"), T);
    });

    // Fourth stage: the 2018 core system change and what followed it.
    step("NewCore----", "核心系统改造", "2018.03.29", newCore2018);
    // Five hyphens, against four in the step before. The markers differ by that one character, so
    // neither may be tidied up: a changed marker would make its step run again on upgraded
    // databases.
    family("NewCore-----", "核心系统改造", "2019.04.26", "202", true);
    step("CRE_ZLLogsHBJ", "同步后台直联汇补缴日志", "2019.05.15", [](StepRun& r) {
        const QStringList head = {QStringLiteral("operid varchar(20)"), QStringLiteral("voucher_num varchar(20)")};
        r.createTable(QStringLiteral("ZLOperSerial_HJ_BG"), head + paymentColumns(kHjOwn) +
                                                                 QStringList{QStringLiteral("source_type varchar(1)")});
        // Leaves out bjyy, which kBjOwn has. In the synchronised tables the reason belongs to the
        // account, so the detail table below carries it instead.
        QStringList bj = paymentColumns({QStringLiteral("bjje decimal(18,2)"), QStringLiteral("bjrs varchar(8)")});
        r.createTable(QStringLiteral("ZLOperSerial_BJ_BG"), head + bj + QStringList{QStringLiteral("source_type varchar(1)")});
        // The time of the last synchronisation starts out empty, and a value that is already
        // stored stays as it is.
        r.ensureParam(QStringLiteral("ZLOperSerial_HJ_BG_UpdateTime"), S("同步后台直联汇缴日志时间"));
        r.ensureParam(QStringLiteral("ZLOperSerial_BJ_BG_UpdateTime"), S("同步后台直联补缴日志时间"));
        r.createTable(QStringLiteral("ZLOperSerial_BJ_Detail_BG"),
                      head + QStringList{QStringLiteral("pri_account varchar(12)"), QStringLiteral("bjyy char(1)")} + kPeriods +
                          QStringList{QStringLiteral("remark varchar(255)")});
    });
    step("CRE_tb02_pri_RC_JSTZ", "创建月缴存额上限调整表", "2019.6.12", [](StepRun& r) {
        r.createTable(QStringLiteral("tb02_private_RC_JSTZ"),
                      {QStringLiteral("name varchar(8)"), QStringLiteral("id_card_num varchar(18)"), QStringLiteral("gz decimal(13,2)"),
                       QStringLiteral("pri_account varchar(12)"), QStringLiteral("month_pay decimal(13,2)"),
                       QStringLiteral("month_pay_afterJSTZ decimal(13,2)"), QStringLiteral("pri_account_extra varchar(12)"),
                       QStringLiteral("month_pay_extra decimal(13,2)"), QStringLiteral("month_pay_afterJSTZ_extra decimal(13,2)"),
                       QStringLiteral("hj_state char(1)")});
    });
    step("CRE_DIC_QINGSUAN_20191024", "更新银行清算行号字典表", "2019.10.24", [](StepRun& r) {
        // Deleting and refilling share the step's transaction, so a failure brings the old
        // dictionary back and nobody is left with an empty or half-filled one.
        r.exec(QStringLiteral("delete from Dic_QingSuan"));
        insertClearingBanks(r, ClearingBanks2019());
    });
    // Follows the step that creates the table with an 8-character name, as ALTERNAME20_2 ran
    // before the table existed.
    step("ALT_tb02_pri_RC_JSTZ_NAME", "修改月缴存额上限调整表的姓名字段", "2019.9.9",
         [T](StepRun& r) { r.alter(QStringLiteral("tb02_private_RC_JSTZ"), QStringLiteral("name"), T); });
    step("CRE_DIC_JCWD", "创建缴存网点对照表", "2019.9.24", [](StepRun& r) {
        r.createTable(QStringLiteral("Dic_JCWD"),
                      {QStringLiteral("GLB_CODE varchar(20)"), QStringLiteral("GLB_NAME varchar(80)"),
                       QStringLiteral("BRANCH_CODE varchar(20)"), QStringLiteral("BRANCH_NAME varchar(150)"),
                       QStringLiteral("STATUS varchar(2)")});
    });
    step("CRE_ZLOperSerial_DWJCWDBG", "创建单位缴存网点变更日志表", "2019.9.24", [](StepRun& r) {
        r.createTable(QStringLiteral("ZLOperSerial_DWJCWDBG"),
                      {QStringLiteral("OPERID varchar(16)"), QStringLiteral("workdatetime DateTime"),
                       QStringLiteral("unit_code varchar(12)"), QStringLiteral("NEW_GLB_CODE varchar(20)"),
                       QStringLiteral("NEW_BRANCH_CODE varchar(20)"), QStringLiteral("RETCODE varchar(4)"),
                       QStringLiteral("RETMSG varchar(255)")});
    });
    step("CRE_ZLOperSerial_DWZHXH", "创建单位账户销户日志表", "2020.2.11", [](StepRun& r) {
        r.createTable(QStringLiteral("ZLOperSerial_DWZHXH"),
                      {QStringLiteral("OPERID varchar(16)"), QStringLiteral("workdatetime DateTime"),
                       QStringLiteral("unit_code varchar(12)"), QStringLiteral("reason varchar(4)"),
                       QStringLiteral("RETCODE varchar(4)"), QStringLiteral("RETMSG varchar(255)")});
    });
    step("CRE_CLOUDBACKUP", "创建云备份表", "2019.1.18", [](StepRun& r) {
        r.createTable(QStringLiteral("CloudBackup"),
                      {QStringLiteral("unit_code varchar(12)"), QStringLiteral("workdatetime DateTime"),
                       QStringLiteral("cloud_type varchar(2)"), QStringLiteral("token varchar(200)")});
    });
    addColumn("ADD_Z_B_D_BG_NAME", "直联补缴明细同步-增加姓名", "2019.11.26", "ZLOperSerial_BJ_Detail_BG", "name",
              "varchar(120)");
    step("UPDATE_TABCN_ZHANG", "数据表管理-账改账", "2019.11.26", [](StepRun& r) {
        for (const char* t : {"个人帐户修改表", "职工个人总帐表", "职工个人总帐临时表", "单位总帐表", "单位总帐历史表"}) {
            const QString old = QString::fromUtf8(t);
            // Only titles equal to one of the five texts are changed, so a title worded
            // differently is left alone. The new text is made from a copy, because replace works
            // in place: 单位总帐表 becomes 单位总账表.
            r.exec(QStringLiteral("update tabcn set tabname_cn = ? where tabname_cn = ?"),
                   {QString(old).replace(u'帐', u'账'), old});
        }
    });
    step("DW_ADD_CREDITCODE", "增加统一社会信用代码", "2020.03.11", [](StepRun& r) {
        for (const QString& t : kUnitBasicTables)
            r.add(t, QStringLiteral("Credit_Code"), QStringLiteral("varchar(18)"));
    });
    step("CRE_ZLOperSerial_HJ_YQ", "创建缓缴企业汇缴补缴记录表", "2020.3.26", [](StepRun& r) {
        // The layout of ZLOperSerial_HJ plus priaccount and yqbjtype at the end.
        r.createTable(QStringLiteral("ZLOperSerial_HJ_YQ"),
                      QStringList{QStringLiteral("operid varchar(16)")} + paymentColumns(kHjOwn) +
                          QStringList{QStringLiteral("priaccount varchar(12)"), QStringLiteral("yqbjtype varchar(1)")});
    });
    step("CRE_ZLLogsHBJ_YQ", "同步后台直联缓缴企业汇缴补缴日志", "2020.03.26", [](StepRun& r) {
        r.createTable(QStringLiteral("ZLOperSerial_HJ_BG_YQ"),
                      QStringList{QStringLiteral("operid varchar(20)"), QStringLiteral("voucher_num varchar(20)")} +
                          paymentColumns(kHjOwn) + QStringList{QStringLiteral("source_type varchar(1)")});
        r.ensureParam(QStringLiteral("ZLOperSerial_HJ_BGYQUpdateTime"), S("同步后台直联缓缴企业汇缴补缴日志时间"));
    });
    step("Del_BJYY_NO4", "删除补缴原因（4）外省市转入补缴", "2020.9.27", [](StepRun& r) {
        r.exec(QStringLiteral("delete from CodeTab where flm = '204' and dm = '4'"));
        // Code 4 must be gone before 5 moves down to 4, and 5 must have moved before 6 becomes 5.
        // Started from the other end, old 6 would become 5, and the next update would turn both it
        // and the old 5 into 4.
        r.exec(QStringLiteral("update CodeTab set dm = '4' where flm = '204' and dm = '5'"));
        r.exec(QStringLiteral("update CodeTab set dm = '5' where flm = '204' and dm = '6'"));
    });

    // Fifth stage (2020 onwards).
    step("UPDATE_v_zhxx_new_2020", "修改职工账户信息视图", "2020.8.17", [](StepRun& r) { r.view(QStringLiteral("v_zhxx_new"), 3); });
    step("CRE_ZLOperSerial_DWBCZHKH", "创建单位补充账户设立日志表", "2020.9.14", [](StepRun& r) {
        r.createTable(QStringLiteral("ZLOperSerial_DWBCZHKH"),
                      allText("OPERID, workdatetime, unit_code, bc_acct, RETCODE, unitgrade, prigrade, retmsg, acct_type, "
                              "unit_name, address, tele_no, zip_code, total_amountday, payday, connector, unitatrcode1, "
                              "unitatrcode2, unitatrcode3, unitatrcode4, branchcode, paygradeflag, gbLegalPersonName, "
                              "contactMobilePhone, startpaymentdate"));
    });
    s.append({QStringLiteral("CHANGE_DIC_AREA_NEIWANG2"), S("内网支行代码字典表修改") + IntranetBranchRename2020().second,
              S("2020.10.20"), [](StepRun& r) {
                  const auto [old, name] = IntranetBranchRename2020();
                  // Matches on the old name, so nothing changes when the branch has been renamed
                  // already.
                  r.exec(QStringLiteral("update Area_NeiWang set branch_name = ? where branch_name = ?"), {name, old});
              }});
    step("Add_czlxdm_DWZHBCKH", "增加单位补充账户设立的操作类型代码", "2021.01.20", [](StepRun& r) {
        // Adds one row to family 104 and leaves the others alone. CZLX_MODIFY_KH later changes the
        // text of this code 57, which works only because the row is inserted here first.
        r.insertRows({{QStringLiteral("104"), QStringLiteral("57"), S("单位补充账户开户")}});
    });
    step("Add_info_tb06", "增加单位账户信息表4个字段", "2021.02.24", [](StepRun& r) {
        // Six columns for each of the three tables, 18 additions in all. LoadUnitInfo reads these
        // six from tb06_unit_basic.
        for (const QString& t : kUnitBasicTables)
            for (const char* c : {"principalname", "gb_legal_person_type", "legal_person_type", "companyProperty", "mobile", "frzjlx"})
                r.add(t, QString::fromLatin1(c), QStringLiteral("varchar(18)"));
    });
    step("CRE_ZLOperSerial_DWXXXG", "创建单位信息修改日志表", "2021.4.15", [](StepRun& r) {
        r.createTable(QStringLiteral("ZLOperSerial_DWXXXG"),
                      {QStringLiteral("OPERID varchar(255)"), QStringLiteral("workdatetime varchar(255)"),
                       QStringLiteral("unit_code varchar(255)"), QStringLiteral("ywtype varchar(1)"),
                       QStringLiteral("RETCODE varchar(255)"), QStringLiteral("retmsg varchar(255)")});
    });
    step("add_dic_frlbdl_1", "增加法人类别大类", "2021.4.19", [](StepRun& r) {
        // The code column is widened before family 214 is written, so its codes meet the new
        // width.
        r.alter(QStringLiteral("CodeTab"), QStringLiteral("dm"), QStringLiteral("varchar(8)"));
        r.replaceFamily(QStringLiteral("214"));
    });
    step("YWLX_MODIFY_KH", "业务类型修改-开户改名账户设立", "2021.4.30", [](StepRun& r) {
        // These rows belong to family 202, which NewCore----- rewrites as a whole; placed before
        // that step, the new texts would be lost again.
        r.setText(QStringLiteral("202"), QStringLiteral("03A01"), S("单位账户设立"));
        r.setText(QStringLiteral("202"), QStringLiteral("03A05"), S("职工账户设立"));
        r.setText(QStringLiteral("202"), QStringLiteral("99A07"), S("员工当日账户设立取消"));
    });
    step("ZLGLYWLX_MODIFY_KH", "直联管理业务类型-开户改名账户设立", "2021.4.28",
         [](StepRun& r) { r.setText(QStringLiteral("912"), QStringLiteral("A05"), S("账户设立")); });
    step("DWZT_MODIFY_KH", "单位状态-开户改名账户设立", "2021.4.30",
         [](StepRun& r) { r.setText(QStringLiteral("203"), QStringLiteral("02xx"), S("账户设立")); });
    step("CZLX_MODIFY_KH", "操作类型-开户改名账户设立", "2021.4.30", [](StepRun& r) {
        const char* const texts[][2] = {{"41", "个人账户设立"}, {"42", "转入"}, {"43", "启封"}, {"44", "销户"},
                                        {"45", "转出"},         {"46", "封存"}, {"57", "单位补充账户设立"}};
        // Codes that the database does not have are passed over. ZKW_CODE_TEXTS compares stored
        // operation types with the texts set here, so their exact wording matters.
        for (const auto& t : texts)
            r.setText(QStringLiteral("104"), QString::fromLatin1(t[0]), QString::fromUtf8(t[1]));
    });
    // Adds to family 912 as the steps of 2008 and 2016 do, so the earlier types and the renamed
    // A05 stay in place.
    family("Insert_DIC_ZLGLywlx_JSTZ", "直联业务类型增加基数调整", "2021.7.13", "912_2021", false);
    family("add_dic_zxyy_qc", "增加单位销户注销原因-迁出", "2021.7.14", "213_2021", false);
    step("CRE_ZLOperSerial_BLTZ", "创建缴存比例变更日志表", "2021.7.22", [](StepRun& r) {
        r.createTable(QStringLiteral("ZLOperSerial_BLTZ"),
                      {QStringLiteral("OPERID varchar(255)"), QStringLiteral("workdatetime varchar(255)"),
                       QStringLiteral("unit_code varchar(255)"), QStringLiteral("acct_type varchar(2)"),
                       QStringLiteral("BL varchar(2)"), QStringLiteral("RETCODE varchar(255)"),
                       QStringLiteral("retmsg varchar(255)")});
    });
    step("INS_CHECKED_FLAG", "创建点击记录标志", "2021.9.1", [](StepRun& r) {
        // An invalid QVariant is passed in place of the default QString(). Flags that are already
        // in SysParam keep their value.
        r.ensureParam(QStringLiteral("MBR_3_FLAG"), S("主界面右侧消息3单位数据报表"), QVariant());
        r.ensureParam(QStringLiteral("MBR_4_FLAG"), S("主界面右侧消息4年度基数调整"), QVariant());
        r.ensureParam(QStringLiteral("YHYD_FLAG"), S("新用户引导"), QVariant());
    });
    step("CRE_HJBCX_WSYWCX", "创建资金业务查询日志表", "2021.10.15", [](StepRun& r) {
        r.createTable(QStringLiteral("HJBCX_WSYWCX"), allText("DWMC, DWZH, ZJYWSQ, SQRQ, SXRQ, ZX"));
    });
    step("CRE_WTKKCX_SHDCX", "创建委托扣款查询审核单表", "2021.10.19", [](StepRun& r) {
        r.createTable(QStringLiteral("WTKKCX_SHDCX"), allText("operid, unit_code, fkyhzh, lxdh, lxr, qyrq, type, result, bz"));
    });
    family("add_dic_wtkkywdl", "增加委托扣款业务类型", "2021.10.20", "215", true);
    setting("9201TIME_SEC", "单位账户信息时间_秒级");
    step("ALTER_tb06_unitname", "修改单位名称长度", "2021.12.22", [](StepRun& r) {
        for (const QString& t : kUnitBasicTables)
            r.alter(t, QStringLiteral("unit_name"), QStringLiteral("varchar(255)"));
    });
    // Uses the same key as newCore2018. A database that runs both writes the rows twice with the
    // same result, while one that passed the 2018 step long ago gets the current rows here.
    family("DIC_004_CHANGE", "修改字典-单位性质", "2021.12.22", "004", true);
    family("add_dic_zjlx", "增加个人证件类型", "2022.02.02", "216", true);
    step("Insert_tabcn_2022", "数据表管理增加直联业务记录表", "2022.3.24", [](StepRun& r) {
        r.exec(QStringLiteral("insert into tabcn (tabname, tabname_cn) values ('ZLOperSerial', ?)"), {S("直联业务记录表")});
    });
    // The column is created with three characters; the width is raised before the next step adds
    // further business types.
    step("ALTER_ZLOperSerial_ywlx", "修改业务类型长度", "2022.6.20",
         [](StepRun& r) { r.alter(QStringLiteral("ZLOperSerial"), QStringLiteral("ywlx"), QStringLiteral("varchar(5)")); });
    family("Insert_DIC_ZLGLywlx_GBYGGZBG", "直联业务类型增加个别员工工资变更", "2022.6.20", "912_2022", false);
    // For steps that bring one text column to 255 characters. As in addColumn, the names are
    // captured by value.
    auto widen = [&step](const char* marker, const char* name, const char* date, const char* table, const char* column) {
        const QString t = QString::fromLatin1(table), c = QString::fromLatin1(column);
        step(marker, name, date, [t, c](StepRun& r) { r.alter(t, c, QStringLiteral("varchar(255)")); });
    };
    widen("Alter_ZLOperSerial_nameColLen", "直联日志表name字段长度变更", "2022.07.26", "ZLOperSerial", "name");
    widen("Alter_tb_Anolog_nameColLen", "模拟账号对照表name字段长度变更", "2022.07.27", "tb_anolog", "name");
    widen("Alter_RPT_BG_nameColLen", "RPT_BG表name字段长度变更", "2022.07.27", "RPT_BG", "name");
    widen("Alter_OperSerial_opermemo", "OperSerial表字段长度变更", "2022.07.27", "OperSerial", "opermemo");
    step("Insert_Dic_QingSuan_摩根大通银行（中国）", "银行清算行号字典表新增记录", "2023.08.25",
         [](StepRun& r) { insertClearingBanks(r, {ClearingBank2023()}); });

    // Ours: columns added at the end by earlier steps stood after `his`, `email` and `deptid`; the
    // copies between these tables go by position, so the tables take their intended order again.
    step("ZKW_COLUMN_ORDER", "历史表和临时表字段顺序整理", "2026.12.16", [](StepRun& r) {
        // Has to stand after the steps that add columns to these tables. Someone who adds a unit
        // or staff column later must keep UnitBasicColumns or AdjustmentStaffColumns in line and
        // restore the order again.
        r.reorder(QStringLiteral("tb06_unit_basic_his"), UnitBasicColumns() + QStringList{QStringLiteral("his")});
        r.reorder(QStringLiteral("tb06_unit_basic_tmp"), UnitBasicColumns() + QStringList{QStringLiteral("email")});
        r.reorder(QStringLiteral("tb02_private_tmp"), AdjustmentStaffColumns());
    });
    // Ours: without these, merging the staff log looked each record up by a full scan (square time) and
    // every lookup through the account views scanned the staff tables once per join.
    step("ZKW_LOOKUP_INDEXES", "日志合并和职工账户查询索引", "2026.12.16", [](StepRun& r) {
        const char* const indexes[][2] = {
            {"ZLOperSerial_operid", "ZLOperSerial (operid)"},
            {"tb02_private_pri_account", "tb02_private (pri_account)"},
            {"tb01_private_basic_pri_account", "tb01_private_basic (pri_account)"},
            {"employee_pri_account", "employee (pri_account)"},
            {"employee_empid", "employee (empid)"},
            {"deptemp_empid", "deptemp (empid)"},
            {"CodeTab_flm_dm", "CodeTab (flm, dm)"},
        };
        // An index that is already present is accepted. Names and columns are joined into the
        // text, since SQL cannot bind them, and come from the table above.
        for (const auto& i : indexes)
            r.exec(QStringLiteral("create index if not exists %1 on %2").arg(QLatin1String(i[0]), QLatin1String(i[1])));
    });
    // Ours: the base adjustment's work tables are searched and joined by account, staff number and ID.
    step("ZKW_JSTZ_INDEXES", "基数调整工作表索引", "2026.12.17", [](StepRun& r) {
        // The combined index on zhlx and hj_state also serves a search by zhlx alone, because
        // SQLite can use the leading column of an index by itself.
        const char* const indexes[][2] = {
            {"tb02_private_tmp_pri_account", "tb02_private_tmp (pri_account)"},
            {"tb02_private_tmp_empid", "tb02_private_tmp (empid)"},
            {"tb02_private_tmp_id_card_num", "tb02_private_tmp (id_card_num)"},
            {"tb02_private_tmp_zhlx_hj_state", "tb02_private_tmp (zhlx, hj_state)"},
            {"tb02_private_RC_JSTZ_id_card_num", "tb02_private_RC_JSTZ (id_card_num)"},
        };
        for (const auto& i : indexes)
            r.exec(QStringLiteral("create index if not exists %1 on %2").arg(QLatin1String(i[0]), QLatin1String(i[1])));
    });
    // Ours: the account types, change types and form names the businesses look up were missing, so
    // their texts were stored where the codes belong; the families take the texts looked up, and the
    // stored texts become their codes.
    step("ZKW_CODE_TEXTS", "业务代码与代码表一致", "2026.12.18", [](StepRun& r) {
        // The families are completed first, because the conversion below can only find codes for
        // texts that CodeTab holds by then.
        r.replaceFamily(QStringLiteral("103"));
        r.replaceFamily(QStringLiteral("205"));
        r.setText(QStringLiteral("204"), QStringLiteral("1"), QStringLiteral("漏缴补缴"));
        // Adds just the codes that are missing. A code that is present keeps its text, including
        // those renamed by the steps of 2021; flm and dm are therefore bound twice, once as values
        // and once for the test.
        for (const char* key : {"104_2026", "202_2026"})
            for (const CodeRow& row : SeedFamily(QString::fromLatin1(key)))
                r.exec(QStringLiteral("insert into CodeTab (flm, dm, dmqz) select ?, ?, ? where not exists "
                                      "(select 1 from CodeTab where flm = ? and dm = ?)"),
                       {row.flm, row.dm, row.dmqz, row.flm, row.dm});
        // Replaces a stored text by the code that has this text in the family. The where clause
        // repeats the search, because without it the subquery would give null for unknown texts
        // and wipe them out; values that match no text, such as codes already stored, stay as they
        // are. Rows with an empty dm are left out, so no text turns into an empty code. If two
        // codes share a text, the smaller one is taken.
        const auto toCode = [&r](const char* table, const char* column, const char* flm) {
            r.exec(QStringLiteral("update %1 set %2 = (select min(c.dm) from CodeTab c where c.flm = '%3' and "
                                  "c.dm <> '' and c.dmqz = trim(%1.%2)) where trim(%2) in "
                                  "(select dmqz from CodeTab where flm = '%3' and dm <> '')")
                       .arg(QLatin1String(table), QLatin1String(column), QLatin1String(flm)));
        };
        toCode("RPT_BG", "ywlx", "205");
        // An entry stored as 单位补充账户设立 becomes 57, provided that CodeTab has this text under 57 and
        // under no smaller code of family 104.
        toCode("OperSerial", "opertype", "104");
    });
    // Ours: a business accepted on the day of a staff download must be told apart from the download by
    // the moment it was accepted ("yyyy-MM-dd HH:mm:ss"); rows merged from the centre's log have none.
    step("ZKW_ZL_MOMENT", "直联日志记录受理时刻", "2026.12.18", [](StepRun& r) {
        // The width of 19 is exactly the length of "yyyy-MM-dd HH:mm:ss". Rows that exist before
        // the step are not given a moment here.
        r.add(QStringLiteral("ZLOperSerial"), QStringLiteral("opertime"), QStringLiteral("varchar(19)"));
    });
    return s;
}

const QList<Step>& steps()
{
    // Built at the first call and kept for the life of the program. Building it late also means
    // that the lists at namespace level, such as kUnitBasicTables, are initialised before
    // buildSteps uses them, as long as nothing calls this during static initialisation.
    static const QList<Step> all = buildSteps();
    return all;
}

} // namespace

// Gives the markers in step order and skips the step that has none. Settings that steps write
// through ensureParam, such as JSTZ_TRACE_NO, are not included.
QStringList UpgradeMarkers()
{
    QStringList markers;
    for (const Step& st : steps()) {
        if (st.marker.isEmpty())
            continue;
        markers << st.marker;
        // newCore2018 writes this marker itself, ahead of its own, so the list of steps does not
        // contain it.
        if (st.marker == QLatin1String("NewCore----"))
            markers << QStringLiteral("MOD_ZHXX_VIEW_2018");
    }
    return markers;
}

namespace {

// SQLite's nocase: ASCII letters only.
QString nocaseKey(QString text)
{
    // Folds just A to Z, so that the set gives the same answer as the "collate nocase" queries:
    // "UPDATE_2.3" becomes "update_2.3", while Chinese characters in a marker stay unchanged.
    for (QChar& c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return text;
}

// The markers a database holds, read at once: an upgraded database then needs no query per step. Empty
// when they cannot be read; each step then asks on its own, as it always may.
QSet<QString> markersHeld(Connection& conn)
{
    QSet<QString> held;
    try {
        zkw::db::TextRows rows(conn, QStringLiteral("select ParamID from SysParam"));
        while (rows.next())
            held.insert(nocaseKey(rows.text(0)));
    } catch (const std::exception&) {
        // Rows read before the error are dropped as well, so the result is either the full set or
        // nothing.
        held.clear();
    }
    return held;
}

} // namespace

// Runs the outstanding steps one after another, each in a transaction of its own. When one fails,
// the finished steps before it stay committed and the later ones are not tried; the next call
// continues with the failed step. The query passed in is used for the steps' statements, so
// whatever it had open is closed.
void RunUpgradeSteps(Query& aqDo, const UpgradeOptions& options)
{
    Connection* conn = aqDo.connection();
    if (!conn || !conn->isOpen())
        throw zkw::db::Error(QStringLiteral("数据库未连接"));
    // Read once before the loop and not updated while steps run, which is why a marker that is not
    // in it is looked up again below.
    const QSet<QString> held = markersHeld(*conn);
    for (const Step& st : steps()) {
        // The step without a marker needs some name for the error message, and it gets the name of
        // the department it creates.
        const QString label = st.marker.isEmpty() ? QStringLiteral("无部门") : st.marker;
        try {
            // On an upgraded database nearly all steps end here without a query of their own.
            if (!st.marker.isEmpty() && held.contains(nocaseKey(st.marker)))
                continue;
            // A marker the first read did not see may come from an earlier step of this run.
            if (!st.marker.isEmpty() &&
                OpenSql(aqDo, QStringLiteral("select ParamID from SysParam where ParamID = ? collate nocase"), {st.marker}) > 0)
                continue;
            // Opened after the marker test, so skipped steps start no transaction. If the step
            // throws, this object is destroyed before the handler runs, and the uncommitted work
            // is rolled back, table changes included, since SQLite treats those as part of the
            // transaction.
            zkw::db::Transaction tx(*conn);
            StepRun run(aqDo, options, st.marker);
            st.run(run);
            // Written before the commit, so changes and marker are stored together or not at all.
            // A marker without its changes would hide the step for good, and changes without their
            // marker would make it run twice.
            if (!st.marker.isEmpty())
                run.insertParam(st.marker, st.name, st.date);
            tx.commit();
        } catch (const std::exception& e) {
            // Wraps the cause in one error type and names the step, so the caller can tell where
            // the upgrade stopped.
            throw zkw::db::Error(QStringLiteral("数据库升级步骤 %1 失败：%2").arg(label, QString::fromUtf8(e.what())));
        }
    }
}
