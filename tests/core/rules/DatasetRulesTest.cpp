// The rules of the data module's queries: the calculated texts of the list screens, and the row rules
// of the base-adjustment and deposit-cap grids with their messages, corrections and batch counting.

#include "DatasetRules.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModuleFixture.h"
#include "ScriptedUi.h"
#include "YJCECal.h"

namespace {

using zkw::db::Query;

// Runs the query rules on a copy of the template database. SetUp adds a department and loads the
// code lists; a test then fills tables by SQL, opens a query of the data module and reads its
// calculated fields or posts an edited row. The flags are global, so they are cleared before and
// after a test.
class DatasetRulesTest : public zkwtest::DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        DataModuleOnTemplate::SetUp();
        // The department goes in before the lists are loaded, since DeptList is read from this
        // table.
        dm->Conn.execScript(QStringLiteral("insert into department (masterid, deptid, deptname) values ('000', '001', '财务部');"));
        LoadCodeListsFrom(dm->aqDo);
        JstzBatchRecalc = JstzRowError = JstzBulkEdit = false;
    }
    void TearDown() override
    {
        JCJSRows.clear();
        // JstzRowsTest sets a hook that captures the fixture object, so it must be gone before
        // that object is destroyed.
        JstzStatisticalLineHook() = nullptr;
        JstzBatchRecalc = JstzRowError = JstzBulkEdit = false;
        DataModuleOnTemplate::TearDown();
    }

    // The calculated field of every row of the query opened on the select.
    QStringList calc(Query& q, const QString& sql, const char* field)
    {
        q.open(sql);
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QString::fromLatin1(field)).asString();
        return out;
    }
    void exec(const QString& sql) { dm->Conn.execScript(sql); }
};

TEST_F(DatasetRulesTest, CodeDateAndDepartmentTexts)
{
    exec(QStringLiteral(
        "insert into tb02_private_tmp (zhlx, pri_account, state, hj_state) values ('10', 'a', '02', '021');"
        "insert into tb02_private_tmp (zhlx, pri_account, state, hj_state) values ('10', 'b', '77', '');"
        "insert into OperSerial (operid, opertype) values ('1', '54');"
        "insert into employee (empid, pri_account) values ('E01', '887461001205');"
        "insert into deptemp (deptid, empid) values ('001', 'E01');"
        "insert into RPT_TQ (workdate, zhlx, pri_account, tqyy, tqfs) values ('20260115', '10', '887461001205', '40', '2');"
        "insert into RPT_TQ (workdate, zhlx, pri_account, tqyy, tqfs) values ('', '20', '887461002205', '99', '9');"));
    // Code 77 is not in the list and is shown as it stands, while the empty code in the next check
    // gives an empty text.
    EXPECT_EQ(calc(dm->aqJSTZ, QStringLiteral("select * from tb02_private_tmp order by rowid"), "state_cn"),
              QStringList({"封存", "77"}));
    EXPECT_EQ(calc(dm->aqJSTZ, QStringLiteral("select * from tb02_private_tmp order by rowid"), "hj_state_cn"),
              QStringList({"封存", ""}));
    EXPECT_EQ(calc(dm->aqRZ, QStringLiteral("select * from OperSerial"), "opertype_cn"), QStringList{"用户登录"});

    // The first item of a code gives its text, as a look-up of the list does.
    EmpIdList = {QStringLiteral("(887461001205)E01"), QStringLiteral("( 887461001205 )E99")};
    // Left joins keep the second withdrawal, which has neither employee nor department. It shows
    // the fallbacks: the account number itself, (000)无部门, and two dashes for the empty date.
    const QString withdrawals = QStringLiteral(
        "select t.*, d.deptid from RPT_TQ t left join employee e on e.pri_account = t.pri_account "
        "left join deptemp d on d.empid = e.empid order by t.rowid");
    const struct {
        const char* field;
        QStringList texts;
    } tq[] = {
        {"zhlx_cn", {"基本公积金", "补充公积金"}},
        {"workdate_cn", {"2026-01-15", "--"}},
        {"tqyy_cn", {"购买自住住房", "其他"}},
        {"tqfs_cn", {"转帐", "9"}},
        {"pri_account_cn", {"E01", "887461002205"}},
        {"deptid_cn", {"(001)财务部", "(000)无部门"}},
    };
    for (const auto& c : tq)
        EXPECT_EQ(calc(dm->aqTQCX, withdrawals, c.field), c.texts) << c.field;
    // A select without the columns a text is made of shows it empty.
    EXPECT_EQ(calc(dm->aqTQCX, QStringLiteral("select operid from RPT_TQ"), "tqyy_cn"), QStringList({"", ""}));
}

