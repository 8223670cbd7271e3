// The local database's schema: the template, the upgrade chain over older databases, failures part-way
// through a step, and the column changes SQLite makes.

#include "CodeLists.h"
#include "RulesFixture.h"
#include "Schema.h"
#include "Upgrades.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using zkw::db::Connection;
using zkw::db::Query;
using zkwtest::column;
using zkwtest::columnsOf;

namespace {

// Lists the names of one kind of schema object, lower-cased and sorted, ready to compare with
// lowerSorted(). The filter drops SQLite's own objects, such as sqlite_sequence, which the
// hand-written lists do not name.
QStringList names(Connection& conn, const char* type)
{
    return column(conn, QStringLiteral("select lower(name) from sqlite_master where type = ? and name not like "
                                       "'sqlite%' order by 1"),
                  {QString::fromLatin1(type)});
}

// Puts a hand-written list into the same form as names() returns. The list is taken by value, so
// the constants below keep their spelling.
QStringList lowerSorted(QStringList list)
{
    // Lower-casing has to come before sorting: the underscore sorts after upper-case letters but
    // before lower-case ones, so sorting the mixed-case spelling would give another order than the
    // query does.
    for (QString& s : list)
        s = s.toLower();
    list.sort();
    return list;
}

// Every table and view the system's schema names, written out by hand.
const QStringList kTables = {
    "SysParam", "CodeTab", "tabcn", "OperSerial", "Dic_QingSuan", "Dic_JCWD", "Area_NeiWang", "CloudBackup",
    "tb06_unit_basic", "tb06_unit_basic_his", "tb06_unit_basic_tmp", "tb07_unit", "tb07_unit_his", "tb09_unit_detail0",
    "tb01_private_basic", "tb02_private", "tb03_pri_detail", "tb10_day_flow", "TB13_PRI_MODIFY", "TB20_ZKWJCD",
    "TB21_ZKWJCD_EXTRA", "employee", "department", "deptemp", "tb_anolog", "DepMonTJ", "RPT_BG", "RPT_FC", "RPT_ZY",
    "RPT_TQ", "RPT_JCBG", "RPT_JCBG_tmp", "RPT_BJ", "RPT_ZHBG", "tb22_rpt_bg", "ZLOperSerial", "ZLOperSerial_HJ",
    "ZLOperSerial_BJ", "ZLOperSerial_BJ_Detail", "ZLOperSerial_HJ_YQ", "ZLOperSerial_HJ_BG", "ZLOperSerial_HJ_BG_YQ",
    "ZLOperSerial_BJ_BG", "ZLOperSerial_BJ_Detail_BG", "ZLOperSerial_DWJCWDBG", "ZLOperSerial_DWZHXH",
    "ZLOperSerial_DWBCZHKH", "ZLOperSerial_DWXXXG", "ZLOperSerial_BLTZ", "WTKKCX_SHDCX", "HJBCX_WSYWCX",
    "tb02_private_tmp", "tb02_private_JSTZ", "tb02_private_RC_JSTZ", "EX_info", "EX_HBJZFZH",
};
// SQLite stores a view's text without resolving the columns it names, so a view can exist and
// still fail when read. The first test therefore selects from each of these besides comparing the
// names.
const QStringList kViews = {"v_zhxx_new", "v_zhmx1", "v_zhmx_ex1", "v_zhmx", "v_zhmx_ex", "v_zhxx", "v_zhmx_ex2"};

// Column orders that imports rely on (rows are inserted by position) and the final forms of the logs.
const struct {
    // Column names are read back for this table and joined with commas, so spelling, case and
    // order all have to match the text beside it.
    const char* table;
    // A comma-separated list without blanks. A column added by an upgrade step must be entered
    // here at the place where it ends up, which for tb06_unit_basic_his means before the closing
    // "his".
    const char* columns;
} kColumnOrders[] = {
    {"tb06_unit_basic", "unit_code,unit_name,Address,Telephone,post_code,Connector,unit_atr_code1,unit_atr_code2,"
                        "unit_atr_code3,unit_atr_code4,respon_code,branch_code,org_code,Credit_Code,principalname,"
                        "gb_legal_person_type,legal_person_type,companyProperty,mobile,frzjlx"},
    {"tb06_unit_basic_his", "unit_code,unit_name,Address,Telephone,post_code,Connector,unit_atr_code1,"
                            "unit_atr_code2,unit_atr_code3,unit_atr_code4,respon_code,branch_code,org_code,Credit_Code,"
                            "principalname,gb_legal_person_type,legal_person_type,companyProperty,mobile,frzjlx,his"},
    {"tb06_unit_basic_tmp", "unit_code,unit_name,Address,Telephone,post_code,Connector,unit_atr_code1,"
                            "unit_atr_code2,unit_atr_code3,unit_atr_code4,respon_code,branch_code,org_code,Credit_Code,"
                            "principalname,gb_legal_person_type,legal_person_type,companyProperty,mobile,frzjlx,email"},
    {"tb02_private_tmp", "zhlx,pri_account,pri_account1,name,id_card_num,unit_code,state,hj_state,empid,deptname,"
                         "month_pay,gz,jcjs,jcjs2,jcbl,jcbl2,deptid"},
    {"tb07_unit", "zhlx,unit_code,state,Total_worker_num,pay_worker_num,last_pay_month,premon_pay_amount,"
                  "premon_pay_num,open_date,Close_date,nj_card_num,nj_date,jcbl,start_payment_date,"
                  "person_payment_ratio,wt_flag,lastpaytime"},
    {"tb01_private_basic", "pri_account,id_card_num,birth_month,name,sex,salary,loan_state,unit_code,permanent_residence"},
    {"tb02_private", "zhlx,pri_account,pri_account1,name,unit_code,month_pay,surplus_liv,surplus_def,last_pay_month,"
                     "total_late_pay,total_draw,state,hj_state,open_date,close_code,close_date,permanent_residence,"
                     "company_payment_ratio,person_payment_ratio"},
    {"tb03_pri_detail", "zhlx,pri_account,pri_account1,pay_month,ctime,surplus_liv_hp,surplus_def_hp,extra_amount,"
                        "summary,extra_text,yydm"},
    {"tb10_day_flow", "zhlx,unit_code,jfje,dfje,happen_date,summary,abstract,balance,bgrs,credence_no,logtime,flow_order"},
    {"TB13_PRI_MODIFY", "zhlx,PRI_ACCOUNT,pay_month,happen_date,cur_surplus_def,cur_surplus_liv,interest,summary,"
                        "unit_code,month_pay,flow_order"},
    {"tb09_unit_detail0", "zhlx,unit_code,pay_amount,pay_date,ywlx,abstract"},
    {"ZLOperSerial", "operid,workdate,ywlx,pri_account,name,id_card_num,zhlx,salary,proportion,month_pay,out_unit_code,"
                     "out_unit_name,result,remark,TJDeadline,DXHTJReason,huji,opertime"},
    {"RPT_BG", "operid,workdate,zhlx,pri_account,name,id_card_num,yjce,ywlx,zy,Salary,Proportion,isZL,flag,TJDeadline,"
               "DXHTJReason"},
    {"RPT_FC", "operid,workdate,zhlx,pri_account,fcyy,TXTJDeadline,huijiaowangdian,mobile,lastpaymonth,fcny,employdate,"
               "retiredate,surplus,jcwd,sex,name,id_card_num"},
    {"ZLOperSerial_HJ_BG", "operid,voucher_num,workdate,workdatetime,zhlx,hjyf,hjje,hjrs,result,remark,zfflag,"
                           "Encryption,account,bankname,accountname,qs_account,mobile,orgacode,source_type"},
    {"ZLOperSerial_BJ_Detail_BG", "operid,voucher_num,pri_account,bjyy,datefrom1,dateto1,jcbl1,ybje1,bjhj1,datefrom2,"
                                  "dateto2,jcbl2,ybje2,bjhj2,bjhe,remark,name"},
    {"v_zhxx_new", "zhlx,pri_account,name,id_card_num,deptid,empid,alias,birth_month_cn,salary,month_pay,surplus_liv,"
                   "surplus_def,ljje,last_pay_month_cn,total_late_pay,total_draw,hj_state,open_date_cn,sex,"
                   "permanent_residence,last_pay_month"},
    {"v_zhmx1", "zhlx_cn,yydm,zhlx,pri_account,baseAccount,empid,deptname,deptid,name,alias,id_card_num,sex,"
                "pay_month_cn,ctime_cn,ctime,pay_month,surplus_liv_hp,summary,summary_cn,birth_month_cn,loan_state"},
};

// Gives each test an empty directory, one connection and one query for the upgrade chain. A test
// opens a new file, fills it from the template or from the stage2005.sql script, runs upgrade(),
// and then reads the schema and the rows back through conn.
class SchemaTest : public ::testing::Test {
protected:
    zkwtest::TempDir dir;
    Connection conn;
    // Holds a pointer to conn, so it must stay declared after it: members are built in this order
    // and destroyed in reverse, which lets the query go before its connection.
    Query aqDo{&conn, QStringLiteral("aqDo")};

