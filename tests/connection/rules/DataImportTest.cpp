// The import of each kind of data file into the local tables, field by field; the roster brought into
// line with the staff accounts; failures that leave everything as it was.

#include "DataImport.h"

#include "ImportFixture.h"
#include "SqlHelpers.h"

#include <QRegularExpression>

namespace {

using zkwtest::accountRecord;
using zkwtest::laid;
using zkwtest::personRecord;
using zkwtest::unitAccountRecord;
using zkwtest::unitRecord;
using zkwtest::writeLines;

// The end line carries the day of the data in its last eight digits. The tests look for that day,
// 20260610, in the stored time rows and in the session fields.
const QString kEnd = QStringLiteral("DATATIME20260610");
// The log kinds end with this bare word instead, so their files hand over no day.
const QString kEof = QStringLiteral("EOF");

// Remittance log: trace, voucher, work date, time, type, month, amount, count, result, remark, payment
// code, signature, account, bank, account name, clearing number, mobile, organisation code, source.
QString remitRecord(const QString& operid, const QString& workdate, const QString& type, const QString& result,
                    const QString& rawState, const QString& source = QStringLiteral("1"))
{
    // Widths and values pair by position, nineteen of each, so a field added to one list must go
    // into the other at the same place. Month and time stay at March 2019 whatever work date is
    // passed, so a test that varies the date varies that field alone.
    return laid({20, 20, 8, 20, 1, 6, 13, 10, 4, 600, 4, 500, 30, 100, 100, 30, 20, 9, 1},
                {operid, QStringLiteral("V") + operid, workdate, QStringLiteral("2019-03-26 10:00:00"), type,
                 QStringLiteral("201903"), QStringLiteral("5824.00"), QStringLiteral("3"), result,
                 QStringLiteral("备注"), rawState, QStringLiteral("SIGN"), QStringLiteral("6227000012345678901"),
                 QStringLiteral("建设银行明湖支行"), QStringLiteral("明湖示例有限公司"), QStringLiteral("105100000017"),
                 QStringLiteral("13800000000"), QStringLiteral("MA1234567"), source});
}

// Supplementary-payment log: the remittance layout without the month, with its own amount and count.
QString suppRecord(const QString& operid, const QString& result, const QString& rawState)
{
    // Eighteen widths for eighteen values. The work date is fixed in 2026, and the source is
    // always 6 here, so a test can recognise it in the stored row.
    return laid({20, 20, 8, 20, 1, 13, 10, 4, 600, 4, 500, 30, 100, 100, 30, 20, 9, 1},
                {operid, QStringLiteral("V") + operid, QStringLiteral("20260305"), QStringLiteral("2026-03-05 11:30:00"),
                 QStringLiteral("1"), QStringLiteral("1296.00"), QStringLiteral("1"), result, QString(), rawState,
                 QString(), QStringLiteral("6227000012345678901"), QStringLiteral("建设银行明湖支行"),
                 QStringLiteral("明湖示例有限公司"), QStringLiteral("105100000017"), QStringLiteral("13800000000"),
                 QStringLiteral("MA1234567"), QStringLiteral("6")});
}

// Its per-person detail: trace, voucher, account, reason, from, to, ratio, deposit, total, name.
QString suppDetailRecord(const QString& operid, const QString& account, const QString& reason)
{
    // The voucher is built from the trace number just as in suppRecord, so a payment and its
    // details made with the same operid agree in both fields.
    return laid({20, 20, 12, 2, 6, 6, 1, 13, 13, 120},
                {operid, QStringLiteral("V") + operid, account, reason, QStringLiteral("202512"),
                 QStringLiteral("202601"), QStringLiteral("5"), QStringLiteral("648.00"), QStringLiteral("1296.00"),
                 QStringLiteral("张晓燕")});
}

// Staff business log: trace, work date, centre code, account, name, ID, type, salary, ratio, deposit,
// receiving unit, its name, result, remark, stop deadline, stop reason, residence, sending unit.
QString staffLogRecord(const QString& operid, const QString& code, const QString& id, const QString& receiving,
                       const QString& sending, const QString& result = QStringLiteral("0000"))
{
    // The centre code stands in the third field, but receiving and sending units are parameters
    // too, because the stored business code depends on all three. The sending unit comes last, far
    // from the receiving one.
    return laid({20, 20, 10, 20, 255, 20, 10, 20, 10, 20, 20, 300, 10, 300, 10, 10, 2, 20},
                {operid, QStringLiteral("20260201"), code, QStringLiteral("887461004205"), QStringLiteral("赵强"), id,
                 QStringLiteral("1"), QStringLiteral("7000.50"), QStringLiteral("12"), QStringLiteral("1680"), receiving,
                 QStringLiteral("住房公积金集中封存户"), result, QStringLiteral("已办结"), QStringLiteral("3"),
                 QStringLiteral("1"), QStringLiteral("01"), sending});
}

// Adds to the shared import fixture a one-call import from lines in memory and a reader for a
// whole row. The error text is a member so that a failed assertion can print it.
class DataImportTest : public zkwtest::ImportDb {
protected:
    // Writes the lines to a file and imports that file. The range matters to the transaction kinds
    // and is two eight-digit days joined without a separator, as in 2026010120260131; the other
    // kinds leave it empty.
    bool import(DataFileKind kind, const QStringList& lines, const QString& range = {})
    {
        writeLines(file(QStringLiteral("data")), lines);
        // Cleared first, so that a text found afterwards belongs to this import and not to an
        // earlier one in the same test.
        error.clear();
        return ImportDataFile(kind, file(QStringLiteral("data")), range, {}, error);
    }
    // The values of the select's first row, in select order.
    QStringList firstRow(const QString& sql)
    {
        // The row is read straight after opening, without a call to next, because the query
        // already stands on its first row.
        zkw::db::Query q(&dm->Conn);
        q.open(sql);
        QStringList out;
        // A null is written as <null> so that a column left unset cannot pass for one holding an
        // empty text. The column count comes from the query, so "select *" also pins the table's
        // column order.
        for (int i = 0; i < q.fieldCount(); ++i)
            out << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
        return out;
    }
    QString error;
};

// The file holds one unit line, one line for the basic account and, if there is one, a line for
// the supplementary account, then the end line. Each list below serves both as input and as the
// measure of what is stored.
TEST_F(DataImportTest, UnitFileFieldByField)
{
    // The old name is what the history must show after the import has replaced this row.
    dm->Conn.exec(QStringLiteral("insert into tb06_unit_basic (unit_code, unit_name) values ('887460931205', '旧名称')"));
    // No line of the file speaks of this account. It has to vanish all the same, which the count
    // of two further down proves: the whole table is replaced, not just the matching rows.
    dm->Conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code) values ('30', 'old')"));
    // The values stand in the order of the select below, so the list can be compared with the
    // stored row as it is. Reordering either one breaks the comparison.
    const QStringList unit = {"887460931205", "明湖示例有限公司", "明湖市东城区长江路88号", "0571-88880000", "310000", "陈明",
                              "11", "110", "1000", "100", "0101", "0101", "MA1234567", "91330100MA1234567X", "陈大明",
                              "00010000", "01", "1", "13800000000", "01"};
    // The list has no account type. The stored row gains 10 for the second line of the file and 20
    // for the third.
    const QStringList basic = {"887460931205", "0", "25", "24", "202605", "58240.00", "24", "20150301", "", "",
                               "", "12", "2015-03", "12", "1", "2026-05-15 10:00:00"};
    const QStringList supp = {"209887460932", "0", "3", "3", "202605", "1950.5", "3", "20180101", "", "", "",
                              "5", "2018-01", "5", "0", ""};
    // Written directly rather than through import(), which has no parameter for the last argument
    // of writeLines.
    writeLines(file(QStringLiteral("9201_")), {unitRecord(unit), unitAccountRecord(basic), unitAccountRecord(supp), kEnd}, true);
    ASSERT_TRUE(ImportDataFile(DataFileKind::DWZHNew, file(QStringLiteral("9201_")), {}, {}, error)) << error.toStdString();