TEST_F(DatasetRulesTest, NamesOfSupplementaryPaymentPersons)
{
    // The rows set up an order of sources. Account 12345 is found in tb_anolog; 887461001205
    // stands in both tb02_private and RPT_BG and takes 王小明 from the former; 887461002205 is in
    // RPT_BG alone, where the first of two rows counts; 887469999205 is found nowhere and stays
    // empty.
    exec(QStringLiteral(
        "insert into tb_anolog (anolog_account, name) values ('12345', '模拟户');"
        "insert into tb02_private (zhlx, pri_account, name) values ('10', '887461001205', '王小明');"
        "insert into RPT_BG (pri_account, name) values ('887461001205', '旧名');"
        "insert into RPT_BG (pri_account, name) values ('887461002205', '李华');"
        "insert into RPT_BG (pri_account, name) values ('887461002205', '李华二');"
        "insert into RPT_BJ (workdate, zhlx, pri_account, bjyy) values ('20260301', '10', '12345', '1');"
        "insert into RPT_BJ (workdate, zhlx, pri_account, bjyy) values ('20260301', '10', '887461001205', '2');"
        "insert into RPT_BJ (workdate, zhlx, pri_account, bjyy) values ('20260301', '20', '887461002205', '5');"
        "insert into RPT_BJ (workdate, zhlx, pri_account, bjyy) values ('20260301', '20', '887469999205', '');"
        "insert into ZLOperSerial_BJ_Detail (operid, pri_account) values ('1', '12345');"
        "insert into ZLOperSerial_BJ_Detail (operid, pri_account) values ('1', '887461002205');"
        "insert into ZLOperSerial_BJ_Detail_BG (operid, bjyy) values ('1', '3');"));
    const QString payments = QStringLiteral("select * from RPT_BJ order by rowid");
    EXPECT_EQ(calc(dm->aqBJ, payments, "name"), QStringList({"模拟户", "王小明", "李华", ""}));
    EXPECT_EQ(calc(dm->aqBJ, payments, "bjyy_cn"), QStringList({"漏缴补缴", "少缴", "其他", ""}));
    EXPECT_EQ(calc(dm->aqBJ, payments, "workdate_cn"), QStringList({"2026-03-01", "2026-03-01", "2026-03-01", "2026-03-01"}));
    EXPECT_EQ(calc(dm->aqBJ, payments, "deptid_cn"), QStringList({"(000)无部门", "(000)无部门", "(000)无部门", "(000)无部门"}));
    EXPECT_EQ(calc(dm->aqZLBJ_Detail, QStringLiteral("select * from ZLOperSerial_BJ_Detail order by rowid"), "name"),
              QStringList({"模拟户", "李华"}));
    EXPECT_EQ(calc(dm->aqZLBJ_Detail_BG, QStringLiteral("select * from ZLOperSerial_BJ_Detail_BG"), "bjyy_cn"),
              QStringList{"新参加工作补缴"});
}