    // Tests that loop over several databases pass a different name for each pass and close conn
    // first. Reusing a name would find the tables and rows of the pass before.
    void openNew(const QString& name = QStringLiteral("Zkw.mdb")) { conn.open(dir.file(name)); }
    // Starts from the older database under the default file name. Loops that need a file for each
    // pass call openNew() and runScript() themselves.
    void fromScript(const QString& script)
    {
        openNew();
        zkwtest::runScript(conn, script);
    }
    // With no argument the whole chain runs undisturbed. The failure test passes options whose
    // hook throws at a chosen statement.
    void upgrade(const UpgradeOptions& options = {}) { RunUpgradeSteps(aqDo, options); }
    // Reads a settings value with a stored null shown as "<null>", which keeps it apart from an
    // empty string. The settings test needs that difference: MBR_3_FLAG is expected to be null,
    // DATATIME to be empty.
    QString param(const QString& id)
    {
        return conn.scalar(QStringLiteral("select ifnull(ValueChar, '<null>') from SysParam where ParamID = ?"), {id})
            .toString();
    }
};

TEST_F(SchemaTest, TemplateThenUpgradesGiveEveryTableAndViewAndASecondRunChangesNothing)
{
    openNew();
    CreateTemplateTables(conn);
    // The template alone accounts for 25 tables while kTables names 56, so the comparison after
    // the upgrade also shows that the chain created the others.
    EXPECT_EQ(names(conn, "table").size(), 25);
    upgrade();

    EXPECT_EQ(names(conn, "table"), lowerSorted(kTables));
    EXPECT_EQ(names(conn, "view"), lowerSorted(kViews));
    for (const auto& c : kColumnOrders)
        EXPECT_EQ(columnsOf(conn, QString::fromLatin1(c.table)).join(u','), QString::fromLatin1(c.columns)) << c.table;
    // The count must be exactly one: zero means a step ran without leaving its marker, two means
    // that it was recorded twice.
    for (const QString& marker : UpgradeMarkers())
        EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from SysParam where ParamID = ?"), {marker}).toInt(), 1)
            << marker.toStdString();
    // Every view can be read.
    for (const QString& v : kViews)
        EXPECT_NO_THROW(conn.scalar(QStringLiteral("select count(*) from ") + v)) << v.toStdString();

    // Schema and rows are both recorded, because a repeated step could leave the tables alone and
    // still insert code rows again or reset a setting.
    const QStringList schema = zkwtest::schemaDump(conn);
    const QStringList data = zkwtest::dataDump(conn);
    upgrade();
    EXPECT_EQ(zkwtest::schemaDump(conn), schema);
    EXPECT_EQ(zkwtest::dataDump(conn), data);
}

TEST_F(SchemaTest, MarkersAreMatchedWithoutRegardToCase)
{
    openNew();
    CreateTemplateTables(conn);
    upgrade();
    // Changes the spelling of the markers as well, for example NewCore---- to newcore----. A step
    // that compared its marker exactly would take itself for not yet run. The dumps are taken
    // after this statement, so the new spelling itself is no difference.
    conn.exec(QStringLiteral("update SysParam set ParamID = lower(ParamID)"));
    const QStringList schema = zkwtest::schemaDump(conn);
    const QStringList data = zkwtest::dataDump(conn);
    upgrade();
    EXPECT_EQ(zkwtest::schemaDump(conn), schema);
    EXPECT_EQ(zkwtest::dataDump(conn), data);
}

// Covers two ways a unit row can end up in the wrong columns: the rebuild of an old history table,
// and the copies made by position into the history and work tables.
TEST_F(SchemaTest, HistoryAndWorkCopiesOfTheUnitRowLandFieldByField)
{
    fromScript(QStringLiteral("stage2005.sql"));
    // A history row of the old layout: its values follow their columns through the rebuild.
    conn.exec(QStringLiteral("insert into tb06_unit_basic_his values ('001200000205', '旧名称', '旧地址', '0000-1', "
                             "'000100', '赵六', '1', '10', '40', '1', '0001', '0001', '012345678', '2005-08-01 09:00:00')"));
    // The old row has 14 values with the time stamp last. Afterwards "his" is column 21, behind
    // seven new columns, so a rebuild that copied by position would put the time stamp into
    // Credit_Code.
    upgrade();
    // Joining with || gives null as soon as one part is null, so the new and still empty frzjlx
    // needs ifnull to let the other values show.
    EXPECT_EQ(column(conn, QStringLiteral("select unit_name || '|' || Connector || '|' || his || '|' || "
                                          "ifnull(frzjlx, 'null') from tb06_unit_basic_his")),
              QStringList{QStringLiteral("旧名称|赵六|2005-08-01 09:00:00|null")});

    // Every column of the unit row different, then copied by position as the unit import and the base
    // adjustment do.
    const QStringList cols = UnitBasicColumns();
    // Builds one update that sets each column to a text carrying its own index: 值0 in the first,
    // 值1 in the second and so on. With distinct values, two swapped columns cannot go unnoticed.
    QStringList sets;
    zkw::db::Params values;
    for (int i = 0; i < cols.size(); ++i) {
        sets << cols[i] + QStringLiteral(" = ?");
        values.positional << QStringLiteral("值%1").arg(i);
    }
    // The column names are joined into the text because a statement cannot bind them; the values
    // are bound in the same order. Without a where clause the update reaches every unit row.
    conn.exec(QStringLiteral("update tb06_unit_basic set ") + sets.join(QStringLiteral(", ")), values);
    // "select *" delivers the unit columns in table order and the constant follows them. This
    // works only while the target has the same columns in the same order plus one at the end:
    // "his" here, "email" in the next statement.
    conn.exec(QStringLiteral("insert into tb06_unit_basic_his select *, '2024-05-01 10:00:00' from tb06_unit_basic"));
    conn.exec(QStringLiteral("insert into tb06_unit_basic_tmp select *, 'a@b.cn' from tb06_unit_basic"));
    for (int i = 0; i < cols.size(); ++i) {
        SCOPED_TRACE(cols[i].toStdString());
        // The 2005 row moved by the rebuild is still in the history table, so the condition on
        // "his" picks the copy made just now.
        EXPECT_EQ(conn.scalar(QStringLiteral("select %1 from tb06_unit_basic_his where his like '2024%'").arg(cols[i])).toString(),
                  QStringLiteral("值%1").arg(i));
        EXPECT_EQ(conn.scalar(QStringLiteral("select %1 from tb06_unit_basic_tmp").arg(cols[i])).toString(),
                  QStringLiteral("值%1").arg(i));
    }
    EXPECT_EQ(conn.scalar(QStringLiteral("select email from tb06_unit_basic_tmp")).toString(), QStringLiteral("a@b.cn"));
    // The work table for the staff adjustment must match the column list the code publishes for
    // it, in order as well as in names.
    EXPECT_EQ(columnsOf(conn, QStringLiteral("tb02_private_tmp")), AdjustmentStaffColumns());
}

// Pins the data the chain leaves in a new database: settings, the number of rows in each code
// family, and single texts that steps of the chain could leave in an older wording.
TEST_F(SchemaTest, SettingsRowsAndFamiliesAfterTheChain)
{
    openNew();
    CreateTemplateTables(conn);
    upgrade();
    const struct {
        const char* id;
        // Compared with what param() returns, so "<null>" stands for a stored null and "" for an
        // empty string.
        const char* value;
    } params[] = {{"hbj_account", "-1"},       {"DATATIME", ""},          {"9201TIME_SEC", ""},
                  {"MBR_3_FLAG", "<null>"},    {"JSTZ_TRACE_NO", ""},     {"UpdateError", "2009.03.02"},
                  {"NewCore----", "2018.03.29"}, {"MOD_ZHXX_VIEW_2018", "2018.9.17"}};
    for (const auto& p : params)
        EXPECT_EQ(param(QString::fromLatin1(p.id)), QString::fromUtf8(p.value)) << p.id;

    const struct {
        const char* flm;
        // The exact number of rows of the family. A step that inserts a code twice, or one that is
        // skipped, changes it even when the texts checked below are right.
        int rows;
    } families[] = {{"002", 34}, {"003", 13}, {"004", 16}, {"105", 7}, {"109", 8}, {"110", 7}, {"200", 8}, {"201", 10},
                    {"202", 74}, {"203", 9},  {"204", 6},  {"210", 7}, {"211", 4}, {"212", 4}, {"213", 5}, {"214", 7},
                    {"215", 4},  {"216", 23}, {"909", 7},  {"910", 3}, {"911", 31}, {"912", 9}, {"913", 7}};
    for (const auto& f : families)
        EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from CodeTab where flm = ?"), {QString::fromLatin1(f.flm)}).toInt(),
                  f.rows)
            << f.flm;
    // Looks up one text by family and code. Both are compared as text, so codes such as "03A05"
    // and "06xx" work like the numeric ones.
    auto text = [&](const char* flm, const char* dm) {
        return conn.scalar(QStringLiteral("select dmqz from CodeTab where flm = ? and dm = ?"),
                           {QString::fromLatin1(flm), QString::fromLatin1(dm)})
            .toString();
    };
    EXPECT_EQ(text("100", "20"), QStringLiteral("户口迁出本市"));
    EXPECT_EQ(text("104", "41"), QStringLiteral("个人账户设立"));
    EXPECT_EQ(text("104", "57"), QStringLiteral("单位补充账户设立"));
    EXPECT_EQ(text("202", "03A05"), QStringLiteral("职工账户设立"));
    EXPECT_EQ(text("912", "A05"), QStringLiteral("账户设立"));
    EXPECT_EQ(text("204", "4"), QStringLiteral("调整基数补缴"));
    EXPECT_EQ(text("202", "F01"), QStringLiteral("单位汇缴"));
    EXPECT_EQ(text("213", "06xx"), QStringLiteral("迁出"));
    // The texts checked above write 账. No table title may still contain the variant character 帐.
    EXPECT_EQ(column(conn, QStringLiteral("select tabname_cn from tabcn where tabname_cn like '%帐%'")), QStringList());
    // Counting to exactly one also catches a second "000" row, which a step that inserts without
    // looking first would leave.
    EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from department where deptid = '000' and deptname = '无部门'")).toInt(), 1);
}