    EXPECT_EQ(firstRow(QStringLiteral(
                  "select unit_code, unit_name, Address, Telephone, post_code, Connector, unit_atr_code1, unit_atr_code2, "
                  "unit_atr_code3, unit_atr_code4, respon_code, branch_code, org_code, Credit_Code, principalname, "
                  "gb_legal_person_type, legal_person_type, companyProperty, mobile, frzjlx from tb06_unit_basic")),
              unit);
    const QString accounts = QStringLiteral(
        "select zhlx, unit_code, state, Total_worker_num, pay_worker_num, last_pay_month, premon_pay_amount, "
        "premon_pay_num, open_date, Close_date, nj_card_num, nj_date, jcbl, start_payment_date, person_payment_ratio, "
        "wt_flag, lastpaytime from tb07_unit where zhlx = '%1'");
    // Amounts are stored as numbers, so 58240.00 comes back as 58240, while 1950.5 in the next
    // check keeps its decimal. Empty dates stay empty texts and do not become null.
    EXPECT_EQ(firstRow(accounts.arg("10")),
              QStringList({"10", "887460931205", "0", "25", "24", "202605", "58240", "24", "20150301", "", "", "",
                           "12", "2015-03", "12", "1", "2026-05-15 10:00:00"}));
    EXPECT_EQ(firstRow(accounts.arg("20")),
              QStringList({"20", "209887460932", "0", "3", "3", "202605", "1950.5", "3", "20180101", "", "", "", "5",
                           "2018-01", "5", "0", ""}));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb07_unit")), QStringList{"2"});
    // One unit was there before, so one history row is expected: the old name with the moment it
    // was replaced. That moment is not known in advance, so the pattern checks only its shape.
    const QStringList history = rows(QStringLiteral("select unit_name || '|' || his from tb06_unit_basic_his"));
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^旧名称\\|\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(history[0]).hasMatch())
        << history[0].toStdString();
    // The day of the end line is kept twice, in the parameter table and in the session, and both
    // must move together.
    EXPECT_EQ(sysParam("9201TIME"), "20260610");
    EXPECT_EQ(SysInfo.DWXXTime, "20260610");

    // Without a supplementary account the third line is the end line; the row just written is kept in
    // the history although the new one is the same.
    ASSERT_TRUE(import(DataFileKind::DWZHNew, {unitRecord(unit), unitAccountRecord(basic), QStringLiteral("DATATIME20260611")}))
        << error.toStdString();
    // The supplementary account of the first import is gone, since the new file has no line for
    // it.
    EXPECT_EQ(rows(QStringLiteral("select zhlx from tb07_unit")), QStringList{"10"});
    // The history grows with each import and is never replaced, so the order of the row ids is the
    // order of the imports.
    EXPECT_EQ(rows(QStringLiteral("select unit_name from tb06_unit_basic_his order by rowid")),
              QStringList({"旧名称", "明湖示例有限公司"}));
    EXPECT_EQ(SysInfo.DWXXTime, "20260611");
}

