// The dictionary refresh (deposit branches, clearing banks) and the yearly statement import: all or
// nothing, code lists replaced only after the commit, the downloaded statement deleted either way.

#include "DictionaryImports.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "Records.h"
#include "UpgradedDataModule.h"

#include "ScriptedUi.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>

#include <gtest/gtest.h>

using zkwtest::column;

namespace {

class Imports : public UpgradedDataModule {
protected:
    void SetUp() override
    {
        UpgradedDataModule::SetUp();
        // Fills the global code lists from the fresh database, so that each test starts with lists
        // that agree with the tables and not with what the test before it imported.
        LoadCodeListsFrom(dm->aqDo);
    }
    QStringList rows(const QString& sql) { return column(dm->Conn, sql); }
};

const QString kBranches = QStringLiteral(R"({"list":[
  {"glb_code":"01","glb_name":"市直管理部","branch_code":"0101","branch_name":"明湖支行"},
  {"glb_code":"01","glb_name":"市直管理部","branch_code":"0102","branch_name":"东城支行"},
  {"glb_code":"02","glb_name":"新区管理部","branch_code":"0201","branch_name":"新区支行;二部"}]})");

TEST_F(Imports, DepositBranches)
{
    zkwtest::ScriptedUi ui;
    // The blanks and the line break around the JSON must not matter. STATUS is not in the text;
    // the import sets it to 1 for each row.
    ASSERT_TRUE(ImportDepositBranches(QStringLiteral("  ") + kBranches + QStringLiteral("\n")));
    const QString dump =
        QStringLiteral("select GLB_CODE||'|'||GLB_NAME||'|'||BRANCH_CODE||'|'||BRANCH_NAME||'|'||STATUS "
                       "from Dic_JCWD order by rowid");
    const QStringList good = {QStringLiteral("01|市直管理部|0101|明湖支行|1"),
                              QStringLiteral("01|市直管理部|0102|东城支行|1"),
                              QStringLiteral("02|新区管理部|0201|新区支行;二部|1")};
    EXPECT_EQ(rows(dump), good);
    // Three rows give only two departments, since code 01 occurs twice and is listed once. The
    // branch list has one entry per row, and the semicolon in the last name must not split it.
    // Entries take the form (code)name.
    const QStringList depts = {QStringLiteral("(01)市直管理部"), QStringLiteral("(02)新区管理部")};
    const QStringList branches = {QStringLiteral("(0101)明湖支行"), QStringLiteral("(0102)东城支行"),
                                  QStringLiteral("(0201)新区支行;二部")};
    EXPECT_EQ(ManagementDeptList, depts);
    EXPECT_EQ(DepositBranchList, branches);

    // Two messages tell the stages apart: text that does not hold an object with an array called
    // list fails in parsing, while a bad element fails in the update. An empty list is refused
    // with no message. In the case of the missing branch_name the first element is good, so a row
    // for 0301 would show up if the update were not undone as a whole.
    const struct {
        const char* what;
        QString json;
        QString message; // empty: none
    } failures[] = {
        {"empty list", QStringLiteral(R"({"list":[]})"), QString()},
        {"bad JSON", QStringLiteral(R"({"list":[)"), QStringLiteral("解析缴存网点异常!")},
        {"not an object", QStringLiteral(R"([{"list":[]}])"), QStringLiteral("解析缴存网点异常!")},
        {"no list", QStringLiteral(R"({"lists":[]})"), QStringLiteral("解析缴存网点异常!")},
        {"list no array", QStringLiteral(R"({"list":{}})"), QStringLiteral("解析缴存网点异常!")},
        {"empty text", QString(), QStringLiteral("解析缴存网点异常!")},
        {"missing branch_name",
         QStringLiteral(R"({"list":[{"glb_code":"03","glb_name":"甲","branch_code":"0301","branch_name":"乙"},
                                    {"glb_code":"03","glb_name":"甲","branch_code":"0302"}]})"),
         QStringLiteral("更新缴存网点异常!")},
        {"null member",
         QStringLiteral(
             R"({"list":[{"glb_code":null,"glb_name":"甲","branch_code":"1","branch_name":"乙"}]})"),
         QStringLiteral("更新缴存网点异常!")},
        {"array member",
         QStringLiteral(R"({"list":[{"glb_code":[],"glb_name":"甲","branch_code":"1","branch_name":"乙"}]})"),
         QStringLiteral("更新缴存网点异常!")},
        {"object member",
         QStringLiteral(R"({"list":[{"glb_code":{},"glb_name":"甲","branch_code":"1","branch_name":"乙"}]})"),
         QStringLiteral("更新缴存网点异常!")},
        {"element no object", QStringLiteral(R"({"list":["x"]})"), QStringLiteral("更新缴存网点异常!")},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        zkwtest::ScriptedUi fui;
        if (!f.message.isEmpty())
            fui.expectMessage(f.message, zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
        EXPECT_FALSE(ImportDepositBranches(f.json));
        EXPECT_EQ(fui.messages().size(), f.message.isEmpty() ? 0 : 1);
        // The table and both lists are compared with the one good import after each failure, so a
        // case that left something behind is named by its own trace.
        EXPECT_EQ(rows(dump), good);
        EXPECT_EQ(ManagementDeptList, depts);
        EXPECT_EQ(DepositBranchList, branches);
    }
}