// Every text the businesses look a code up by is an item of its family in the database the program
// creates, under the code that the readers of those rows compare with.
TEST_F(SchemaTest, TheProgramsDatabaseHoldsEveryTextLookedUpUnderTheCodesCompared)
{
    openNew();
    CreateTemplateTables(conn);
    upgrade();
    zkw::db::Query q(&conn, QStringLiteral("aqTemp"));
    // Fills the CodeList variables from the rows just created. The checks below read those lists,
    // so this call has to come first.
    LoadCodeListsFrom(q);
    // Maps a family number to the list loaded for it. A family that gains its first looked-up text
    // must be added here, or the assertion below stops the test.
    const QHash<QString, const QStringList*> lists = {
        {QStringLiteral("103"), &CodeList103}, {QStringLiteral("104"), &CodeList104},
        {QStringLiteral("204"), &CodeList204}, {QStringLiteral("205"), &CodeList205}};
    for (const auto& [flm, text] : LookedUpCodeTexts()) {
        // This has to be an assertion that ends the test: for an unknown family lists.value()
        // returns a null pointer, which the next line would dereference.
        ASSERT_TRUE(lists.contains(flm)) << flm.toStdString();
        // An empty code is how a text without an item shows itself, so the lookup must return
        // something for each pair.
        EXPECT_FALSE(CodeOfText(*lists.value(flm), text).isEmpty()) << flm.toStdString() << " " << text.toStdString();
    }
    // Here the exact code matters, not just that one is found, because other code compares stored
    // rows with these values. Sealing, for example, must come back as "6" and unsealing as "3".
    const struct {
        const QStringList* list;
        const QString& text;
        const char* code;
    } compared[] = {{&CodeList103, kFundBasicText, "10"},        {&CodeList205, kChangeSealingText, "6"},
                    {&CodeList205, kChangeUnsealingText, "3"},   {&CodeList205, kChangeTransferInText, "2"},
                    {&CodeList205, kChangeTransferOutText, "5"}, {&CodeList204, kLateSupplementaryText, "1"}};
    for (const auto& c : compared)
        EXPECT_EQ(CodeOfText(*c.list, c.text), QString::fromLatin1(c.code)) << c.text.toStdString();
    EXPECT_EQ(TextOfCode(CodeList103, QStringLiteral("20")), QStringLiteral("补充公积金"));
    // Code "1" is expected at index 1, not 0, so position and code agree at this place in the
    // list.
    EXPECT_EQ(IndexOfCode(CodeList205, QStringLiteral("1")), 1);
    // The posting kinds the centre's staff and unit files carry have their texts.
    for (const char* code : {"F01", "F02", "F03", "F04", "F05", "F06", "F07", "F09", "F55", "F56", "F57"})
        EXPECT_GE(IndexOfCode(CodeList202, QString::fromLatin1(code)), 0) << code;
}