// A transaction import deletes the rows dated within the range, both ends included, and then
// inserts those of the file. Rows outside the range must survive.
TEST_F(DataImportTest, TransactionsOfTheRangeAreReplaced)
{
    // The dates sit on the edges of the range 20260101 to 20260131: the first and last day go, the
    // day before and the day after stay. The staff table is selected in the same way by its ctime.
    dm->Conn.execScript(QStringLiteral(
        "insert into tb09_unit_detail0 (zhlx, unit_code, pay_amount, pay_date) values ('10', '887460931205', 1, '20251231');"
        "insert into tb09_unit_detail0 (zhlx, unit_code, pay_amount, pay_date) values ('10', '887460931205', 2, '20260101');"
        "insert into tb09_unit_detail0 (zhlx, unit_code, pay_amount, pay_date) values ('10', '887460931205', 3, '20260131');"
        "insert into tb09_unit_detail0 (zhlx, unit_code, pay_amount, pay_date) values ('10', '887460931205', 4, '20260201');"
        "insert into tb03_pri_detail (zhlx, pri_account, ctime) values ('10', 'kept-before', '20251231');"
        "insert into tb03_pri_detail (zhlx, pri_account, ctime) values ('10', 'replaced', '20260115');"
        "insert into tb03_pri_detail (zhlx, pri_account, ctime) values ('10', 'kept-after', '20260201');"));
    // Both amount fields of the record end up in the single column pay_amount.
    const auto unitDetail = [](const QString& amount1, const QString& amount2, const QString& date) {
        return laid({2, 12, 13, 13, 8, 8, 8}, {"10", "887460931205", amount1, amount2, date, "F01", "汇缴"});
    };
    // 5824.00005 with 0.00005 must be stored as 5824, so the tiny fractions leave no trace. An
    // empty first amount is no error: the second alone gives -12.5, with its sign.
    const QStringList records = {unitDetail("5824.00005", "0.00005", "20260115"), unitDetail("", "-12.5", "20260120")};
    // In SQL a null joined to a text makes the whole result null. The seeded rows have neither
    // ywlx nor abstract, so without ifnull their lines would be lost.
    const QString dump = QStringLiteral(
        "select zhlx || '|' || unit_code || '|' || pay_amount || '|' || pay_date || '|' || ifnull(ywlx, '') || '|' || "
        "ifnull(abstract, '') from tb09_unit_detail0 order by pay_date");
    const QStringList expected = {"10|887460931205|1|20251231||", "10|887460931205|5824|20260115|F01|汇缴",
                                  "10|887460931205|-12.5|20260120|F01|汇缴", "10|887460931205|4|20260201||"};
    // A first line "--" changes nothing.
    for (const QStringList& lines : {QStringList{"--"} + records + QStringList{kEnd}, records + QStringList{kEnd}}) {
        // The second pass meets the rows of the first. Getting the same dump again shows that
        // repeating an import for the same range does not double the transactions.
        ASSERT_TRUE(import(DataFileKind::DWZHDetail, lines, QStringLiteral("2026010120260131"))) << error.toStdString();
        EXPECT_EQ(rows(dump), expected);
    }
    EXPECT_EQ(sysParam("9202TIME"), "20260610");
    EXPECT_EQ(SysInfo.DWMXTime, "20260610");

    // The record names one account only; the pri_account1 of the stored row has to be worked out
    // from it.
    const auto staffDetail = [](const QString& type, const QString& account, const QString& date) {
        return laid({2, 12, 6, 8, 13, 13, 13, 5, 12, 3},
                    {type, account, "202601", date, "1560.00", "0", "", "F01", "汇缴 一月", "050"});
    };
    ASSERT_TRUE(import(DataFileKind::ZGZHDetail,
                       {staffDetail("10", "887461001205", "20260115"), staffDetail("20", "209887461002", "20260131"), kEnd},
                       QStringLiteral("2026010120260131")))
        << error.toStdString();
    // A basic account is its own pri_account1. For 209887461002 the expected value follows from
    // the digits: without 209 it is 887461002, one less is 887461001, and with 205 behind it
    // 887461001205. The empty third amount is stored as 0. The row id settles the order of rows
    // with the same day.
    EXPECT_EQ(rows(QStringLiteral(
                  "select zhlx || '|' || pri_account || '|' || ifnull(pri_account1, '') || '|' || ifnull(pay_month, '') || "
                  "'|' || ctime || '|' || ifnull(surplus_liv_hp, '') || '|' || ifnull(surplus_def_hp, '') || '|' || "
                  "ifnull(extra_amount, '') || '|' || ifnull(summary, '') || '|' || ifnull(extra_text, '') || '|' || "
                  "ifnull(yydm, '') from tb03_pri_detail order by ctime, rowid")),
              QStringList({"10|kept-before|||20251231||||||", "10|887461001205|887461001205|202601|20260115|1560|0|0|F01|汇缴 一月|050",
                           "20|209887461002|887461001205|202601|20260131|1560|0|0|F01|汇缴 一月|050",
                           "10|kept-after|||20260201||||||"}));
    EXPECT_EQ(SysInfo.ZGMXTime, "20260610");
}