TEST_F(DatasetRulesTest, NamesOfALongListAsOfAShortOne)
{
    // A long list reads the names of whole tables once; each account keeps the name its own lookup gives.
    exec(QStringLiteral(
        "insert into tb_anolog (anolog_account, name) values ('12345', '模拟户');"
        "insert into tb_anolog (anolog_account, name) values ('12345', '模拟户二');"
        "insert into tb02_private (zhlx, pri_account, name) values ('10', '887461001205', '王小明');"
        "insert into tb02_private (zhlx, pri_account, name) values ('20', '887461001205', '王小明二');"
        "insert into tb02_private (zhlx, pri_account, name) values ('10', '887461003205', null);"
        "insert into tb02_private (zhlx, pri_account, name) values ('10', '887461003205', '不取');"
        "insert into tb02_private (zhlx, pri_account, name) values ('10', '', '空账号');"
        "insert into RPT_BG (pri_account, name) values ('887461003205', '变更名');"
        "insert into RPT_BG (pri_account, name) values ('887461002205', '李华');"
        "insert into RPT_BG (pri_account, name) values ('887461002205', '李华二');"));
    // In order: two accounts with duplicate rows, where the first row wins; one whose first row
    // has a null name, which leads on to RPT_BG and not to the second row 不取; one in RPT_BG alone;
    // two unknown ones; and an empty account, which still finds the row with the empty key.
    const QStringList accounts = {QStringLiteral("12345"),        QStringLiteral("887461001205"),
                                  QStringLiteral("887461003205"), QStringLiteral("887461002205"),
                                  QStringLiteral("887469999205"), QStringLiteral("54321"),
                                  QString()};
    const QStringList names = {QStringLiteral("模拟户"), QStringLiteral("王小明"), QStringLiteral("变更名"),
                               QStringLiteral("李华"),   QString(),                QString(),
                               QStringLiteral("空账号")};
    // Puts filler rows before the seven accounts and cuts them off the result again, so that both
    // list lengths are compared on the same seven names. Filler accounts run from 887400000205
    // upwards and do not meet the tested ones.
    const auto listOf = [&](int filler) {
        exec(QStringLiteral("delete from RPT_BJ;"));
        for (int i = 0; i < filler; ++i)
            dm->Conn.exec(QStringLiteral("insert into RPT_BJ (workdate, zhlx, pri_account) values ('20260301', '10', ?)"),
                          {QStringLiteral("8874%1").arg(i, 5, 10, QChar(u'0')) + QStringLiteral("205")});
        for (const QString& a : accounts)
            dm->Conn.exec(QStringLiteral("insert into RPT_BJ (workdate, zhlx, pri_account) values ('20260301', '10', ?)"),
                          {a.isNull() ? QStringLiteral("") : a});
        return calc(dm->aqBJ, QStringLiteral("select * from RPT_BJ order by rowid"), "name").mid(filler);
    };
    EXPECT_EQ(listOf(0), names);
    EXPECT_EQ(listOf(200), names);
    // A list opened again reads the names afresh.
    exec(QStringLiteral("update tb02_private set name = '改名' where name = '王小明';"));
    // Index 1 is account 887461001205. Names kept from the earlier opening would still give 王小明
    // here.
    EXPECT_EQ(listOf(200).at(1), QStringLiteral("改名"));
}