// A database in use before the families held these texts: its texts stored as codes become the codes,
// in one step, and the rows that held codes already keep them.
TEST_F(SchemaTest, StoredTextsOfChangeTypesAndFormsBecomeTheirCodes)
{
    openNew();
    CreateTemplateTables(conn);
    upgrade();
    // Without its marker the step counts as not yet done and the next upgrade() runs it again.
    conn.exec(QStringLiteral("delete from SysParam where ParamID = 'ZKW_CODE_TEXTS'"));
    // Removes what the step is expected to supply: families 103 and 205 as a whole, the entries of
    // 104 from code 58 on, and the F codes of family 202.
    conn.exec(QStringLiteral("delete from CodeTab where flm in ('103', '205') or (flm = '104' and dm >= '58') or "
                             "(flm = '202' and dm like 'F%')"));
    conn.exec(QStringLiteral("insert into CodeTab (flm, dm, dmqz) values ('103', '', '账户类型'), ('103', '10', "
                             "'住房公积金'), ('103', '20', '补充住房公积金'), ('205', '', '变更类型代码'), ('205', '1', "
                             "'账户设立'), ('205', '2', '封存'), ('205', '3', '启封'), ('205', '4', '转出'), "
                             "('205', '5', '销户'), ('205', '6', '提取'), ('205', '7', '证件修改')"));
    // The earlier wording of this item. The step must replace the text and keep the code, giving
    // 漏缴补缴 under "1" again.
    conn.exec(QStringLiteral("update CodeTab set dmqz = '漏缴' where flm = '204' and dm = '1'"));
    // Pairs of row id and stored change type. Rows 1 and 5 already hold codes, row 7 has a leading
    // blank that must not prevent the match, and row 8 holds a text of no known type, which must
    // stay as it is.
    const char* const bg[][2] = {{"1", "1"},        {"2", "职工封存"}, {"3", "职工转出"}, {"4", "职工销户"},
                                 {"5", "3"},        {"6", "职工转入"}, {"7", " 职工启封"}, {"8", "其他"}};
    for (const auto& r : bg)
        conn.exec(QStringLiteral("insert into RPT_BG (operid, ywlx) values (?, ?)"),
                  {QString::fromLatin1(r[0]), QString::fromUtf8(r[1])});
    // Row 1 already holds a code. The texts of rows 2 to 6 must become 58 to 62 in this order, the
    // very codes taken out of family 104 above, so the step has to know them without finding them
    // in the table.
    const char* const log[][2] = {{"1", "45"},       {"2", "转移通知书"}, {"3", "停薪停缴、集中封存"},
                                  {"4", "提取申请书、提取证明"}, {"5", "个人公积金信息修改申请表"}, {"6", "单位缴存支行变更登记表"}};
    for (const auto& r : log)
        conn.exec(QStringLiteral("insert into OperSerial (operid, opertype) values (?, ?)"),
                  {QString::fromLatin1(r[0]), QString::fromUtf8(r[1])});

    upgrade();
    EXPECT_EQ(column(conn, QStringLiteral("select operid || ':' || ywlx from RPT_BG order by operid")),
              (QStringList{"1:1", "2:6", "3:5", "4:4", "5:3", "6:2", "7:3", "8:其他"}));
    // Reads just the six rows inserted here, so other entries in the log cannot disturb the
    // comparison.
    EXPECT_EQ(column(conn, QStringLiteral("select operid || ':' || opertype from OperSerial where operid in "
                                          "('1', '2', '3', '4', '5', '6') order by operid")),
              (QStringList{"1:45", "2:58", "3:59", "4:60", "5:61", "6:62"}));
    // The title row has an empty code, so joined it shows its text alone. Ordering by rowid also
    // checks that the title was inserted before the items.
    EXPECT_EQ(column(conn, QStringLiteral("select dm || dmqz from CodeTab where flm = '103' order by rowid")),
              (QStringList{"账户类型", "10基本公积金", "20补充公积金"}));
    EXPECT_EQ(conn.scalar(QStringLiteral("select dmqz from CodeTab where flm = '204' and dm = '1'")).toString(),
              QStringLiteral("漏缴补缴"));
    EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from CodeTab where flm = '202' and dm = 'F01'")).toInt(), 1);
}