// The file has three sections parted by "--": persons, accounts, and supplementary accounts. The
// section and the ending of the number together decide the account type.
TEST_F(DataImportTest, StaffAccountsFieldByField)
{
    const QString twenty = QStringLiteral("欧阳明月欧阳明月欧阳明月欧阳明月欧阳明月");
    // Guards the test itself: a name shortened by an edit would no longer try the long field.
    ASSERT_EQ(twenty.size(), 20);
    // The double quote inside the second name must reach the table as ordinary text. That person's
    // empty salary is stored as 0.
    const QStringList lines = {
        personRecord("887461001205", "110101198001011234", twenty, "220", "6500.5"),
        personRecord("887461002205", "11010119850203432X", QStringLiteral("张\"三"), "120", ""),
        "--",
        accountRecord("887461001205", twenty),
        accountRecord("209887461002", QStringLiteral("张\"三"), "650.00", "021"),
        "--",
        accountRecord("209887461001", twenty, "325.00"),
        kEnd,
    };
    ASSERT_TRUE(import(DataFileKind::ZGZH, lines)) << error.toStdString();
    const QString persons = QStringLiteral(
        "select pri_account, id_card_num, birth_month, name, sex, salary, loan_state, unit_code, permanent_residence "
        "from tb01_private_basic where pri_account = '%1'");
    EXPECT_EQ(firstRow(persons.arg("887461001205")),
              QStringList({"887461001205", "110101198001011234", "198001", twenty, "0", "6500.5", "0", "887460931205", "01"}));
    // The birth month is taken from its own field and not from the ID number: this ID says
    // February 1985, but 198001 is stored.
    EXPECT_EQ(firstRow(persons.arg("887461002205")),
              QStringList({"887461002205", "11010119850203432X", "198001", "张\"三", "9", "0", "0", "887460931205", "01"}));
    const QString accounts = QStringLiteral(
        "select zhlx, pri_account, pri_account1, name, unit_code, month_pay, surplus_liv, surplus_def, last_pay_month, "
        "total_late_pay, total_draw, state, hj_state, open_date, close_code, close_date, permanent_residence, "
        "company_payment_ratio, person_payment_ratio from tb02_private order by rowid");
    zkw::db::Query q(&dm->Conn);
    // Opening returns the number of rows, so a lost or extra account stops the test before the
    // rows are compared one by one.
    ASSERT_EQ(q.open(accounts), 3);
    // The rows are expected in file order. A number ending in 205 is of type 10; the others are of
    // type 20 and point to a basic account, 209887461001 to 887461000205 by the same reckoning as
    // in the transactions. The second row has 021 in hj_state, yet its state is 0.
    const QStringList expected[] = {
        {"10", "887461001205", "887461001205", twenty, "887460931205", "1560", "35210.4", "0", "202605", "0", "0", "0",
         "010", "20150301", "", "", "01", "12", "12"},
        // Section 2 without "205": a supplementary account of the basic one.
        {"20", "209887461002", "887461001205", "张\"三", "887460931205", "650", "35210.4", "0", "202605", "0", "0", "0",
         "021", "20150301", "", "", "01", "12", "12"},
        {"20", "209887461001", "887461000205", twenty, "887460931205", "325", "35210.4", "0", "202605", "0", "0", "0",
         "010", "20150301", "", "", "01", "12", "12"},
    };
    // No <null> mark is written here, unlike in firstRow.
    for (const QStringList& row : expected) {
        QStringList values;
        for (int i = 0; i < q.fieldCount(); ++i)
            values << q.field(i).asString();
        EXPECT_EQ(values, row);
        q.next();
    }
    EXPECT_EQ(sysParam("9203TIME"), "20260610");
    EXPECT_EQ(SysInfo.ZGXXTime, "20260610");
    // The moment of the import beside the data's day: a business of that day is told apart by it.
    const QDateTime imported = QDateTime::fromString(sysParam(kStaffDownloadMomentParam), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Five seconds either way allow for the time between the import and this check.
    EXPECT_LE(qAbs(imported.secsTo(QDateTime::currentDateTime())), 5);

    // A file whose first line is "--" has no persons; the accounts follow.
    ASSERT_TRUE(import(DataFileKind::ZGZH, {"--", accountRecord("887461003205", "李华"), "--", kEnd})) << error.toStdString();
    // An empty section still counts as the new content: the two persons of the first file are
    // deleted, not kept.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb01_private_basic")), QStringList{"0"});
    EXPECT_EQ(rows(QStringLiteral("select zhlx || pri_account from tb02_private")), QStringList{"10887461003205"});
}

// After the accounts are in, the roster is adjusted: simulated accounts give way to real ones,
// leavers go, and new accounts get a row. The seeded rows stand for one case each.
TEST_F(DataImportTest, RosterFollowsTheAccounts)
{
    // The ID of the first person ends in a small x here and in a capital X in the file, so the
    // match must ignore case.
    dm->Conn.execScript(QStringLiteral(
        // Opened locally under a simulated account with a staff number; the centre now knows the person.
        "insert into tb_anolog (anolog_account, zhlx, name, id_card_num, empid, deptid) "
        "values ('12345', '10', '王小明', '11010119800101123x', 'E01', '001');"
        "insert into employee (empid, pri_account, alias) values ('E01', '12345', '小明');"
        "insert into deptemp (deptid, empid) values ('001', 'E01');"
        // A staff number whose row holds a real account already keeps it.
        "insert into tb_anolog (anolog_account, zhlx, name, id_card_num, empid) values ('12346', '10', '李华', "
        "'11010119850203432X', 'E03');"
        "insert into employee (empid, pri_account, alias) values ('E03', '887461002205', '');"
        // A leaver: the account is no more.
        "insert into employee (empid, pri_account, alias) values ('E02', '887461008205', '老张');"
        "insert into deptemp (deptid, empid) values ('002', 'E02');"
        // A simulated account that is a real one now, and one that is not.
        "insert into tb_anolog (anolog_account, zhlx, name) values ('209887461003', '20', '张晓燕');"
        "insert into tb_anolog (anolog_account, zhlx, name) values ('887469999205', '10', '未知');"
        // Rows without account or staff number are nobody's to remove.
        "insert into employee (empid, pri_account, alias) values ('E05', null, '');"
        "insert into deptemp (deptid, empid) values ('003', null);"));
    const QStringList lines = {
        personRecord("887461001205", "11010119800101123X", "王小明"),
        personRecord("887461002205", "11010119850203432X", "李华"),
        "--",
        accountRecord("887461001205", "王小明"),
        accountRecord("887461002205", "李华"),
        "--",
        accountRecord("209887461003", "张晓燕", "650.00"),
        kEnd,
    };
    ASSERT_TRUE(import(DataFileKind::ZGZH, lines)) << error.toStdString();
    // E01 gets the real account and keeps its alias, E03 is untouched, and E02 is gone because no
    // account of the file is 887461008205. The supplementary account had no row and gets one,
    // whose staff number is an empty text: a null would have made this whole line null.
    EXPECT_EQ(rows(QStringLiteral("select empid || '|' || ifnull(pri_account, '<null>') || '|' || ifnull(alias, '<null>') "
                                  "from employee order by rowid")),
              QStringList({"E01|887461001205|小明", "E03|887461002205|", "E05|<null>|", "|209887461003|"}));
    // The link of E02 goes with its employee. The link with a null number stays, because comparing
    // null with a list that is not empty yields null and not true.
    EXPECT_EQ(rows(QStringLiteral("select deptid || '|' || ifnull(empid, '<null>') from deptemp order by rowid")),
              QStringList({"001|E01", "003|<null>"}));
    // Only the simulated account whose own number is now a real one is removed. 12345 stays even
    // though its employee has moved on to the real account.
    EXPECT_EQ(rows(QStringLiteral("select anolog_account from tb_anolog order by rowid")),
              QStringList({"12345", "12346", "887469999205"}));
}

// "Not in" an empty list holds for every value: with no staff number left, every department link goes.
TEST_F(DataImportTest, RosterWithoutStaffNumbers)
{
    // The only employee has a null staff number. That null must be kept out of the list of
    // numbers: inside it, "not in" would never be true and the link of E01 would stay.
    dm->Conn.execScript(QStringLiteral(
        "insert into employee (empid, pri_account) values (null, '887461001205');"
        "insert into deptemp (deptid, empid) values ('001', 'E01');"
        "insert into deptemp (deptid, empid) values ('002', null);"));
    ASSERT_TRUE(import(DataFileKind::ZGZH, {personRecord("887461001205", "110101198001011234", "王小明"), "--",
                                            accountRecord("887461001205", "王小明"), "--", kEnd}))
        << error.toStdString();
    // Here even the link with the null number goes, unlike in the test before, because SQLite
    // takes "not in" an empty list as true for null as well.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from deptemp")), QStringList{"0"});
    // The employee row itself stays, since its account is in the file, and its missing staff
    // number is not filled in.
    EXPECT_EQ(rows(QStringLiteral("select ifnull(empid, '<null>') || '|' || pri_account from employee")),
              QStringList{"<null>|887461001205"});
}

// Each of these imports replaces the content of its own tables. The supplementary kind fills two
// of them from one file, payments first and details after the line "==".
TEST_F(DataImportTest, PaymentLogs)
{
    // The four records cover both account types, two days and several payment codes, so that the
    // state of each can be told from the others.
    ASSERT_TRUE(import(DataFileKind::ZLLogsHJ,
                       {remitRecord("T1", "20190326", "1", "0001", "0000"), remitRecord("T2", "20190326", "2", "0001", "0002"),
                        remitRecord("T3", "20190327", "1", "0001", "0002"), remitRecord("T4", "20190327", "1", "0000", "9999"),
                        kEof}))
        << error.toStdString();
    // The type 1 of the file is stored as 10, and the payment code 0000 as the state 2. The result
    // 0001 is kept as it came.
    EXPECT_EQ(firstRow(QStringLiteral("select * from ZLOperSerial_HJ_BG")),
              QStringList({"T1", "VT1", "20190326", "2019-03-26 10:00:00", "10", "201903", "5824", "3", "0001", "备注", "2",
                           "SIGN", "6227000012345678901", "建设银行明湖支行", "明湖示例有限公司", "105100000017",
                           "13800000000", "MA1234567", "1"}));
    // The payment state: before 20190327 by the result, from then on by the payment code.
    EXPECT_EQ(rows(QStringLiteral("select operid || zhlx || zfflag from ZLOperSerial_HJ_BG order by rowid")),
              QStringList({"T1102", "T2203", "T3103", "T4101"}));

    ASSERT_TRUE(import(DataFileKind::ZLLogsHJ_YQ, {remitRecord("Y1", "20260315", "2", "0000", "0000", "7"), kEof}));
    // Read as trace Y1, type 20, state 2, source 7. The record has the same layout as above but
    // goes to a table of its own.
    EXPECT_EQ(rows(QStringLiteral("select operid || zhlx || zfflag || source_type from ZLOperSerial_HJ_BG_YQ")),
              QStringList{"Y12027"});

    ASSERT_TRUE(import(DataFileKind::ZLLogsBJ, {suppRecord("B1", "0000", "0000"), "==",
                                                 suppDetailRecord("B1", "887461003205", "50"),
                                                 suppDetailRecord("B1", "887461004205", "10"), kEof}))
        << error.toStdString();
    EXPECT_EQ(firstRow(QStringLiteral("select operid, zhlx, bjje, bjrs, result, zfflag, source_type from ZLOperSerial_BJ_BG")),
              QStringList({"B1", "10", "1296", "1", "0000", "2", "6"}));
    // Reason 50 is stored as 1. The total 1296 appears in two columns, and the columns for which
    // the record has no field hold empty texts or zeros.
    EXPECT_EQ(firstRow(QStringLiteral("select * from ZLOperSerial_BJ_Detail_BG")),
              QStringList({"B1", "VB1", "887461003205", "1", "202512", "202601", "5", "648", "1296", "", "", "0", "0", "0",
                           "1296", "", "张晓燕"}));
    // Reason 10 stays 10, so the stored reason is not simply the first digit.
    EXPECT_EQ(rows(QStringLiteral("select bjyy from ZLOperSerial_BJ_Detail_BG order by rowid")), QStringList({"1", "10"}));
    // Payment records only: the details are emptied.
    ASSERT_TRUE(import(DataFileKind::ZLLogsBJ, {suppRecord("B2", "0001", "0000"), kEof}));
    // B1 is gone, for a new payment log takes the place of the old one.
    EXPECT_EQ(rows(QStringLiteral("select operid from ZLOperSerial_BJ_BG")), QStringList{"B2"});
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ZLOperSerial_BJ_Detail_BG")), QStringList{"0"});
}

// Unlike the payment logs, the staff log is merged: records already stored are kept, and only new
// ones are added.
TEST_F(DataImportTest, StaffLogMergesAndMapsBusinessCodes)
{
    // The first three share the centre code 12801 and differ in their units: receiving 604172954,
    // sending 604172953, or neither. The last code, 99999, has no counterpart.
    const QStringList lines = {
        staffLogRecord("L1", "12801", "11010119751212555x", "604172954", "887460931205"),
        staffLogRecord("L2", "12801", "110101197512125556", "887460931205", "604172953"),
        staffLogRecord("L3", "12801", "110101197512125557", "887469999205", "887460931205", "0001"),
        staffLogRecord("L4", "13201", "110101197512125558", "", ""),
        staffLogRecord("L5", "99999", "110101197512125559", "", ""),
        kEof,
    };
    ASSERT_TRUE(import(DataFileKind::ZLLogs, lines)) << error.toStdString();
    EXPECT_EQ(firstRow(QStringLiteral("select * from ZLOperSerial order by rowid")),
              QStringList({"L1", "20260201", "A0T", "887461004205", "赵强", "11010119751212555x", "10", "7000.5", "12", "1680",
                           "604172954", "住房公积金集中封存户", "1", "已办结", "3", "1", "01", "<null>"}));
    // Each text is trace, business code and result. 12801 becomes A0T, F55 or F05 according to the
    // units, 13201 becomes A05, and 99999 passes through unchanged. The result 0000 is stored as
    // 1, and 0001 as 0.
    EXPECT_EQ(rows(QStringLiteral("select operid || ywlx || result from ZLOperSerial order by rowid")),
              QStringList({"L1A0T1", "L2F551", "L3F050", "L4A051", "L5999991"}));
    // The same logs again, one ID number in capitals: nothing new.
    QStringList again = lines;
    // Only the last letter of the ID differs from the stored record, so a comparison that minds
    // case would add L1 a second time.
    again[0] = staffLogRecord("L1", "12801", "11010119751212555X", "604172954", "887460931205");
    // Index 5 is the place of the closing line, so the new record goes in just before it and is
    // still read.
    again.insert(5, staffLogRecord("L6", "13203", "110101197512125550", "", ""));
    ASSERT_TRUE(import(DataFileKind::ZLLogs, again)) << error.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select operid from ZLOperSerial order by rowid")),
              QStringList({"L1", "L2", "L3", "L4", "L5", "L6"}));
}

