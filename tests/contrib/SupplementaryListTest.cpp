// The supplementary-payment list document, read back with unzip and python-docx.

#include "../core/rules/DataModuleFixture.h"
#include "../platform/workbook/PythonTools.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "OfficeTemplates.h"
#include "ScriptedUi.h"
#include "SupplementaryList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>

using namespace zkwtest;
using namespace Qt::StringLiterals;
using zkw::ui::FileDialogKind;
using zkw::ui::MsgIcon;

namespace {

// Person k of the picker's list: cell 0 blank, then the 16 columns.
QStringList listRow(const QString& type, int k, const QString& reason = u"(3)基数调整"_s)
{
    // The cells follow from k: k = 1 gives account 000123401205, identity number
    // 110101199003070001 and a last cell of 3602. Padding to two digits keeps the account at 12
    // characters for k up to 99.
    return {QString(), type, u"0001234"_s + u"%1"_s.arg(k, 2, 10, QChar(u'0')) + u"205"_s, u"职工%1"_s.arg(k),
            u"11010119900307%1"_s.arg(k, 4, 10, QChar(u'0')), reason, u"202301"_s, u"202312"_s, u"12%"_s, u"300"_s,
            u"3600"_s, QString(), QString(), QString(), u"0.00"_s, u"0.00"_s, QString::number(3600 + k * 2)};
}

QList<QStringList> people(const QString& type, int n)
{
    QList<QStringList> rows;
    for (int k = 1; k <= n; ++k)
        rows << listRow(type, k);
    return rows;
}

// Tests the archive with unzip before parsing it, so a damaged file is told apart from wrong
// content. The checks are EXPECT because ASSERT cannot be used in a function that returns a value;
// without valid JSON the result is an empty object, whose lookups read as empty.
QJsonObject readDocx(const QString& file)
{
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-tq"_s, file});
    EXPECT_TRUE(unzip.waitForFinished());
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    const PythonRun run = runPython(sourceDir() + u"/tests/platform/office/read_docx.py"_s, {file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return QJsonDocument::fromJson(run.out).object();
}

// Counts from 1, while the JSON arrays count from 0. A position that does not exist gives an empty
// string, the same answer as an empty cell.
QString cell(const QJsonObject& json, int table, int row, int col)
{
    return json["tables"][table - 1][row - 1][col - 1].toString();
}

// The newline between pieces stops the end of one cell and the start of the next from forming a
// match that stands on no page.
QString allText(const QJsonObject& json)
{
    QStringList texts;
    for (const QJsonValue& p : json["paragraphs"].toArray())
        texts << p.toString();
    for (const QJsonValue& t : json["tables"].toArray())
        for (const QJsonValue& r : t.toArray())
            for (const QJsonValue& c : r.toArray())
                texts << c.toString();
    return texts.join(u'\n');
}

// Gives each test its own copy of the template below dir, so that a test can delete it without
// touching the application's copy. The account set here is the one the documents are searched for.
class SupplementaryListDoc : public DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        DataModuleOnTemplate::SetUp();
        SysInfo.CompanyName = u"岷安市示例有限公司"_s;
        SysInfo.Account = u"887460931205"_s;
        // QFile::copy creates no folders, so this one has to exist first.
        ASSERT_TRUE(QDir(dir.path()).mkpath(u"Interface"_s));
        ASSERT_TRUE(QFile::copy(zkw::office::templatePath(appDir(), zkw::office::kSupplementaryListTemplate),
                                zkw::office::templatePath(dir.path(), zkw::office::kSupplementaryListTemplate)));
    }
    // Runs the list with the save dialog answered by `file`, then what `then` expects.
    bool make(ScriptedUi& ui, const QString& zhlx, const QList<QStringList>& list, const QString& file,
              const std::function<void()>& then = {})
    {
        // Answers are queued before the call, in the order they are needed: the file dialog first,
        // then whatever `then` adds.
        ui.expectFileDialog({file}, FileDialogKind::Save);
        if (then)
            then();
        return MakeSupplementaryList(zhlx, list, date);
    }
    const QDate date{2024, 3, 15};

};

// Eight persons fit on a page, so 17 need three pages of 8, 8 and 1. Persons start in table row 3;
// row 11 holds the count and sum of the page, row 12 those of the whole list.
TEST_F(SupplementaryListDoc, SeventeenPersonsOnThreePages)
{
    ScriptedUi ui;
    QList<QStringList> list = people(u"基本"_s, 17);
    list.insert(3, listRow(u"补充"_s, 99)); // another account type is left out
    const QString out = dir.file(u"list.docx"_s);
    ASSERT_TRUE(make(ui, u"10"_s, list, out, [&] { ui.expectOpenUrl(); }));
    EXPECT_EQ(ui.openedUrls().value(0).toLocalFile(), out);
    qint64 total = 0;
    // For k = 1 to 17 this is 17 x 3600 + 2 x 153 = 61506. The 补充 row would have added another
    // 3798.
    for (int k = 1; k <= 17; ++k)
        total += 3600 + k * 2;
    EXPECT_EQ(RptBJQC.Num, 17);
    EXPECT_EQ(RptBJQC.Total, total);

    const QJsonObject json = readDocx(out);
    ASSERT_EQ(json["tables"].toArray().size(), 3);
    const QString all = allText(json);
    EXPECT_FALSE(all.contains(QRegularExpression(uR"(\[(unitname|unitcode|year|month|day|pages|page)\])"_s))) << all.toStdString();
    EXPECT_EQ(all.count(u"887460931205"_s), 3);
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(all.contains(u"第%1页　共3页"_s.arg(page))) << page;
    EXPECT_TRUE(all.contains(u"填表日期：2024年03月15日"_s));
    EXPECT_EQ(cell(json, 1, 3, 1), "1");
    EXPECT_EQ(cell(json, 1, 3, 2), "职工1");
    EXPECT_EQ(cell(json, 1, 3, 3), "110101199003070001");
    EXPECT_EQ(cell(json, 1, 3, 4), "000123401205");
    EXPECT_EQ(cell(json, 1, 3, 5), "③");
    EXPECT_EQ(cell(json, 1, 3, 6), "202301--202312");
    // These indexes count from 0, so [0][2][5] is the same period cell that cell(json, 1, 3, 6)
    // reads.
    EXPECT_EQ(json["sizes"][0][2][5].toArray().first().toDouble(), 6.5);
    EXPECT_EQ(cell(json, 1, 3, 14), "3602");
    EXPECT_EQ(cell(json, 2, 3, 1), "9");
    EXPECT_EQ(cell(json, 3, 3, 1), "17");
    EXPECT_EQ(cell(json, 3, 4, 1), "");
    const int perPage[] = {8, 8, 1};
    // k runs on across the pages: page 1 sums to 28872, page 2 to 29000 and page 3 to 3634,
    // together 61506.
    int k = 0;
    for (int page = 1; page <= 3; ++page) {
        qint64 sum = 0;
        for (int i = 0; i < perPage[page - 1]; ++i)
            sum += 3600 + (++k) * 2;
        EXPECT_EQ(cell(json, page, 11, 4), QString::number(perPage[page - 1])) << page;
        EXPECT_EQ(cell(json, page, 11, 5), QString::number(sum)) << page;
        EXPECT_EQ(cell(json, page, 12, 4), "17") << page;
        EXPECT_EQ(cell(json, page, 12, 5), QString::number(total)) << page;
    }
}

// Exactly eight persons must not start a second page, so the page count and the whole count are
// both 8. Type 20 takes the 补充 rows and prints the account that SuppAccountOf derives, in place of
// the company's own.
TEST_F(SupplementaryListDoc, EightPersonsOnOnePageAndTheSupplementaryAccount)
{
    ScriptedUi ui;
    const QString out = dir.file(u"supp"_s); // the extension is added
    ASSERT_TRUE(make(ui, u"20"_s, people(u"补充"_s, 8), out, [&] { ui.expectOpenUrl(); }));
    const QJsonObject json = readDocx(out + u".docx"_s);
    ASSERT_EQ(json["tables"].toArray().size(), 1);
    EXPECT_EQ(cell(json, 1, 11, 4), "8");
    EXPECT_EQ(cell(json, 1, 12, 4), "8");
    const QString all = allText(json);
    EXPECT_TRUE(all.contains(SuppAccountOf(u"887460931205"_s)));
    EXPECT_FALSE(all.contains(u"887460931205"_s));
}

TEST_F(SupplementaryListDoc, NothingWrittenWithoutPersonsOrTemplate)
{
    ScriptedUi ui;
    const QString out = dir.file(u"none.docx"_s);
    // Type 10 takes the 基本 rows, and this list has none.
    EXPECT_FALSE(make(ui, u"10"_s, people(u"补充"_s, 3), out,
                      [&] { ui.expectMessage(u"没有补缴数据！"_s, zkw::ui::IDOK, MsgIcon::Information); }));
    ui.expectFileDialog({}, FileDialogKind::Save); // cancelled
    // Called directly, because make() would answer the dialog with a file name.
    EXPECT_FALSE(MakeSupplementaryList(u"10"_s, people(u"基本"_s, 3), date));
    ASSERT_TRUE(QFile::remove(zkw::office::templatePath(dir.path(), zkw::office::kSupplementaryListTemplate)));
    EXPECT_FALSE(make(ui, u"10"_s, people(u"基本"_s, 3), out, [&] {
        ui.expectMessage(u"请确保您电脑已安装WORD,并且模版文件存在"_s, zkw::ui::IDOK, MsgIcon::Information);
    }));
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(ui.busyDepth(), 0);
}

TEST_F(SupplementaryListDoc, AnExistingFileIsKeptUnlessReplacedWhole)
{
    ScriptedUi ui;
    const QString out = dir.file(u"old.docx"_s);
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // A failed open gives an empty array, which differs from "old", so a lost file fails the check
    // too.
    const auto content = [&] {
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_FALSE(make(ui, u"10"_s, people(u"基本"_s, 2), out,
                      [&] { ui.expectMessage(u"文件已存在,要覆盖吗?"_s, zkw::ui::IDCANCEL); }));
    EXPECT_EQ(content(), "old");

    {
        // A folder that cannot be written (not for root, who writes anyway): the old file stays, with the message.
        const QString locked = dir.file(u"locked"_s);
        ASSERT_TRUE(QDir().mkpath(locked));
        const QString lockedFile = locked + u"/old.docx"_s;
        ASSERT_TRUE(QFile::copy(out, lockedFile));
        // Without write permission no file can be created or renamed in the folder. Execute
        // permission stays, because the file inside is still opened by name.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile probe(locked + u"/probe"_s);
        const bool writable = probe.open(QIODevice::WriteOnly);
        if (writable)
            probe.remove();
        if (!writable) {
            EXPECT_FALSE(make(ui, u"10"_s, people(u"基本"_s, 2), lockedFile, [&] {
                ui.expectMessage(u"文件已存在,要覆盖吗?"_s, zkw::ui::IDOK);
                ui.expectMessage(u"覆盖失败，请先关闭文档！"_s, zkw::ui::IDOK, MsgIcon::Error);
            }));
            QFile f(lockedFile);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "old");
        }
        // Write permission is needed again before the folder's content can be deleted.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // A name taken by a folder with content cannot be replaced by anyone: the folder stays as it was.
    const QString taken = dir.file(u"taken.docx"_s);
    ASSERT_TRUE(QDir().mkpath(taken + u"/inner"_s));
    EXPECT_FALSE(make(ui, u"10"_s, people(u"基本"_s, 2), taken, [&] {
        ui.expectMessage(u"文件已存在,要覆盖吗?"_s, zkw::ui::IDOK);
        ui.expectMessage(u"覆盖失败，请先关闭文档！"_s, zkw::ui::IDOK, MsgIcon::Error);
    }));
    EXPECT_TRUE(QFileInfo(taken + u"/inner"_s).isDir());

    // Comes last because it replaces the "old" content that the cancelled case and the copy above
    // depend on. The count of 2 in row 12 shows that the new list was written.
    EXPECT_TRUE(make(ui, u"10"_s, people(u"基本"_s, 2), out, [&] {
        ui.expectMessage(u"文件已存在,要覆盖吗?"_s, zkw::ui::IDOK);
        ui.expectOpenUrl();
    }));
    EXPECT_EQ(cell(readDocx(out), 1, 12, 4), "2");
}

// Codes 1, 3 and 6 become circled numerals, while 7 and 12 come back as plain digits. An item
// without a bracketed number gives an empty mark.
TEST(SupplementaryListMarks, ReasonCodes)
{
    const struct {
        const char* item;
        const char* mark;
    } cases[] = {{"(1)未及时缴存", "①"}, {"(3)基数调整", "③"}, {"(6)漏缴", "⑥"}, {"(7)其他", "7"}, {"(12)x", "12"}, {"无", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ReasonMark(QString::fromUtf8(c.item)), QString::fromUtf8(c.mark)) << c.item;
}

} // namespace