// Runs the chain over a database that already has rows and some markers, and checks that it
// reaches the same tables and views as a new one without losing or altering what was stored.
TEST_F(SchemaTest, OlderDatabaseIsBroughtToTheCurrentSchemaWithItsRowsKept)
{
    fromScript(QStringLiteral("stage2005.sql"));
    upgrade();

    EXPECT_EQ(names(conn, "table"), lowerSorted(kTables));
    EXPECT_EQ(names(conn, "view"), lowerSorted(kViews));
    // Rows kept, new columns empty.
    EXPECT_EQ(column(conn, QStringLiteral("select name || '/' || ifnull(isZL, 'null') || '/' || yjce from RPT_BG")),
              QStringList{QStringLiteral("张三/null/300")});
    EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from tb02_private")).toInt(), 2);
    EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from OperSerial")).toInt(), 1);
    EXPECT_EQ(conn.scalar(QStringLiteral("select unit_name from tb06_unit_basic")).toString(), QStringLiteral("岷安测试单位"));
    // Text holding digits stays text.
    EXPECT_EQ(conn.scalar(QStringLiteral("select empid from employee")).toString(), QStringLiteral("0012"));
    // The markers present were honoured: the empty staff number of deptemp was not deleted again.
    EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from deptemp where empid = ''")).toInt(), 1);
    EXPECT_EQ(param(QStringLiteral("EMPID20")), QStringLiteral("2005.7.1"));

    // The views over the kept rows: an account without a staff number is still listed.
    EXPECT_EQ(column(conn, QStringLiteral("select pri_account || '|' || empid || '|' || deptid || '|' || alias || '|' || "
                                          "birth_month_cn || '|' || ljje || '|' || open_date_cn from v_zhxx_new order by 1")),
              (QStringList{QStringLiteral("001200000105|0012|001||1980-01|3000.75|1999-01-01"),
                           QStringLiteral("001200000106||||1982-02|300|2000-03-01")}));
    // The centre's posting code and the older grouped one both have their text; a transaction whose
    // summary has no family-202 text is left out.
    conn.exec(QStringLiteral("insert into tb03_pri_detail (zhlx, pri_account, pri_account1, pay_month, ctime, summary) "
                             "values ('10', '001200000105', '001200000105', '200504', '20050415', 'Z99')"));
    // Three transactions are stored by now but two lines are expected. F01 and 01F01 both lead to
    // the text 单位汇缴, and Z99 drops out.
    EXPECT_EQ(column(conn, QStringLiteral("select summary || '|' || summary_cn || '|' || zhlx_cn || '|' || deptname from "
                                          "v_zhmx1 order by ctime")),
              (QStringList{QStringLiteral("F01|单位汇缴|基本公积金|财务部"), QStringLiteral("01F01|单位汇缴|基本公积金|财务部")}));
    EXPECT_EQ(column(conn, QStringLiteral("select sex_cn from v_zhmx_ex1")), (QStringList{QStringLiteral("男"), QStringLiteral("男")}));
}