TEST_F(Imports, ClearingBanks)
{
    const QStringList seeded = ClearingBankList;
    ASSERT_FALSE(seeded.isEmpty());
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("更新清算行号异常!"), zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
        // The first bank is valid and the second lacks its number. The list and the row count must
        // both stay at the seeded state, so the first bank may not remain either.
        EXPECT_FALSE(
            ImportClearingBanks(QStringLiteral(R"({"list":[{"qsAccount":"102100099996","bankname":"甲银行"},
                                                                      {"bankname":"乙银行"}]})")));
        EXPECT_EQ(ClearingBankList, seeded);
        EXPECT_EQ(int(rows(QStringLiteral("select qs_account from Dic_QingSuan")).size()), seeded.size());
    }
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("解析清算行号异常!"), zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
        // One message is scripted for two calls. As with the branches, an empty list is refused
        // silently, so the message belongs to the text that is no JSON.
        EXPECT_FALSE(ImportClearingBanks(QStringLiteral("not json")));
        EXPECT_FALSE(ImportClearingBanks(QStringLiteral(R"({"list":[]})")));
        EXPECT_EQ(ClearingBankList, seeded);
    }
    // 313100000013 is too large for 32 bits and must not turn into exponent form on its way from a
    // JSON number to the stored text.
    zkwtest::ScriptedUi ui;
    // A number is taken as written.
    ASSERT_TRUE(
        ImportClearingBanks(QStringLiteral(R"({"list":[{"qsAccount":"102100099996","bankname":"甲银行"},
                                                              {"qsAccount":313100000013,"bankname":"乙银行"}]})")));
    EXPECT_EQ(rows(QStringLiteral("select qs_account||'|'||bankname from Dic_QingSuan order by rowid")),
              (QStringList{QStringLiteral("102100099996|甲银行"), QStringLiteral("313100000013|乙银行")}));
    EXPECT_EQ(ClearingBankList,
              (QStringList{QStringLiteral("(102100099996)甲银行"), QStringLiteral("(313100000013)乙银行")}));
}

// One statement line laid out by hand (263 characters).
QString statementLine(const QString& year, const QString& account, const QString& name,
                      const QString& balance = QStringLiteral("1200.50"))
{
    // Pads with blanks on the right to w characters. A value longer than w is not cut and would
    // shift every field after it, so the callers must keep within the widths.
    const auto f = [](const QString& v, int w) { return v + QString(w - v.size(), u' '); };
    QString months;
    // Twelve fields of four characters, 48 in all, with the mark in months 1 to 6 only. That is
    // why M1 followed by M7 reads as a single mark in the expected rows.
    for (int m = 1; m <= 12; ++m)
        months += f(m <= 6 ? QStringLiteral("√") : QString(), 4);
    return f(year, 4) + f(account, 12) + f(QStringLiteral("887460931205"), 12) + f(balance, 13) +
           f(QStringLiteral("3000"), 13) + months + f(QStringLiteral("0"), 6) + f(QString(), 13) +
           f(QStringLiteral("6000.00"), 13) + f(QStringLiteral("0"), 13) + f(QStringLiteral("21.35"), 13) +
           f(QStringLiteral("7221.85"), 13) + f(name, 10) + f(QStringLiteral("明湖示例有限公司"), 80);
}