// A row's texts are worked out when it is first read and kept. A row posted shows them as the data now
// stands, also after the names of whole tables were read for a long list, and so does a list opened again.
TEST_F(DatasetRulesTest, TextsOfARowFollowItsPostAndARefresh)
{
    exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, name) values ('10', '887461001205', '王小明');"));
    // 200 filler rows make the list long, as in the test above, so the names of whole tables are
    // read. The row that matters follows as the last, at index 200.
    for (int i = 0; i < 200; ++i)
        dm->Conn.exec(QStringLiteral("insert into RPT_BJ (workdate, zhlx, pri_account, bjyy) values ('20260301', '10', ?, '1')"),
                      {QStringLiteral("8874") + QStringLiteral("%1").arg(i, 5, 10, QChar(u'0')) + QStringLiteral("205")});
    exec(QStringLiteral("insert into RPT_BJ (workdate, zhlx, pri_account, bjyy) values ('20260301', '10', '887461001205', '1');"));
    Query& q = dm->aqBJ;
    q.setUpdateTable(QStringLiteral("RPT_BJ"));
    const QString sql = QStringLiteral("select * from RPT_BJ order by rowid");
    const auto texts = [&](int row) {
        return QStringList{q.value(row, QStringLiteral("name")).toString(), q.value(row, QStringLiteral("bjyy_cn")).toString()};
    };
    ASSERT_EQ(calc(q, sql, "name").last(), QStringLiteral("王小明"));

    // A person entered after the names were read, and a new reason, both taken at the post.
    exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, name) values ('10', '887461004205', '赵新');"));
    // The loop in calc() ran past the end, so the cursor has to return to the last row before
    // editing.
    q.last();
    q.edit();
    q.fieldByName(QStringLiteral("pri_account")).setValue(QStringLiteral("887461004205"));
    q.fieldByName(QStringLiteral("bjyy")).setValue(QStringLiteral("2"));
    q.post();
    // The new person was entered after the names had been read, so the post must look the name up
    // again instead of relying on what was kept.
    EXPECT_EQ(texts(200), QStringList({"赵新", "少缴"}));
    EXPECT_EQ(q.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("赵新"));

    // The list opened again after the tables changed; rows not read before the change included.
    exec(QStringLiteral("update tb02_private set name = '赵新改' where pri_account = '887461004205';"
                        "update RPT_BJ set bjyy = '5' where pri_account = '887400000205';"));
    q.open(sql);
    // The reason 少缴 comes from the posted code 2, now read back from the table. Row 0 has no
    // person and thus no name; its reason was changed from 1 to 5 outside the query.
    EXPECT_EQ(texts(200), QStringList({"赵新改", "少缴"}));
    EXPECT_EQ(texts(0), QStringList({"", "其他"}));
    EXPECT_EQ(calc(q, sql, "name").last(), QStringLiteral("赵新改"));
}