// Uses two files for each case. The first is stopped at the step's first statement and so records
// the state before it. The second is stopped further in and must show the same state, which proves
// that the statements already executed were undone. The second file is then upgraded without
// interference.
TEST_F(SchemaTest, FailurePartWayThroughAStepLeavesTheDatabaseAsBeforeItAndTheNextOpeningCompletesIt)
{
    struct Case {
        // The marker under which the step is recorded in SysParam, also passed to the hook to tell
        // which step is running.
        const char* marker;
        // Position of the statement inside the step, counted from 1; the hook throws before it is
        // executed. The file names are built from this number, so it must differ between the
        // cases.
        int statement;
    };
    for (const Case c : {Case{"NewCore----", 12}, Case{"CHG0830", 9}, Case{"CRE_DIC_QINGSUAN", 3}, Case{"UPDATE_2.3", 6}}) {
        SCOPED_TRACE(c.marker);
        const QString marker = QString::fromLatin1(c.marker);
        // Returns options whose hook lets all other steps and statements pass. Marker and number
        // are captured by value because the hook is called after this lambda has returned.
        auto failAt = [marker](int statement) {
            UpgradeOptions o;
            o.beforeStatement = [marker, statement](const QString& m, int n) {
                if (m == marker && n == statement)
                    throw std::runtime_error("injected");
            };
            return o;
        };
        // The state just before the step: stopped at its first statement.
        conn.close();
        const QString before = QStringLiteral("before_%1.db").arg(c.statement);
        openNew(before);
        zkwtest::runScript(conn, QStringLiteral("stage2005.sql"));
        // The steps ahead of the chosen one have completed and stay, so what is left is the
        // database exactly as that step finds it. The injected runtime_error arrives as a database
        // error.
        EXPECT_THROW(upgrade(failAt(1)), zkw::db::Error);
        const QStringList schemaBefore = zkwtest::schemaDump(conn), dataBefore = zkwtest::dataDump(conn);

        conn.close();
        const QString midway = QStringLiteral("midway_%1.db").arg(c.statement);
        openNew(midway);
        zkwtest::runScript(conn, QStringLiteral("stage2005.sql"));
        // Written out instead of using EXPECT_THROW because the message is checked too: it must
        // name the step that failed.
        try {
            upgrade(failAt(c.statement));
            ADD_FAILURE() << "the step did not fail";
        } catch (const zkw::db::Error& e) {
            EXPECT_TRUE(e.message().contains(marker)) << e.message().toStdString();
        }
        // The dumps come from two different files. They can only be equal if the earlier steps
        // write the same rows on each run.
        EXPECT_EQ(zkwtest::schemaDump(conn), schemaBefore);
        EXPECT_EQ(zkwtest::dataDump(conn), dataBefore);
        // A transaction left open here would swallow the next run and any later work on this
        // connection.
        EXPECT_EQ(conn.transactionDepth(), 0);

        // Goes on with the same connection and no hook. Completed steps are recognised by their
        // markers, and the failed one starts again from its first statement.
        upgrade();
        EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from SysParam where ParamID = ?"), {marker}).toInt(), 1);
        EXPECT_EQ(names(conn, "table"), lowerSorted(kTables));
    }
}