class Statement : public Imports {
protected:
    QString write(const QByteArray& bytes)
    {
        // The path is the same on each call, and the import deletes the file, so a test writes it
        // anew before each import. The QFile closes when write() returns, which puts the bytes on
        // disk before the import opens it.
        const QString path = dir.file(QStringLiteral("download/0802"));
        QDir().mkpath(dir.file(QStringLiteral("download")));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    // Joins the columns of each row into one text. In SQL a null makes the whole joined text null,
    // so CUR_YEAR_REPAY is wrapped in ifnull to show up as a word. The table name cannot be a
    // bound parameter and is put in by arg(); the year is bound.
    QStringList tb(const char* table, const QString& year = QStringLiteral("2023"))
    {
        return column(
            dm->Conn,
            QStringLiteral(
                "select NIANDU||'|'||PRI_ACCOUNT||'|'||EMPID||'|'||NAME||'|'||SURPLUS2||'|'||M1||M7||'|'||"
                "ifnull(CUR_YEAR_REPAY, 'null')||'|'||THIS_SURPLUS||'|'||unit_name from %1 where NIANDU = ? "
                "order by rowid")
                .arg(QLatin1String(table)),
            {year});
    }
};

TEST_F(Statement, RoutesBasicAndSupplementaryAccountsAndReplacesTheYear)
{
    // Only this account has an employee, so its row gets A-007 as EMPID. The accounts without one
    // are still imported, with an empty EMPID.
    dm->Conn.exec(
        QStringLiteral("insert into employee (empid, pri_account) values ('A-007', '123456780205')"));
    // The second account goes to the supplementary table. The third also starts with 2 but counts
    // as basic, so the first digit alone does not decide. Its name has ten characters and fills
    // the field with no blank before the next one.
    const QString text = statementLine("2023", "123456780205", QStringLiteral("张三")) + "\r\n" +
                         statementLine("2023", "209123456781", QStringLiteral("张三")) + "\r\n" +
                         statementLine("2023", "223456780205", QStringLiteral("欧阳司马诸葛上官东方")) +
                         "\r\n";
    const QString path = write(text.toUtf8());
    ASSERT_TRUE(ImportYearStatement(path, QStringLiteral("2023")));
    EXPECT_FALSE(QFile::exists(path));
    const QStringList basic = {
        QStringLiteral("2023|123456780205|A-007|张三|1200.5|√|0.0|7221.85|明湖示例有限公司"),
        QStringLiteral("2023|223456780205||欧阳司马诸葛上官东方|1200.5|√|0.0|7221.85|明湖示例有限公司")};
    EXPECT_EQ(tb("TB20_ZKWJCD"), basic);
    EXPECT_EQ(tb("TB21_ZKWJCD_EXTRA"),
              QStringList{QStringLiteral("2023|209123456781||张三|1200.5|√|0.0|7221.85|明湖示例有限公司")});
    const QString logTime =
        column(dm->Conn, QStringLiteral("select LOGTIME from TB20_ZKWJCD limit 1")).value(0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(logTime)
                    .hasMatch())
        << logTime.toStdString();

    // Another year stays; the same year again leaves one set of rows.
    ASSERT_TRUE(ImportYearStatement(
        write(statementLine("2022", "123456780205", QStringLiteral("张三")).toUtf8()), "2022"));
    ASSERT_TRUE(ImportYearStatement(write(text.toUtf8()), QStringLiteral("2023")));
    EXPECT_EQ(tb("TB20_ZKWJCD"), basic);
    EXPECT_EQ(tb("TB20_ZKWJCD", QStringLiteral("2022")).size(), 1);
}

TEST_F(Statement, AFailureKeepsTheYearsOldRowsAndDeletesTheFile)
{
    ASSERT_TRUE(ImportYearStatement(
        write(statementLine("2023", "123456780205", QStringLiteral("张三")).toUtf8()), "2023"));
    const QStringList before = tb("TB20_ZKWJCD");
    ASSERT_EQ(before.size(), 1);
    // In the first case the line for 李四 is good and the next has the letter O in place of zeros,
    // so the good line must be undone too. In the second, 1e3 would pass an ordinary conversion to
    // a number but is refused as an amount.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a balance that is no number",
         (statementLine("2023", "123456780205", QStringLiteral("李四")) + "\n" +
          statementLine("2023", "223456780205", QStringLiteral("王五"), QStringLiteral("12OO.50")))
             .toUtf8()},
        {"an amount with an exponent",
         statementLine("2023", "123456780205", QStringLiteral("李四"), QStringLiteral("1e3")).toUtf8()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write(c.bytes);
        EXPECT_FALSE(ImportYearStatement(path, QStringLiteral("2023")));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(tb("TB20_ZKWJCD"), before);
    }
    // A file that is not there: false, nothing changed.
    EXPECT_FALSE(ImportYearStatement(dir.file(QStringLiteral("download/none")), QStringLiteral("2023")));
    EXPECT_EQ(tb("TB20_ZKWJCD"), before);
}

TEST_F(Statement, ReadsItsEncodings)
{
    // The fields are counted in characters. 张三丰 takes nine bytes in UTF-8 and six in GB18030, so a
    // split made on the raw bytes would misplace the fields after the name in at least one of the
    // cases.
    const QString line = statementLine("2023", "123456780205", QStringLiteral("张三丰"));
    const auto encode = [&line](const char* encoding, bool bom) {
        QStringEncoder e(encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        // encode() returns an object that converts only when it is used and refers to the encoder,
        // so the bytes are made here, while e still exists.
        return QByteArray(e.encode(line + u'\n'));
    };
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 without mark", encode("UTF-8", false)},
        {"UTF-8 with mark", encode("UTF-8", true)},
        {"UTF-16 with mark", encode("UTF-16LE", true)},
        {"GB18030", encode("GB18030", false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round imports the same year and so replaces the row of the round before; the check
        // below expects exactly one row each time.
        ASSERT_TRUE(ImportYearStatement(write(c.bytes), QStringLiteral("2023")));
        EXPECT_EQ(tb("TB20_ZKWJCD"), QStringList{QStringLiteral(
                                         "2023|123456780205||张三丰|1200.5|√|0.0|7221.85|明湖示例有限公司")});
    }
}

} // namespace
