// The centre's fixed-width data files: layouts, cutting, sections and end lines, conversions, rows for
// the local tables and the writer. Lines are laid out here by hand from the formats.

#include "DataFiles.h"

#include "Amounts.h"
#include "DateRules.h"

#include "../../core/rules/TemplateDb.h"
#include "../../core/helpers/QtPrinters.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

// Checks fixed-width data files from both ends: hand-laid records go through the parser, the row
// builder and the writer, and the results are compared with literal expectations. The helpers feed
// one another: padded cells become record lines, lines are joined into UTF-8 bytes, and the bytes
// are parsed into sections of trimmed fields or into an error text. Row tests mostly skip parsing
// and hand field lists straight to DataRecordRow, which may also decline a record. Tests that need
// a database or a file work in a temporary directory of their own. The QVariant printer stands in
// Qt's namespace because GoogleTest finds it by argument-dependent lookup, and it shows the type
// name so that an integer 12 and a text 12 differ in a failure message.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << v.typeName() << ' ' << v.toString().toStdString();
}
QT_END_NAMESPACE

namespace {

// A record laid out by hand: each value followed by blanks up to its width.
struct Cell {
    // Must not exceed the width: a longer value is added whole and pushes the later cells to the
    // right.
    QString value;
    // Counted in UTF-16 units, not in bytes or screen columns, so two Chinese characters in a cell
    // of 20 are followed by 18 blanks.
    int width;
};
// Pads on the right only. A line may stop before the record's last field, which several tests use
// to get short records.
QString fixed(std::initializer_list<Cell> cells)
{
    QString line;
    for (const Cell& c : cells)
        line += c.value + QString(c.width - c.value.size(), u' ');
    return line;
}

// Ends the last line with the terminator as well, because join puts it only between lines. A list
// of n lines therefore gives n terminators.
QByteArray file(const QStringList& lines, const char* eol = "\n")
{
    return lines.join(QLatin1String(eol)).toUtf8() + eol;
}

// EXPECT_TRUE does not stop the test, so a failed parse still returns whatever was filled in.
// Callers that index into a section assert its size first where a missing record would otherwise
// be read.
DataFileContents parsed(const QByteArray& bytes, DataFileKind kind)
{
    DataFileContents out;
    QString error;
    EXPECT_TRUE(ParseDataFile(bytes, kind, out, error)) << error.toStdString();
    return out;
}

// The counterpart for input that must be refused: a parse that succeeds is itself a failure here,
// and the message goes back for an exact comparison.
QString parseError(const QByteArray& bytes, DataFileKind kind)
{
    DataFileContents out;
    QString error;
    EXPECT_FALSE(ParseDataFile(bytes, kind, out, error));
    return error;
}

// Staff file, section 1: account, ID, birth month, name, sex, salary, loan state, unit, residence.
QString person(const QString& account, const QString& name, const QString& sex = QStringLiteral("110"),
               const QString& salary = QStringLiteral("4500.50"))
{
    // The widths add up to 84, the StaffPerson length. The name begins at offset 36 (12 + 18 + 6)
    // and the sex at 56, the offsets the writer test cuts at.
    return fixed({{account, 12},
                  {QStringLiteral("110105194912310029"), 18},
                  {QStringLiteral("194912"), 6},
                  {name, 20},
                  {sex, 3},
                  {salary, 10},
                  {QStringLiteral("0"), 1},
                  {QStringLiteral("887460931205"), 12},
                  {QStringLiteral("01"), 2}});
}

// Staff file, sections 2 and 3.
QString account(const QString& acct, const QString& monthPay = QStringLiteral("900.00"))
{
    // Seventeen cells, 147 units in all. The monthly payment is the fourth field, the one a test
    // overrides to provoke a number error; the cells given as QString() are blank fields in the
    // middle of a record, which must not shift what follows.
    return fixed({{acct, 12},
                  {QStringLiteral("张三"), 20},
                  {QStringLiteral("887460931205"), 12},
                  {monthPay, 13},
                  {QStringLiteral("12000.5"), 13},
                  {QString(), 13},
                  {QStringLiteral("202405"), 6},
                  {QStringLiteral("0"), 13},
                  {QStringLiteral("0"), 13},
                  {QStringLiteral("0"), 2},
                  {QStringLiteral("010"), 4},
                  {QStringLiteral("20100301"), 8},
                  {QString(), 4},
                  {QString(), 8},
                  {QStringLiteral("01"), 2},
                  {QStringLiteral("12"), 2},
                  {QStringLiteral("12"), 2}});
}

// The expected counts and lengths are written out as literals rather than computed, so a changed
// width shows up even if the layout still agrees with itself.
TEST(DataFileLayouts, WidthsAddUpToTheRecordLength)
{
    const struct {
        DataLayoutId id;
        int fields;
        int length;
    } cases[] = {
        {DataLayoutId::UnitBasic, 20, 532},     {DataLayoutId::UnitAccount, 16, 118},
        {DataLayoutId::UnitDetail, 7, 64},      {DataLayoutId::StaffPerson, 9, 84},
        {DataLayoutId::StaffAccount, 17, 147},  {DataLayoutId::StaffDetail, 10, 87},
        {DataLayoutId::RemitLog, 19, 1496},     {DataLayoutId::SuppLog, 18, 1490},
        {DataLayoutId::SuppLogDetail, 10, 213}, {DataLayoutId::StaffLog, 18, 1077},
        {DataLayoutId::JstzList, 9, 95},        {DataLayoutId::YearStatement, 25, 263},
    };
    for (const auto& c : cases) {
        // The lookup is checked against its own id first: a layout table out of step with the
        // enumeration would return a neighbour's record.
        const DataLayout& l = DataLayoutOf(c.id);
        SCOPED_TRACE(l.name);
        EXPECT_EQ(l.id, c.id);
        EXPECT_EQ(int(l.fields.size()), c.fields);
        // Compares the sum over the fields with the known length. One width wrong by a unit would
        // shift the fields after it in each record.
        EXPECT_EQ(l.recordLength(), c.length);
    }
}

// Ties three things together that can drift apart: the layouts, the column lists of DataRecordRow
// and the schema of the template database.
TEST(DataFileLayouts, EveryRowFitsItsTable)
{
    // One record of each kind and section; the row's columns must exist in the template database, and
    // where a table is filled by position they must come in the table's own column order.
    zkwtest::TempDir dir;
    MakeTemplateDb(dir.file(QStringLiteral("Zkw.mdb")));
    zkw::db::Connection conn;
    conn.open(dir.file(QStringLiteral("Zkw.mdb")));
    // For these tables the order of the columns counts as well as their names; for the others it
    // is enough that the names exist.
    const QStringList positional = {QStringLiteral("tb06_unit_basic"), QStringLiteral("tb07_unit"),
                                    QStringLiteral("tb01_private_basic"), QStringLiteral("tb02_private"),
                                    QStringLiteral("tb03_pri_detail")};
    for (const DataFileKind kind :
         {DataFileKind::DWZHNew, DataFileKind::DWZHDetail, DataFileKind::ZGZH, DataFileKind::ZGZHDetail,
          DataFileKind::ZLLogsHJ, DataFileKind::ZLLogsBJ, DataFileKind::ZLLogsHJ_YQ, DataFileKind::ZLLogs,
          DataFileKind::JSTZList}) {
        const QList<DataLayoutId> sections = DataFileSections(kind);
        // A kind can have several sections, each with its own layout, so the section index goes
        // into DataRecordRow together with the kind.
        for (int s = 0; s < sections.size(); ++s) {
            SCOPED_TRACE(DataFileKindName(kind).toStdString() + " section " + std::to_string(s));
            // The text "1" passes as a number as well as plain text, so one filler serves the
            // fields of all layouts.
            QStringList fields(DataLayoutOf(sections[s]).fields.size(), QStringLiteral("1"));
            fields[0] = QStringLiteral("10"); // an account type where the layout starts with one
            // The base-adjustment list skips records in other states, and a skipped record would
            // leave no row to check. Shorter layouts have no eighth field to set.
            if (fields.size() > 7)
                fields[7] = QStringLiteral("010"); // the base-adjustment list's state: stored
            const auto row = DataRecordRow(kind, s, 0, fields);
            ASSERT_TRUE(row);
            // Columns and values are paired by index in the insert below, so the two lists must
            // have equal length.
            ASSERT_EQ(row->columns.size(), row->values.size());
            QStringList tableColumns;
            zkw::db::Query q(&conn);
            q.open(QStringLiteral("select name from pragma_table_info(?)"), {row->table});
            for (q.first(); !q.eof(); q.next())
                tableColumns << q.field(0).asString().toLower();
            // SQLite returns no rows for an unknown table instead of an error, so an empty list
            // here means the table name is wrong.
            ASSERT_FALSE(tableColumns.isEmpty()) << row->table.toStdString();
            QStringList wanted;
            for (const QString& c : row->columns) {
                // SQLite compares column names without regard to case, hence the lower case on
                // both sides.
                EXPECT_TRUE(tableColumns.contains(c.toLower())) << c.toStdString();
                wanted << c.toLower();
            }
            if (positional.contains(row->table)) {
                // Only the leading columns are compared: the table may have further columns after
                // those that the row fills.
                EXPECT_EQ(wanted, tableColumns.mid(0, wanted.size()));
            }
            // And the row goes in.
            QStringList marks(row->values.size(), QStringLiteral("?"));
            EXPECT_NO_THROW(conn.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                                          .arg(row->table, row->columns.join(u','), marks.join(u',')),
                                      row->values));
        }
    }
}