TEST_F(SchemaTest, LargeStaffTransactionTableIsMovedAsideOnlyAbove150000Rows)
{
    // The two values on either side of the limit: exactly 150000 rows stay in place, one row more
    // moves the table aside.
    for (const int rows : {150000, 150001}) {
        SCOPED_TRACE(rows);
        conn.close();
        openNew(QStringLiteral("big_%1.db").arg(rows));
        zkwtest::runScript(conn, QStringLiteral("stage2005.sql"));
        // The script brings transactions of its own; they would push the first case over the
        // limit.
        conn.exec(QStringLiteral("delete from tb03_pri_detail"));
        // The recursive query counts from 1 and stops adding at the bound value, which gives
        // exactly that many rows. Each number becomes a 12-digit account, so 1 turns into
        // 000000000001.
        conn.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                                 "insert into tb03_pri_detail (zhlx, pri_account, summary) select '10', "
                                 "printf('%012d', i), 'F01' from n"),
                  {rows});
        upgrade();
        const bool moved = rows > 150000;
        EXPECT_EQ(conn.tableExists(QStringLiteral("tb03_pri_detail_bak")), moved);
        // After a move the table exists again but is empty, and the backup checked below holds the
        // full number, so no row is lost or kept twice.
        EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from tb03_pri_detail")).toInt(), moved ? 0 : rows);
        if (moved) {
            EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from tb03_pri_detail_bak")).toInt(), rows);
        }
    }
}

// The repair looks at the value stored under account12. "1", also with blanks around it, resets
// MSG_VER to "00"; a date leaves it at "99". In both cases the repair is recorded under
// UpdateError, so it does not run a second time.
TEST_F(SchemaTest, MarkerRepairRunsOnceAndResetsOnlyWhenAccount12IsOne)
{
    const struct {
        const char* account12;
        const char* msgVer; // after the repair
    } cases[] = {{"1", "00"}, {" 1 ", "00"}, {"2008.10.22", "99"}};
    // Numbers the files repair_1.db, repair_2.db and so on, because the account12 values are not
    // suited as file names.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account12);
        conn.close();
        openNew(QStringLiteral("repair_%1.db").arg(++n));
        zkwtest::runScript(conn, QStringLiteral("stage2005.sql"));
        conn.exec(QStringLiteral("insert into SysParam (ParamID, ParamName, ValueChar) values ('account12', 'x', ?)"),
                  {QString::fromLatin1(c.account12)});
        // A value different from "00", so that a reset can be told from a setting left alone.
        conn.exec(QStringLiteral("insert into SysParam (ParamID, ParamName, ValueChar) values ('MSG_VER', 'x', '99')"));
        upgrade();
        EXPECT_EQ(param(QStringLiteral("MSG_VER")), QString::fromLatin1(c.msgVer));
        EXPECT_EQ(param(QStringLiteral("UpdateError")), QStringLiteral("2009.03.02"));
        // account12 was already marked, so its change was not made again: the account column stays as it was.
        EXPECT_EQ(column(conn, QStringLiteral("select type from pragma_table_info('tb_anolog') where name = 'anolog_account'")),
                  QStringList{QStringLiteral("char(5)")});
        // Once the repair is marked, a later "1" changes nothing.
        conn.exec(QStringLiteral("update SysParam set ValueChar = '1' where ParamID = 'account12'"));
        // The condition for the repair is met again, and "77" would become "00" if it still ran.
        // That it stays shows that the UpdateError marker decides before account12 is looked at.
        conn.exec(QStringLiteral("update SysParam set ValueChar = '77' where ParamID = 'MSG_VER'"));
        upgrade();
        EXPECT_EQ(param(QStringLiteral("MSG_VER")), QStringLiteral("77"));
    }
}

// One existing column decides about three: if RPT_FC already has "sex", the later step adds
// neither "name" nor "id_card_num"; if it does not, all three are added.
TEST_F(SchemaTest, SealingColumnsOf2018AreAddedOnlyWithoutASexColumn)
{
    // Databases on which the 2017 step ran without, or with, the column "sex".
    for (const bool hasSex : {false, true}) {
        SCOPED_TRACE(hasSex);
        conn.close();
        openNew(hasSex ? QStringLiteral("sex.db") : QStringLiteral("nosex.db"));
        zkwtest::runScript(conn, QStringLiteral("stage2005.sql"));
        // Marks the 2017 step as done so that the chain skips it. The columns it would have made
        // are added by hand below, which allows both variants to be set up.
        conn.exec(QStringLiteral("insert into SysParam (ParamID, ParamName, ValueChar) values ('add_ZL_FCInfo_2017', 'x', '')"));
        for (const char* col : {"mobile", "lastpaymonth", "fcny", "employdate", "retiredate", "surplus", "jcwd"})
            conn.exec(QStringLiteral("alter table RPT_FC add column %1 text").arg(QString::fromLatin1(col)));
        if (hasSex)
            conn.exec(QStringLiteral("alter table RPT_FC add column sex varchar(1)"));
        upgrade();
        const QStringList cols = columnsOf(conn, QStringLiteral("RPT_FC"));
        // Exactly one in both variants: added by the step in the first, already there and not
        // repeated in the second.
        EXPECT_EQ(cols.count(QStringLiteral("sex")), 1);
        EXPECT_EQ(cols.contains(QStringLiteral("name")), !hasSex);
        EXPECT_EQ(cols.contains(QStringLiteral("id_card_num")), !hasSex);
    }
}