TEST_F(DatasetRulesTest, PaymentLogTexts)
{
    // The six result codes go into both log tables in the same order, though their texts differ:
    // 0001 is 异步交易成功 in the HJ log and plain 交易成功 in the BJ log, and an empty code is 网络连接失败 in
    // the one and 失败 in the other.
    for (const char* code : {"", "0000", "0001", "00CS", "2222", "9999"}) {
        for (const char* table : {"ZLOperSerial_HJ", "ZLOperSerial_BJ"})
            dm->Conn.exec(QStringLiteral("insert into %1 (zhlx, workdate, result, zfflag) values ('10', '20260115', ?, '2')")
                              .arg(QLatin1String(table)),
                          {QString::fromLatin1(code)});
    }
    // The result depends on how many rows the table has already: with four present, the fifth row
    // gets 2222, and the others get 0000. Hence 异步交易已完成 stands at the fifth place among 异步交易已提交.
    for (const char* source : {"1", "6", "7", "2", "", "1"})
        for (const char* table : {"ZLOperSerial_HJ_BG", "ZLOperSerial_BJ_BG"})
            dm->Conn.exec(QStringLiteral("insert into %1 (zhlx, result, source_type) values ('20', ?, ?)").arg(QLatin1String(table)),
                          {dm->Conn.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt() == 4
                               ? QStringLiteral("2222")
                               : QStringLiteral("0000"),
                           QString::fromLatin1(source)});
    const struct {
        Query* query;
        const char* table;
        const char* field;
        QStringList texts;
    } cases[] = {
        {&dm->aqZLHJ, "ZLOperSerial_HJ", "result_cn", {"网络连接失败", "同步交易成功", "异步交易成功", "交易超时", "失败", "失败"}},
        {&dm->aqZLBJ, "ZLOperSerial_BJ", "result_cn", {"失败", "交易成功", "交易成功", "交易超时", "失败", "失败"}},
        {&dm->aqZLHJ, "ZLOperSerial_HJ", "zfflag_cn", {"支付成功", "支付成功", "支付成功", "支付成功", "支付成功", "支付成功"}},
        {&dm->aqZLBJ, "ZLOperSerial_BJ", "workdate_cn", {"2026-01-15", "2026-01-15", "2026-01-15", "2026-01-15", "2026-01-15", "2026-01-15"}},
        {&dm->aqZLHJ_BG, "ZLOperSerial_HJ_BG", "result_cn",
         {"异步交易已提交", "异步交易已提交", "异步交易已提交", "异步交易已提交", "异步交易已完成", "异步交易已提交"}},
        {&dm->aqZLBJ_BG, "ZLOperSerial_BJ_BG", "source_type_cn", {"客户端", "网页版", "建行网银", "其他", "其他", "客户端"}},
        {&dm->aqZLHJ_BG, "ZLOperSerial_HJ_BG", "zhlx_cn",
         {"补充公积金", "补充公积金", "补充公积金", "补充公积金", "补充公积金", "补充公积金"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calc(*c.query, QStringLiteral("select * from %1 order by rowid").arg(QLatin1String(c.table)), c.field), c.texts)
            << c.table << ' ' << c.field;
}

TEST_F(DatasetRulesTest, PeopleLeftOutOfTheBaseAdjustment)
{
    // The state 4 is entered with type 20 and the rest with type 10, so the first two rows show
    // both type names.
    for (const char* state : {"4", "021", "9906", "9907", "9908", "53", "010", "abc", ""})
        dm->Conn.exec(QStringLiteral("insert into tb02_private_tmp (zhlx, pri_account, hj_state) values (?, 'x', ?)"),
                      {QString::fromLatin1(*state == '4' ? "20" : "10"), QString::fromLatin1(state)});
    const QString sql = QStringLiteral("select zhlx, hj_state from tb02_private_tmp order by rowid");
    // State 53 has a reason of its own although its text below falls back to the bare code. The
    // normal state 010 has no reason, and neither have the unknown abc and the empty state, so an
    // unknown state does not count as an obstacle.
    EXPECT_EQ(calc(dm->aqJSTZ_LP, sql, "lost_reason"),
              QStringList({"职工账户已不在本单位，不能做基数调整", "该账户已做过变更，不能做基数调整", "该账户已做过变更，不能做基数调整",
                           "该账户已做过变更，不能做基数调整", "该账户已做过变更，不能做基数调整", "职工账户已销户，不能做基数调整", "", "",
                           ""}));
    EXPECT_EQ(calc(dm->aqJSTZ_LP, sql, "hj_state_cn"),
              QStringList({"已转出", "封存", "待转出停缴", "待销户停缴", "待缴存停缴", "53", "正常", "abc", ""}));
    EXPECT_EQ(calc(dm->aqJSTZ_LP, sql, "zhlx_cn").mid(0, 2), QStringList({"补充", "基本"}));
}

// The base-adjustment grid: the parameter row of the unit's June remittance, minimum salary 2590, bases
// from 2300 to 31000, ratios up to 12 (basic) and 8 (supplementary).
class JstzRowsTest : public DatasetRulesTest {
protected:
    void SetUp() override
    {
        DatasetRulesTest::SetUp();
        // Salary and deposit base are limited apart: a salary of 999999.99 is stored as it is but
        // deposits on 31000, and in a batch a salary of 1 deposits on 2300.
        JCJSRows = {{"202307", "202406", "31000", "2300", "2590", "12|10|8|5", "8|5|3", "1", "2023", ""}};
        SysInfo.IsFirst = true;
        // The first basic row is in normal state 010 with salary 8000, the second in state 021
        // with 9000. SupplementaryRows depends on that difference when a supplementary row takes
        // over a basic salary.
        exec(QStringLiteral(
            "insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('10', '887460931205', '202308');"
            "insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('20', '209887460932', '202308');"
            "insert into tb02_private_tmp (zhlx, pri_account, hj_state, gz, jcbl) values ('10', '887461001205', '010', 8000, 12);"
            "insert into tb02_private_tmp (zhlx, pri_account, hj_state, gz, jcbl) values ('10', '887461002205', '021', 9000, 12);"
            "insert into tb02_private_tmp (zhlx, pri_account, hj_state, gz, jcbl) values ('20', '209887461002', '010', 5000, 8);"
            "insert into tb02_private_tmp (zhlx, pri_account, hj_state, gz, jcbl) values ('20', '209887461003', '010', 5000, 8);"));
        dm->aqJSTZ.setUpdateTable(QStringLiteral("tb02_private_tmp"));
        // The calls are counted, so a test can tell whether a post refreshed the statistics line.
        JstzStatisticalLineHook() = [this] { ++totals; };
    }

    // Edits the row of the account with the values given and saves it; the stored row afterwards.
    QString post(const QString& account, const QVariantMap& values)
    {
        // The row is edited through the query, but the result is read by a separate select, so it
        // shows what was stored. ifnull spells nulls out, since a single null would make the whole
        // joined text null.
        dm->aqJSTZ.open(QStringLiteral("select * from tb02_private_tmp where pri_account = ?"), {account});
        dm->aqJSTZ.edit();
        for (auto it = values.begin(); it != values.end(); ++it)
            dm->aqJSTZ.fieldByName(it.key()).setValue(it.value());
        dm->aqJSTZ.post();
        return dm->Conn
            .scalar(QStringLiteral("select ifnull(gz, 'null') || '|' || ifnull(jcbl, 'null') || '|' || ifnull(jcjs, 'null') "
                                   "|| '|' || ifnull(jcbl2, 'null') || '|' || ifnull(jcjs2, 'null') from tb02_private_tmp "
                                   "where pri_account = ?"),
                    {account})
            .toString();
    }

    int totals = 0;
};

TEST_F(JstzRowsTest, BasicRows)
{
    JSTZ.strZHLX = QStringLiteral("10");
    // The cases run on one row and build on each other: the ratio stays 12 until the precision
    // case sets 7, and the next case starts from that. The deposit jcjs is one share rounded to a
    // whole number and doubled: 8000 at 12 percent is 960, doubled 1920; 2590 gives 310.8, rounded
    // 311, doubled 622.
    const struct {
        const char* name;
        QVariantMap values;
        const char* message; // nullptr: none
        const char* stored;  // gz|jcbl|jcjs|jcbl2|jcjs2
    } cases[] = {
        {"ordinary", {{"gz", "8000"}}, nullptr, "8000|12|1920|null|0"},
        {"below the minimum", {{"gz", "1"}}, "工资不得小于2590元，若职工实际收入确实低于下限，请至柜面办理。", "2590|12|622|null|0"},
        {"at the minimum", {{"gz", "2590"}}, nullptr, "2590|12|622|null|0"},
        {"at the maximum", {{"gz", "999999.99"}}, nullptr, "999999.99|12|7440|null|0"},
        {"beyond the maximum", {{"gz", "1000000"}}, "输入非法值！工资必须小于999999.99", "999999.99|12|7440|null|0"},
        {"Currency precision", {{"gz", "5049.995"}, {"jcbl", 7}}, nullptr, "5049.995|7|706|null|0"},
        {"negative fine-tune deposit", {{"jcjs2", "-5"}}, "输入非法值！", "5049.995|7|706|null|0"},
        {"ratio 0", {{"jcbl", 0}}, nullptr, "5049.995|0|0|null|0"},
    };
    // In the precision case 5049.995 at 7 percent is 353.49965, which rounds to 353 and doubles to
    // 706. Rounding the salary to 5050.00 first would give 353.5, then 354 and 708. For the
    // largest salaries the base stops at 31000, so 3720 doubled gives 7440.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zkwtest::ScriptedUi ui;
        if (c.message)
            ui.expectMessage(QString::fromUtf8(c.message), zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
        EXPECT_EQ(post(QStringLiteral("887461001205"), c.values), QString::fromUtf8(c.stored));
    }
    EXPECT_EQ(totals, 8);
}

TEST_F(JstzRowsTest, SupplementaryRows)
{
    JSTZ.strZHLX = QStringLiteral("20");
    zkwtest::ScriptedUi ui;
    // The basic row in normal state gives its salary; a basic row in another state does not.
    EXPECT_EQ(post(QStringLiteral("209887461002"), {{"gz", "3000"}}), QStringLiteral("8000|8|1280|null|0"));
    // The basic counterpart is in state 021, so this row keeps its own salary: 6000 at 8 percent
    // is 480, doubled 960. In the line before, the typed 3000 is replaced by the basic 8000, which
    // gives 1280.
    EXPECT_EQ(post(QStringLiteral("209887461003"), {{"gz", "6000"}}), QStringLiteral("6000|8|960|null|0"));

    // With this set, jcbl2 takes the place of jcbl in the deposit: 8000 at 3 percent is 240,
    // doubled 480.
    JSTZ.isWT_Grade = true;
    EXPECT_EQ(post(QStringLiteral("209887461002"), {{"jcbl2", "3"}}), QStringLiteral("8000|8|480|3|0"));
    // 9 exceeds the row's ratio of 8, and 2.5 is a fraction. These and 0 are reported and stored
    // as 0, which brings the deposit to 0 too.
    const struct {
        const char* jcbl2;
    } refused[] = {{"9"}, {"0"}, {"2.5"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.jcbl2);
        ui.expectMessage(QStringLiteral("输入非法值！"));
        EXPECT_EQ(post(QStringLiteral("209887461002"), {{"jcbl2", r.jcbl2}}), QStringLiteral("8000|8|0|0|0"));
    }
}

TEST_F(JstzRowsTest, BatchOnlyCounts)
{
    JSTZ.strZHLX = QStringLiteral("10");
    zkwtest::ScriptedUi ui; // no message in a batch
    JstzBatchRecalc = true;
    // In a batch the salary of 1 is kept, and the row is marked through JstzRowError instead of
    // being corrected. The deposit still uses the lower bound: 2300 at 12 percent is 276, doubled
    // 552.
    EXPECT_EQ(post(QStringLiteral("887461001205"), {{"gz", "1"}}), QStringLiteral("1|12|552|null|0"));
    EXPECT_TRUE(JstzRowError);
    JstzRowError = false;
    EXPECT_EQ(post(QStringLiteral("887461001205"), {{"gz", ""}, {"jcbl", 0}}), QStringLiteral("0|0|0|null|0"));
    EXPECT_TRUE(JstzRowError);
    JstzRowError = false;
    EXPECT_EQ(post(QStringLiteral("887461001205"), {{"gz", "8000"}, {"jcbl", 12}}), QStringLiteral("8000|12|1920|null|0"));
    EXPECT_FALSE(JstzRowError);
    JstzBatchRecalc = false;
    JstzBulkEdit = true;
    post(QStringLiteral("887461001205"), {{"gz", "8000"}});
    // Neither the batch posts nor the bulk edit refreshed the totals; the fixture's hook would
    // have counted them.
    EXPECT_EQ(totals, 0);

    // Outside the first run no message is shown; the correction is made all the same.
    JstzBulkEdit = false;
    SysInfo.IsFirst = false;
    EXPECT_EQ(post(QStringLiteral("887461001205"), {{"gz", "1"}}), QStringLiteral("2590|12|622|null|0"));
}

TEST_F(JstzRowsTest, NoParameterRow)
{
    // Without parameters the limits fall to 0: the lowest salary is 0 and so is the cap on the
    // base, which makes the deposit 0 even at 999999.99. The upper limit on the salary does not
    // come from the parameters and still applies.
    JCJSRows.clear();
    JSTZ.strZHLX = QStringLiteral("10");
    zkwtest::ScriptedUi ui;
    ui.expectMessage(QStringLiteral("工资不得小于0元，若职工实际收入确实低于下限，请至柜面办理。"));
    EXPECT_EQ(post(QStringLiteral("887461001205"), {{"gz", "-5"}}), QStringLiteral("0|12|0|null|0"));
    ui.expectMessage(QStringLiteral("输入非法值！工资必须小于999999.99"));
    EXPECT_EQ(post(QStringLiteral("887461001205"), {{"gz", "1000000"}}), QStringLiteral("999999.99|12|0|null|0"));
}

TEST_F(DatasetRulesTest, DepositCapRows)
{
    JCJSRows = {{"201907", "202406", "31000", "2300", "2590", "12|10", "8|5", "0", "2023", ""}};
    SysInfo.IsFirst = true;
    RC_JSTZ.BL = 12;
    RC_JSTZ.BL_Extra = 5;
    // The first person has a supplementary account. The second has just blanks there, with a
    // supplementary deposit of 7 that must stay untouched when the salary changes.
    exec(QStringLiteral(
        "insert into tb07_unit (zhlx, last_pay_month) values ('10', '202306');"
        "insert into tb07_unit (zhlx, last_pay_month) values ('20', '202306');"
        "insert into tb02_private_RC_JSTZ (name, pri_account, pri_account_extra, gz, month_pay_afterJSTZ_extra) "
        "values ('甲', '887461001205', '209887461002', 30000, 0);"
        "insert into tb02_private_RC_JSTZ (name, pri_account, pri_account_extra, gz, month_pay_afterJSTZ_extra) "
        "values ('乙', '887461003205', '  ', 30000, 7);"));
    Query& q = dm->aqRC_JSTZ;
    q.setUpdateTable(QStringLiteral("tb02_private_RC_JSTZ"));
    const auto post = [&](const char* name, const char* gz) {
        q.open(QStringLiteral("select * from tb02_private_RC_JSTZ where name = ?"), {QString::fromUtf8(name)});
        q.edit();
        q.fieldByName(QStringLiteral("gz")).setValue(QString::fromLatin1(gz));
        q.post();
        return dm->Conn
            .scalar(QStringLiteral("select gz || '|' || month_pay_afterJSTZ || '|' || month_pay_afterJSTZ_extra "
                                   "from tb02_private_RC_JSTZ where name = ?"),
                    {QString::fromUtf8(name)})
            .toString();
    };
    zkwtest::ScriptedUi ui;
    // The message stops between 23495.99 and 23496, yet both give the same deposits: 23496 at 12
    // percent is 2819.52, rounded 2820, doubled 5640; at 5 percent it is 1174.8, rounded 1175,
    // doubled 2350. Unlike in the base-adjustment grid, a salary that was reported stays as typed.
    ui.expectMessage(QStringLiteral("输入非法值！"));
    EXPECT_EQ(post("甲", "23495.99"), QStringLiteral("23495.99|5640|2350")); // reported, kept, computed
    EXPECT_EQ(post("甲", "23496"), QStringLiteral("23496|5640|2350"));
    EXPECT_EQ(post("乙", "40000"), QStringLiteral("40000|7440|7")); // no supplementary account
    // With this set, the two bad salaries are counted in iError and no message is expected.
    // 1000000 deposits on 31000, so the supplementary part is 1550 doubled, 3100. 1 deposits on
    // 2300, giving 276 doubled, 552, and 115 doubled, 230.
    RC_JSTZ.boocheck = true;
    EXPECT_EQ(post("甲", "1000000"), QStringLiteral("1000000|7440|3100"));
    EXPECT_EQ(post("甲", "1"), QStringLiteral("1|552|230"));
    EXPECT_EQ(RC_JSTZ.iError, 2);
}

} // namespace