TEST_F(DataImportTest, BaseAdjustmentListKeepsNormalAccounts)
{
    // The texts x and y fill two fields that the check below does not read. The state is the field
    // that decides whether the row is taken.
    const auto rec = [](const QString& account, const QString& state) {
        return laid({2, 12, 12, 20, 18, 12, 2, 4, 13},
                    {"10", account, account, "王小明", "110101198001011234", "x", "y", state, "1560.00"});
    };
    dm->Conn.exec(QStringLiteral("insert into tb02_private_JSTZ (pri_account) values ('old')"));
    // The account with state 010 is taken and the one with 021 is passed over without failing the
    // import. The row seeded as old must be gone too.
    ASSERT_TRUE(import(DataFileKind::JSTZList, {rec("887461001205", "010"), rec("887461002205", "021"), kEnd}));
    EXPECT_EQ(rows(QStringLiteral("select zhlx || '|' || pri_account || '|' || pri_account1 || '|' || name || '|' || "
                                  "id_card_num || '|' || month_pay from tb02_private_JSTZ")),
              QStringList{"10|887461001205|887461001205|王小明|110101198001011234|1560"});
}

// Every failure rolls the whole import back: tables, time rows, roster and session fields as before.
TEST_F(DataImportTest, FailuresLeaveEverythingAsItWas)
{
    // A good import first, so that there is real content and a real session time to lose.
    ASSERT_TRUE(import(DataFileKind::ZGZH, {personRecord("887461001205", "110101198001011234", "王小明"), "--",
                                            accountRecord("887461001205", "王小明"), "--", kEnd}));
    // This link and the employee in the next line belong to an account the files do not contain. A
    // roster adjustment that went through would delete both, so the dump would show it if it were
    // not rolled back.
    dm->Conn.exec(QStringLiteral("insert into deptemp (deptid, empid) values ('001', 'E09')"));
    dm->Conn.exec(QStringLiteral("insert into employee (empid, pri_account) values ('E09', '887469999205')"));
    const QStringList before = zkwtest::dataDump(dm->Conn);
    const QString timeBefore = SysInfo.ZGXXTime;

    // A complete file with all three sections; each case spoils it in one way or blocks one of its
    // statements.
    const QStringList good = {personRecord("887461002205", "11010119850203432X", "李华"), "--",
                              accountRecord("887461002205", "李华"), "--", accountRecord("209887461002", "李华"), kEnd};
    // The cases fail later and later. The first lacks its end line, the second has letters O in
    // the salary 65OO.00. The third trigger fires at type 20, when the basic account of section 2
    // has already been inserted, and the fourth when the roster gets its first new row.
    const struct {
        const char* name;
        QStringList lines;
        const char* trigger; // a temporary trigger that makes one statement fail
        const char* reason;
    } cases[] = {
        {"no end line", good.mid(0, good.size() - 1), nullptr, "没有结束行"},
        {"bad number", QStringList{personRecord("887461002205", "11010119850203432X", "李华", "110", "65OO.00")} + good.mid(1),
         nullptr, "不是数字"},
        {"statement failing in section 3", good,
         "create temp trigger fail before insert on tb02_private when new.zhlx = '20' begin select raise(abort, 'boom'); end",
         "boom"},
        {"roster sync failing", good,
         "create temp trigger fail before insert on employee begin select raise(abort, 'roster'); end", "roster"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A temporary trigger lives as long as the connection, so the one of the previous case
        // would otherwise still fire in this one.
        dm->Conn.exec(QStringLiteral("drop trigger if exists temp.fail"));
        if (c.trigger)
            dm->Conn.exec(QString::fromLatin1(c.trigger));
        writeLines(file(QStringLiteral("9203")), c.lines);
        // RunFileImport has no parameters: the operation and the file reach it through these
        // shared session fields, which must be set before the call.
        SysInfo.LoadOp = QStringLiteral("ZGZH");
        FtpParams.LocalFile = file(QStringLiteral("9203"));
        // Emptied so that the text checked below is known to come from this run.
        FtpParams.ErrorMsg.clear();
        EXPECT_FALSE(RunFileImport());
        EXPECT_EQ(FtpParams.ErrorMsg, QStringLiteral("数据导入失败！"));
        // The same file is imported once more, because RunFileImport reports only the general
        // message while this call hands back the reason.
        EXPECT_FALSE(ImportCurrentFile({}, error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        // Compared after both attempts, so neither may leave anything behind.
        EXPECT_EQ(zkwtest::dataDump(dm->Conn), before);
        EXPECT_EQ(SysInfo.ZGXXTime, timeBefore);
        // A transaction left open would swallow whatever the connection writes next.
        EXPECT_EQ(dm->Conn.transactionDepth(), 0);
    }
    // The file of the last case is still the current one; only the operation changes, and the
    // failure gives the same general message.
    SysInfo.LoadOp = QStringLiteral("JSTZ");
    EXPECT_FALSE(RunFileImport());
    EXPECT_EQ(FtpParams.ErrorMsg, QStringLiteral("数据导入失败！"));
}

// The log kinds write inside the caller's transaction: the caller's rollback takes their rows too, and a
// failed log import leaves the caller's own earlier work in place for it to decide.
TEST_F(DataImportTest, LogKindsRunInTheCallersTransaction)
{
    dm->Conn.exec(QStringLiteral("insert into ZLOperSerial_HJ_BG (operid) values ('old')"));
    {
        // This transaction is never committed, so leaving the block rolls it back.
        zkw::db::Transaction tx(dm->Conn);
        ASSERT_TRUE(import(DataFileKind::ZLLogsHJ, {remitRecord("T1", "20260115", "1", "0000", "0000"), kEof}));
        // Within the transaction the old row has already been replaced; that it is back after the
        // block shows the import had not committed by itself.
        EXPECT_EQ(rows(QStringLiteral("select operid from ZLOperSerial_HJ_BG")), QStringList{"T1"});
    }
    EXPECT_EQ(rows(QStringLiteral("select operid from ZLOperSerial_HJ_BG")), QStringList{"old"});

    zkw::db::Transaction tx(dm->Conn);
    dm->Conn.exec(QStringLiteral("insert into ZLOperSerial_BJ_BG (operid) values ('mine')"));
    // The file breaks off after "==" without its closing line.
    EXPECT_FALSE(import(DataFileKind::ZLLogsBJ, {suppRecord("B1", "0000", "0000"), "=="}));
    // A successful import would have emptied this table first, so the surviving row shows that the
    // import undid its own deletion without touching the caller's insert.
    EXPECT_EQ(rows(QStringLiteral("select operid from ZLOperSerial_BJ_BG")), QStringList{"mine"});
    // The caller's transaction is still open and can be committed or rolled back as the caller
    // decides.
    EXPECT_EQ(dm->Conn.transactionDepth(), 1);
}

} // namespace

// The stand-in centre's download data (the demo's) are sound files of their kinds.
TEST_F(DataImportTest, StandInCentreDownloadsImport)
{
    // No table occurs twice, so the counts do not mix. For 754 the detail table is counted, which
    // proves that the part after "==" was read as well.
    const struct {
        const char* opcode;
        DataFileKind kind;
        const char* table;
        int rows;
    } files[] = {
        {"701", DataFileKind::ZGZH, "tb02_private", 4},         {"602", DataFileKind::DWZHDetail, "tb09_unit_detail0", 4},
        {"702", DataFileKind::ZGZHDetail, "tb03_pri_detail", 4}, {"753", DataFileKind::ZLLogsHJ, "ZLOperSerial_HJ_BG", 2},
        {"754", DataFileKind::ZLLogsBJ, "ZLOperSerial_BJ_Detail_BG", 1},
        {"757", DataFileKind::ZLLogsHJ_YQ, "ZLOperSerial_HJ_BG_YQ", 1}, {"758", DataFileKind::ZLLogs, "ZLOperSerial", 3},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.opcode);
        const QString path = zkwtest::sourceDir() + QStringLiteral("/fakecentre/downloads/%1.txt").arg(QLatin1String(f.opcode));
        // The range spans the whole of 2026. It is passed for each kind, though only the
        // transaction kinds are given one elsewhere in these tests.
        ASSERT_TRUE(ImportDataFile(f.kind, path, QStringLiteral("2026010120261231"), {}, error)) << error.toStdString();
        EXPECT_EQ(rows(QStringLiteral("select count(*) from %1").arg(QLatin1String(f.table))),
                  QStringList{QString::number(f.rows)});
    }
}