// AlterColumn returns true when it rebuilt the table and false when the new type has the same
// affinity as the old one and the table can stay as it is.
TEST_F(SchemaTest, ColumnTypeChangesRebuildOnlyWhenTheAffinityChanges)
{
    openNew();
    // The index, the view and the row are there to be lost: a rebuild replaces the table, so
    // whatever hangs on it has to be restored.
    conn.execScript(QStringLiteral("create table t (a varchar(8), b numeric not null, c text);"
                                   "create unique index t_a on t (a);"
                                   "insert into t values ('0012', 12.5, 'x');"
                                   "create view v_t as select a, b from t;"));
    // The table is called t. The capital T shows that names are matched without regard to case,
    // and a longer varchar is still Text.
    EXPECT_FALSE(AlterColumn(conn, QStringLiteral("T"), QStringLiteral("a"), QStringLiteral("varchar(20)")));
    EXPECT_FALSE(AlterColumn(conn, QStringLiteral("t"), QStringLiteral("c"), QStringLiteral("memo")));
    EXPECT_TRUE(AlterColumn(conn, QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("varchar(18)")));

    EXPECT_EQ(columnsOf(conn, QStringLiteral("t")), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(column(conn, QStringLiteral("select type from pragma_table_info('t') where name = 'b'")),
              QStringList{QStringLiteral("varchar(18)")});
    // Read through the view, so this also shows that the view works on the rebuilt table. The
    // number 12.5 has become text, and "0012" kept its zeros.
    EXPECT_EQ(column(conn, QStringLiteral("select a || '|' || b || '|' || typeof(b) from v_t")),
              QStringList{QStringLiteral("0012|12.5|text")});
    EXPECT_EQ(column(conn, QStringLiteral("select name from sqlite_master where type = 'index'")), QStringList{"t_a"});
    // Shows that the index is still unique and not merely present under its name: "0012" is
    // already in the table. Column b is given a value so that its absence cannot be the cause of
    // the refusal.
    EXPECT_THROW(conn.exec(QStringLiteral("insert into t (a, b) values ('0012', 1)")), zkw::db::Error);
    // An unknown column must raise an error and not return false, which would read as "nothing to
    // change".
    EXPECT_THROW(AlterColumn(conn, QStringLiteral("t"), QStringLiteral("nope"), QStringLiteral("text")), zkw::db::Error);

    const struct {
        const char* declared;
        // The mapping is the program's own. By SQLite's naming rules memo, DateTime and time would
        // be numeric, while here they count as Text.
        TypeAffinity affinity;
    } types[] = {{"varchar(20)", TypeAffinity::Text}, {"CHAR(9)", TypeAffinity::Text},  {"memo", TypeAffinity::Text},
                 {"DateTime", TypeAffinity::Text},    {"time", TypeAffinity::Text},     {"int", TypeAffinity::Integer},
                 {"real", TypeAffinity::Real},        {"money", TypeAffinity::Numeric}, {"decimal(13,2)", TypeAffinity::Numeric}};
    for (const auto& t : types)
        EXPECT_EQ(AffinityOf(QString::fromLatin1(t.declared)), t.affinity) << t.declared;
}

// The second insert differs in the bank name, so its refusal shows that the account alone has to
// be unique.
TEST_F(SchemaTest, PayerAccountsAreUniqueByAccount)
{
    fromScript(QStringLiteral("stage2005.sql"));
    upgrade();
    conn.exec(QStringLiteral("insert into EX_HBJZFZH (account, bankname) values ('6222000011112222', 'a')"));
    EXPECT_THROW(conn.exec(QStringLiteral("insert into EX_HBJZFZH (account, bankname) values ('6222000011112222', 'b')")),
                 zkw::db::Error);
}

} // namespace

namespace {

// The steps SQLite plans for a statement, one line each.
QStringList planOf(Connection& conn, const QString& sql)
{
    Query q(&conn);
    // Binds two values whatever the statement, so a statement given to this function must have
    // exactly two placeholders.
    q.open(QStringLiteral("explain query plan ") + sql, {QStringLiteral("1"), QStringLiteral("2")});
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.fieldByName(QStringLiteral("detail")).asString();
    return out;
}

TEST_F(SchemaTest, StaffLogMergeAndAccountLookupsSearchByIndexNotByScan)
{
    openNew();
    CreateTemplateTables(conn);
    upgrade();
    const struct {
        const char* what;
        // Two of the statements need just one value; "? is not null" takes up the second that
        // planOf() binds without affecting the search.
        const char* sql;
    } lookups[] = {
        {"log merge", "select count(*) from ZLOperSerial where operid = ? and id_card_num = ? collate nocase"},
        {"account lookup", "select pri_account, name, id_card_num, salary, permanent_residence from v_zhxx_new "
                           "where zhlx = '10' and hj_state = '010' and pri_account = ? and ? is not null"},
        {"old account view", "select * from v_zhxx where pri_account = ? and ? is not null"},
    };
    for (const auto& l : lookups) {
        const QStringList plan = planOf(conn, QString::fromLatin1(l.sql));
        // An empty plan would let the loop below pass without having checked anything.
        ASSERT_FALSE(plan.isEmpty()) << l.what;
        for (const QString& step : plan) {
            // In SQLite's plan a line starting with SCAN walks a whole table or index, while
            // SEARCH goes straight to the matching rows. Views add a line for each table they
            // join, so every line is checked.
            EXPECT_FALSE(step.startsWith(QLatin1String("SCAN"))) << l.what << ": " << plan.join(u'|').toStdString();
            // An automatic index is built for the one query and thrown away. Its line reads as a
            // search, yet building it reads the whole table, so it has to be ruled out separately.
            EXPECT_FALSE(step.contains(QLatin1String("AUTOMATIC"))) << l.what << ": " << plan.join(u'|').toStdString();
        }
    }
}

} // namespace