// Each case is one staff record, compared as the whole list of nine fields, so a cut in the wrong
// place also shows in the fields after it.
TEST(DataFileReader, CutsFieldsByWidthInUtf16Units)
{
    // Twenty units in UTF-16 but sixty bytes in UTF-8: a reader that cut the raw bytes would end
    // the name after the sixth character.
    const QString twenty = QStringLiteral("欧阳司马诸葛上官东方皇甫尉迟公孙慕容长孙");
    ASSERT_EQ(twenty.size(), 20);
    // An empty salary comes back as "0", while an empty loan state, unit or residence stays empty,
    // so only number fields get the zero. In the last case the name takes 21 units and the sex
    // only the two left before offset 59. That gives "11", the salary picks up the lost digit as
    // "04500.50", and from there on the columns are aligned again.
    const struct {
        const char* name;
        QString line;
        QStringList fields;
    } cases[] = {
        {"twenty Chinese characters fill the name",
         person(QStringLiteral("123456780205"), twenty),
         {"123456780205", "110105194912310029", "194912", twenty, "110", "4500.50", "0", "887460931205",
          "01"}},
        {"a short line leaves the trailing fields empty",
         QStringLiteral("123456780205110105194912310029194912张三"),
         {"123456780205", "110105194912310029", "194912", QStringLiteral("张三"), "", "0", "", "", ""}},
        {"text beyond the record is ignored",
         person(QStringLiteral("123456780205"), QStringLiteral("李四")) + QStringLiteral("surplus 多余"),
         {"123456780205", "110105194912310029", "194912", QStringLiteral("李四"), "110", "4500.50", "0",
          "887460931205", "01"}},
        {"control characters are trimmed, U+3000 and DEL are kept",
         fixed({{QStringLiteral("\t123456789\x02"), 12},
                {QStringLiteral("110105194912310029"), 18},
                {QStringLiteral("194912"), 6},
                {QStringLiteral("\x01　王五　\x1f"), 20},
                {QStringLiteral("\x7f"), 3}}),
         {"123456789", "110105194912310029", "194912", QStringLiteral("　王五　"), "\x7f", "0", "", "", ""}},
        // A character of two UTF-16 units across the end of its field stays whole in it; the next field
        // starts after it, one unit short.
        {"a character outside the BMP is never split",
         QStringLiteral("123456780205110105194912310029194912") + twenty.left(19) + QStringLiteral("\U00020000") +
             QStringLiteral("1104500.50  088746093120501"),
         {"123456780205", "110105194912310029", "194912", twenty.left(19) + QStringLiteral("\U00020000"), "11",
          "04500.50", "0", "887460931205", "01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The separator and the end line make it a complete staff file; the record under test is
        // the only one in the first section.
        const DataFileContents f = parsed(
            file({c.line, QStringLiteral("--"), QStringLiteral("DATATIME20240630")}), DataFileKind::ZGZH);
        ASSERT_EQ(f.sections[0].size(), 1);
        EXPECT_EQ(f.sections[0][0].fields, c.fields);
    }
}

// Each block takes one file shape. What is checked is which section a record lands in, whether the
// end line was recognised and what counts as an error.
TEST(DataFileReader, SectionsAndEndLines)
{
    const QString p1 = person(QStringLiteral("123456780205"), QStringLiteral("张三"));
    const QString a1 = account(QStringLiteral("123456780205"));
    const QString a2 = account(QStringLiteral("209123456781"));
    const QString end = QStringLiteral("DATATIME20240630");
    {
        SCOPED_TRACE("three sections, byte-order mark, CR LF, lines after the end ignored");
        // Mixes a byte-order mark, CR LF and a line after the end, so that these are proved to
        // work together.
        const DataFileContents f =
            parsed("\xEF\xBB\xBF" + file({p1, QStringLiteral("--"), a1, QStringLiteral("--"), a2, end,
                                          QStringLiteral("junk")},
                                         "\r\n"),
                   DataFileKind::ZGZH);
        ASSERT_EQ(f.sections.size(), 3);
        EXPECT_EQ(f.sections[0].size(), 1);
        EXPECT_EQ(f.sections[1].size(), 1);
        ASSERT_EQ(f.sections[2].size(), 1);
        EXPECT_EQ(f.sections[2][0].fields[0], QStringLiteral("209123456781"));
        EXPECT_EQ(f.sections[2][0].line, 5);
        EXPECT_TRUE(f.endSeen);
        EXPECT_EQ(f.dataTime, QStringLiteral("20240630"));
        // Seven lines including the one after the end line. CR LF counts as one break, and the
        // final terminator opens no eighth line.
        EXPECT_EQ(f.lineCount, 7);
        // A carriage return alone breaks a line as well.
        const DataFileContents cr = parsed(file({p1, QStringLiteral("--"), a1, end}, "\r"), DataFileKind::ZGZH);
        EXPECT_EQ(cr.sections[1].size(), 1);
        EXPECT_TRUE(cr.endSeen);
    }
    {
        SCOPED_TRACE("an empty section: two separators in a row");
        // The second separator still moves on by one section, so the account lands in the third
        // and the second stays empty.
        const DataFileContents f =
            parsed(file({p1, QStringLiteral("--"), QStringLiteral("--"), a2, end}), DataFileKind::ZGZH);
        EXPECT_EQ(f.sections[1].size(), 0);
        EXPECT_EQ(f.sections[2].size(), 1);
    }
    {
        SCOPED_TRACE("no end line");
        // A missing end line is no parse error. It is only reported through endSeen, and the
        // records read so far are kept.
        const DataFileContents f = parsed(file({p1, QStringLiteral("--"), a1}), DataFileKind::ZGZH);
        EXPECT_FALSE(f.endSeen);
        EXPECT_EQ(f.sections[1].size(), 1);
        EXPECT_TRUE(f.dataTime.isEmpty());
    }
    // Only 48 units of a record that is 1490 long; the reader takes short lines, so the remaining
    // fields need not be laid out.
    const QString payment =
        fixed({{QStringLiteral("T001"), 20}, {QStringLiteral("V001"), 20}, {QStringLiteral("20240105"), 8}});
    const QString detail = fixed(
        {{QStringLiteral("T001"), 20}, {QStringLiteral("V001"), 20}, {QStringLiteral("123456780205"), 12}});
    {
        SCOPED_TRACE("supplementary log without \"==\": payment records only");
        // Without the "==" line, both records stay in the first section, and the detail section
        // still exists but is empty.
        const DataFileContents f =
            parsed(file({payment, payment, QStringLiteral("EOF")}), DataFileKind::ZLLogsBJ);
        EXPECT_EQ(f.sections[0].size(), 2);
        EXPECT_EQ(f.sections[1].size(), 0);
        EXPECT_TRUE(f.endSeen);
    }
    {
        SCOPED_TRACE("supplementary log with details; a DATATIME line is no end of a log");
        // The end mark of a log is recognised by how the line begins, so text after EOF does not
        // matter.
        const DataFileContents f =
            parsed(file({payment, QStringLiteral("=="), detail, QStringLiteral("EOF but more")}),
                   DataFileKind::ZLLogsBJ);
        EXPECT_EQ(f.sections[1].size(), 1);
        EXPECT_TRUE(f.endSeen);
        // The file parses without error, but only EOF closes a log, so endSeen stays false here.
        EXPECT_FALSE(parsed(file({payment, end}), DataFileKind::ZLLogsHJ).endSeen);
    }
    {
        SCOPED_TRACE("unit transactions: a first line \"--\" is skipped");
        const QString t = fixed({{QStringLiteral("10"), 2},
                                 {QStringLiteral("887460931205"), 12},
                                 {QStringLiteral("100"), 13},
                                 {QStringLiteral("0.5"), 13},
                                 {QStringLiteral("20240105"), 8}});
        // Reads the same record with and without the leading separator. Counted as a section
        // change, the "--" would have moved the record out of the first section or been refused.
        const DataFileContents with = parsed(file({QStringLiteral("--"), t, end}), DataFileKind::DWZHDetail);
        const DataFileContents without = parsed(file({t, end}), DataFileKind::DWZHDetail);
        ASSERT_EQ(with.sections[0].size(), 1);
        EXPECT_EQ(with.sections[0][0].fields, without.sections[0][0].fields);
    }
    {
        SCOPED_TRACE("unit file without supplementary account: three lines; a blank line is no record");
        const QString unit =
            fixed({{QStringLiteral("887460931205"), 12}, {QStringLiteral("明湖示例有限公司"), 255}});
        const QString basic = fixed(
            {{QStringLiteral("887460931205"), 12}, {QStringLiteral("01"), 4}, {QStringLiteral("25"), 6}});
        // This kind has no separators: the first line is the unit record and the following ones
        // are its accounts. The line of blanks holds the place of the supplementary account and
        // adds nothing to the section.
        const DataFileContents f =
            parsed(file({unit, basic, QStringLiteral("  "), end}), DataFileKind::DWZHNew);
        EXPECT_EQ(f.sections[0].size(), 1);
        EXPECT_EQ(f.sections[1].size(), 1);
        EXPECT_TRUE(f.endSeen);
        EXPECT_EQ(parseError(file({unit, basic, basic, basic, end}), DataFileKind::DWZHNew),
                  QStringLiteral("第4行：结束行之前多了一条记录"));
    }
    EXPECT_EQ(parseError(file({p1, "--", a1, "--", a2, "--", a2, end}), DataFileKind::ZGZH),
              QStringLiteral("第6行：多余的分隔行“--”"));
}

// The messages are compared in full where they are fixed, since they have to lead a user to the
// exact line and field.
TEST(DataFileReader, RefusesWhatIsNoDataFile)
{
    const QString end = QStringLiteral("DATATIME20240630");
    // The salary holds two letters O in place of zeros. The message gives line and field counted
    // from 1, the column name and the text as found.
    EXPECT_EQ(parseError(file({person(QStringLiteral("123456780205"), QStringLiteral("张三"),
                                      QStringLiteral("110"), QStringLiteral("45OO.50")),
                               end}),
                         DataFileKind::ZGZH),
              QStringLiteral("第1行第6个字段（salary）不是数字：“45OO.50”"));
    EXPECT_EQ(parseError(file({QStringLiteral("--"),
                               account(QStringLiteral("123456780205"), QStringLiteral("1e3")), end}),
                         DataFileKind::ZGZH),
              QStringLiteral("第2行第4个字段（month_pay）不是数字：“1e3”"));
    // The literal is split because a hexadecimal escape takes all hex digits that follow, and
    // "def" would become part of \xfe. The bad bytes stand on the second line, which the message
    // has to name.
    EXPECT_EQ(parseError(QByteArray("abc\n\xff\xfe"
                                    "def\n"),
                         DataFileKind::ZLLogs),
              QStringLiteral("数据文件不是UTF-8文本（第2行）"));

    DataFileContents out;
    QString error;
    zkwtest::TempDir dir;
    QFile big(dir.file(QStringLiteral("0758")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the limit, the smallest size that must be refused.
    ASSERT_TRUE(big.resize(kMaxDataFileBytes + 1)); // sparse: nothing is written
    big.close();
    EXPECT_FALSE(ReadDataFile(big.fileName(), DataFileKind::ZLLogs, out, error));
    EXPECT_EQ(error, QStringLiteral("数据文件过大（超过128MB）"));
    EXPECT_FALSE(ReadDataFile(QStringLiteral("/nonexistent/9203"), DataFileKind::ZGZH, out, error));
    // Only the beginning is compared; what follows the colon is left open.
    EXPECT_TRUE(error.startsWith(QStringLiteral("数据文件无法打开：")));
}

TEST(DataFileConversions, OneTable)
{
    // The sex cases go through the row builder and read index 4. For code 12801 the sealing
    // account is recognised by its nine-digit core: in field 11 it gives A0T, in field 18 only it
    // gives F55, in neither F05. The payment state changes its rule on 27 March 2019: before,
    // result 0000 is enough for "2" and 0001 needs the second code 0000; from that day the second
    // code alone decides.
    const struct {
        const char* what;
        QString got;
        // For the unit amounts this is the sum of both inputs at four decimals, with ties to the
        // even digit and no trailing zeros: 0.00005 gives 0, 0.00015 gives 0.0002. A binary double
        // cannot hold such a tie exactly, so these cases catch rounding done on doubles.
        QString want;
    } cases[] = {
        {"sex 110", DataRecordRow(DataFileKind::ZGZH, 0, 0, {"a", "", "", "", "110"})->values[4].toString(),
         "1"},
        {"sex 220", DataRecordRow(DataFileKind::ZGZH, 0, 0, {"a", "", "", "", "220"})->values[4].toString(),
         "0"},
        {"sex other number",
         DataRecordRow(DataFileKind::ZGZH, 0, 0, {"a", "", "", "", "120"})->values[4].toString(), "9"},
        {"sex not a number",
         DataRecordRow(DataFileKind::ZGZH, 0, 0, {"a", "", "", "", "M"})->values[4].toString(), ""},
        {"sex empty", DataRecordRow(DataFileKind::ZGZH, 0, 0, {"a", "", "", "", ""})->values[4].toString(),
         ""},
        {"account type 1", AccountTypeFromLog("1"), "10"},
        {"account type 2", AccountTypeFromLog("2"), "20"},
        {"account type empty", AccountTypeFromLog(""), "20"},
        {"result 0000", ResultFromLog("0000"), "1"},
        {"result 0001", ResultFromLog("0001"), "0"},
        {"result empty", ResultFromLog(""), "0"},
        {"bjyy 50", SuppReasonFromLog("50"), "1"},
        {"bjyy 51", SuppReasonFromLog("51"), "51"},
        {"13201", BusinessTypeFromLog("13201", "", ""), "A05"},
        {"13203", BusinessTypeFromLog("13203", "", ""), "A00"},
        {"13207", BusinessTypeFromLog("13207", "", ""), "A21"},
        {"13208", BusinessTypeFromLog("13208", "", ""), "A23"},
        {"13003", BusinessTypeFromLog("13003", "", ""), "A09"},
        {"12801 into the sealing account", BusinessTypeFromLog("12801", "604172953", ""), "A0T"},
        {"12801 field 11 wins over field 18", BusinessTypeFromLog("12801", "604172954", "604172953"), "A0T"},
        {"12801 from the sealing account", BusinessTypeFromLog("12801", "887460931", "604172954"), "F55"},
        {"12801 otherwise", BusinessTypeFromLog("12801", "887460931", "887460932"), "F05"},
        {"12801 full account is no core", BusinessTypeFromLog("12801", "604172953205", ""), "F05"},
        {"other code unchanged", BusinessTypeFromLog("19999", "", ""), "19999"},
        {"before: result 0000", PaymentStateOf("20190326", "0000", "0002"), "2"},
        {"before: result 0001, paid", PaymentStateOf("20190326", "0001", "0000"), "2"},
        {"before: result 0001, not paid", PaymentStateOf("20190326", "0001", "0001"), "3"},
        {"before: other result", PaymentStateOf("20190326", "9999", "0000"), "3"},
        {"from: paid", PaymentStateOf("20190327", "9999", "0000"), "2"},
        {"from: failed", PaymentStateOf("20190327", "0000", "0002"), "3"},
        {"from: to be queried", PaymentStateOf("20190327", "0000", "0001"), "1"},
        {"later: to be queried", PaymentStateOf("20240101", "0000", ""), "1"},
        {"tie 0.00005 to even", UnitDetailAmount("0.00005", "0").value(), "0"},
        {"tie 0.00015 to even", UnitDetailAmount("0.00015", "").value(), "0.0002"},
        {"above the tie", UnitDetailAmount("0.000050001", "0").value(), "0.0001"},
        {"negative tie", UnitDetailAmount("-0.00015", "0").value(), "-0.0002"},
        {"sum, shortest form", UnitDetailAmount("1234.5000", "0.50").value(), "1235"},
        {"sum with decimals", UnitDetailAmount("100.12", "-0.0201").value(), "100.0999"},
        {"two empties", UnitDetailAmount("", "").value(), "0"},
    };
    // EXPECT rather than ASSERT, so one wrong conversion does not hide the cases after it; the
    // label says which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
    // A comma is no decimal point here: the whole amount is refused with an empty result instead
    // of being read as 12.
    EXPECT_FALSE(UnitDetailAmount("12,5", "0"));

    const struct {
        const char* text;
        // An invalid QVariant means the text must be refused. Whole values are expected as qint64
        // even when written with a point, as in "12.00" or "5."; a real fraction is expected as
        // double.
        QVariant value;
    } numbers[] = {
        {"", qint64(0)},    {"0", qint64(0)},     {"0012", qint64(12)},  {"12.00", qint64(12)},
        {"-3", qint64(-3)}, {"12.5", 12.5},       {".5", 0.5},           {"5.", qint64(5)},
        {"+7.25", 7.25},    {"1e3", QVariant()},  {"1.2.3", QVariant()}, {"-", QVariant()},
        {".", QVariant()},  {"12 3", QVariant()}, {"０１", QVariant()},
    };
    for (const auto& n : numbers) {
        // The texts are UTF-8 because one case holds full-width digits, which must not pass as a
        // number.
        const QVariant v = NumberValue(QString::fromUtf8(n.text));
        EXPECT_EQ(v.isValid(), n.value.isValid()) << n.text;
        if (n.value.isValid()) {
            // QVariant compares numbers across numeric types, so the value check alone would
            // accept a double 12.0 where qint64 12 is wanted.
            EXPECT_EQ(v.typeId(), n.value.typeId()) << n.text;
            EXPECT_EQ(v, n.value) << n.text;
        }
    }
}

// Row values can be copied, converted, derived or left out. In the unit transactions two amounts
// become one, so seven fields give six values: 100.00015 plus 0.5 is 100.50015, a tie at four
// decimals, which goes to the even 100.5002.
TEST(DataFileRows, DerivedValuesAndSkippedRecords)
{
    // A skipped record becomes a list with one marker text, so it can be compared like a row and
    // cannot be mistaken for an empty one.
    const auto values = [](DataFileKind k, int s, int i, const QStringList& f) {
        const auto row = DataRecordRow(k, s, i, f);
        return row ? row->values : QVariantList{QStringLiteral("<skipped>")};
    };
    const QStringList acct = {"209123456781", QStringLiteral("张三"), "887460931205", "900", "1", "0",
                              "202405"};
    // Section 2: a basic account keeps itself, any other is supplementary with its basic twin.
    EXPECT_EQ(values(DataFileKind::ZGZH, 1, 0, {"123456780205"}).mid(0, 3),
              (QVariantList{"10", "123456780205", "123456780205"}));
    // The type and the basic account are not in the file: both are derived from the account
    // number, and the remaining fields move along behind them.
    EXPECT_EQ(values(DataFileKind::ZGZH, 1, 0, acct).mid(0, 4),
              (QVariantList{"20", "209123456781", "123456780205", QStringLiteral("张三")}));
    // Section 3: supplementary accounts only.
    EXPECT_EQ(values(DataFileKind::ZGZH, 2, 0, {"209123456781"}).mid(0, 3),
              (QVariantList{"20", "209123456781", "123456780205"}));
    // A record without an account number gives no row at all in this section.
    EXPECT_EQ(values(DataFileKind::ZGZH, 2, 0, {""}), QVariantList{"<skipped>"});
    // Staff transactions: the basic account of a supplementary one.
    EXPECT_EQ(values(DataFileKind::ZGZHDetail, 0, 0, {"20", "209123456781"}).mid(0, 3),
              (QVariantList{"20", "209123456781", "123456780205"}));
    EXPECT_EQ(values(DataFileKind::ZGZHDetail, 0, 0, {"10", "123456780205"}).mid(0, 3),
              (QVariantList{"10", "123456780205", "123456780205"}));
    // Unit accounts by position.
    EXPECT_EQ(values(DataFileKind::DWZHNew, 1, 0, {"887460931205"}).first(), QVariant("10"));
    // The unit file carries no account type. The position of the record in its section decides it:
    // index 0 gives 10, index 1 gives 20.
    EXPECT_EQ(values(DataFileKind::DWZHNew, 1, 1, {"887460931205"}).first(), QVariant("20"));
    // Unit transactions: one amount.
    EXPECT_EQ(values(DataFileKind::DWZHDetail, 0, 0,
                     {"10", "887460931205", "100.00015", "0.5", "20240105", "B01", "汇缴"}),
              (QVariantList{"10", "887460931205", 100.5002, "20240105", "B01", QStringLiteral("汇缴")}));
    // Base-adjustment list: only the normal state.
    const QStringList jstz = {
        "10", "123456780205", "123456780205", QStringLiteral("张三"), "110105194912310029", "x",
        "y",  "010",          "900"};
    EXPECT_EQ(values(DataFileKind::JSTZList, 0, 0, jstz),
              (QVariantList{"10", "123456780205", "123456780205", QStringLiteral("张三"),
                            "110105194912310029", qint64(900)}));
    QStringList stopped = jstz;
    stopped[7] = QStringLiteral("021");
    EXPECT_EQ(values(DataFileKind::JSTZList, 0, 0, stopped), QVariantList{"<skipped>"});
    // Supplementary-payment details: fields 1 to 9, the second period empty, the name last.
    const auto detail = DataRecordRow(
        DataFileKind::ZLLogsBJ, 1, 0,
        {"T1", "V1", "123456780205", "50", "202301", "202303", "2", "300", "600", QStringLiteral("张三")});
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->columns, (QStringList{"operid", "voucher_num", "pri_account", "bjyy", "datefrom1",
                                            "dateto1", "jcbl1", "ybje1", "bjhj1", "datefrom2", "dateto2",
                                            "jcbl2", "ybje2", "bjhj2", "bjhe", "remark", "name"}));
    EXPECT_EQ(detail->values,
              (QVariantList{"T1", "V1", "123456780205", "1", "202301", "202303", "2", "300", "600", "", "",
                            "0", "0", "0", "600", "", QStringLiteral("张三")}));
    // Staff business log: 17 columns, the sending unit not stored.
    QStringList log(18);
    log[2] = "12801";
    log[6] = "1";
    log[7] = "4500";
    log[10] = "887460931";
    log[12] = "0000";
    log[17] = "604172953";
    const auto staffLog = DataRecordRow(DataFileKind::ZLLogs, 0, 0, log);
    ASSERT_TRUE(staffLog);
    EXPECT_EQ(staffLog->columns.size(), 17);
    // Field 18 has no column of its own, yet it still decides the type: it holds the sealing
    // account while field 11 does not, so 12801 becomes F55.
    EXPECT_EQ(staffLog->values[2], QVariant("F55"));
    EXPECT_EQ(staffLog->values[6], QVariant("10"));
    EXPECT_EQ(staffLog->values[7], QVariant(qint64(4500)));
    EXPECT_EQ(staffLog->values[12], QVariant("1"));
    // Remittance log: account type and payment state.
    QStringList remit(19);
    // The last day of the older payment rule. With result 0001, the code 0000 in field 11 makes
    // the state "2"; one day later that code alone would decide.
    remit[2] = "20190326";
    remit[4] = "1";
    remit[8] = "0001";
    remit[10] = "0000";
    const auto hj = DataRecordRow(DataFileKind::ZLLogsHJ_YQ, 0, 0, remit);
    ASSERT_TRUE(hj);
    EXPECT_EQ(hj->table, QStringLiteral("ZLOperSerial_HJ_BG_YQ"));
    EXPECT_EQ(hj->values[4], QVariant("10"));
    // The state takes the place of the raw code at the same index, so the code itself is not in
    // the row.
    EXPECT_EQ(hj->values[10], QVariant("2"));
}

// The staff file's sex and basic account are read in place for plain digits and ASCII accounts: every
// form, plain or not, gives what the general routines give.
TEST(DataFileRows, SexAndBasicAccountAsTheGeneralRoutines)
{
    // Leading zeros, a value beyond the signed 64-bit range, blanks on either side, a letter,
    // nothing and full-width digits: forms where a shortcut for plain digits could differ from the
    // general conversion.
    for (const QString& code : QStringList{"110", "220", "0110", "000000000000000220", "120", "0", "9999999999999999999",
                                " 110", "110 ", "M", "", QStringLiteral("１１０")}) {
        const auto row = DataRecordRow(DataFileKind::ZGZH, 0, 0, {"a", "", "", "", code});
        ASSERT_TRUE(row);
        EXPECT_EQ(row->values[4].toString(), SexFromCoreCode(code)) << code.toStdString();
    }
    // Varies the last character, the length and the script of the prefix, so that the shortcut is
    // also tried on accounts it must leave to the general routine.
    for (const QString& account : QStringList{"209123456789", "209123456780", "20912345678X", "2091234567890",
                                   "2091234", "", QStringLiteral("２０９123456789")}) {
        // An empty account would be skipped in this section, so a single blank stands in for it
        // and a row still comes back.
        const auto row = DataRecordRow(DataFileKind::ZGZH, 2, 0, {account.isEmpty() ? QStringLiteral(" ") : account});
        const auto detail = DataRecordRow(DataFileKind::ZGZHDetail, 0, 0, {"20", account});
        ASSERT_TRUE(row && detail);
        // Compares with the account as stored in the row, since the input may have been replaced
        // by the blank above; the transaction row below is checked against the original account.
        EXPECT_EQ(row->values[2].toString(), BasicAccountOf(row->values[1].toString())) << account.toStdString();
        EXPECT_EQ(detail->values[2].toString(), BasicAccountOf(account)) << account.toStdString();
    }
}

// Checks single formatted lines first, then a whole file on disk, which the reader must give back
// unchanged.
TEST(DataFileWriter, PadsCutsAndRoundTrips)
{
    const DataLayout& unit = DataLayoutOf(DataLayoutId::UnitAccount);
    // One value more than the layout has fields. The surplus must be dropped rather than lengthen
    // the record.
    const QStringList basic = {"887460931205",
                               "01",
                               "25",
                               "24",
                               "202405",
                               "22500.5",
                               "24",
                               "20100301",
                               "",
                               "NJ0001",
                               "2024",
                               "12",
                               "2010-03",
                               "12",
                               "1",
                               "2024-05-10 10:00:00",
                               "ignored extra value"};
    const QString line = FormatDataRecord(unit, basic);
    EXPECT_EQ(line.size(), 118);
    // The first three fields are 12, 4 and 6 wide, 22 together, which shows that values stand at
    // the left and blanks follow.
    EXPECT_EQ(line.left(22),
              QStringLiteral("887460931205") + QStringLiteral("01  ") + QStringLiteral("25    "));

    // A value longer than its field is cut; a character beyond the basic plane is never split.
    const DataLayout& person = DataLayoutOf(DataLayoutId::StaffPerson);
    const QString longName = QStringLiteral("甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥");
    // Only four of nine values are given; the rest of the record is filled with blanks, so the
    // length stays 84. The name has 22 characters and loses its last two.
    const QString cut = FormatDataRecord(person, {"123456780205", "", "", longName});
    EXPECT_EQ(cut.size(), 84);
    EXPECT_EQ(cut.mid(36, 20), longName.left(20));
    const QString wide =
        QStringLiteral("一二三四五六七八九十一二三四五六七八九") + QString::fromUcs4(U"\U00020000");
    ASSERT_EQ(wide.size(), 21);
    const QString noSplit = FormatDataRecord(person, {"123456780205", "", "", wide, "110"});
    EXPECT_EQ(noSplit.size(), 84);
    // The pair would take units 20 and 21 of a field of 20, so it is left out whole and a blank
    // fills the place. The reader does the opposite and keeps such a character, shortening the
    // next field.
    EXPECT_EQ(noSplit.mid(36, 20), wide.left(19) + u' ');
    // The sex still starts at offset 56: the dropped character did not shift the fields after it.
    EXPECT_EQ(noSplit.mid(56, 3), QStringLiteral("110"));
    for (const QChar c : noSplit)
        EXPECT_FALSE(c.isSurrogate());

    zkwtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("9201_"));
    const QStringList unitValues = {"887460931205", QStringLiteral("明湖示例有限公司"),
                                    QStringLiteral("明湖市 一路 1 号")};
    QString error;
    // The order is the one the reader expects for this kind: unit record, account record, end
    // line.
    ASSERT_TRUE(WriteDataFile(path,
                              {FormatDataRecord(DataLayoutOf(DataLayoutId::UnitBasic), unitValues), line,
                               DataTimeLine(QDate(2024, 6, 30))},
                              error));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The literal is split after the byte-order mark, since the digits that follow would otherwise
    // count as part of the \xBF escape.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "887460931205"));
    // The last line is terminated as well, and the date in the end line is written as eight digits
    // without separators.
    EXPECT_TRUE(bytes.endsWith("\r\nDATATIME20240630\r\n"));

    DataFileContents back;
    ASSERT_TRUE(ReadDataFile(path, DataFileKind::DWZHNew, back, error)) << error.toStdString();
    EXPECT_TRUE(back.endSeen);
    EXPECT_EQ(back.dataTime, QStringLiteral("20240630"));
    // The blanks inside the third value survive because only the ends of a field are trimmed; the
    // padding added by the writer is gone.
    EXPECT_EQ(back.sections[0][0].fields.mid(0, 3), unitValues);
    // All sixteen fields come back as the same text, the empty ninth one included, and the surplus
    // value was never written.
    EXPECT_EQ(back.sections[1][0].fields, basic.mid(0, 16));
    // The writer creates no missing directories and reports the failure through its return value.
    EXPECT_FALSE(WriteDataFile(dir.file(QStringLiteral("no/such/folder/x")), {}, error));
}

} // namespace
