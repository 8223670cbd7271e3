/*
 * Checks what creating a TDM puts in place and how ConfigDB opens, refuses and reopens a database.
 * Creation reads the global SysInfo and fills further settings, the download and upload folders,
 * the error list and the memory tables, without opening the database. ConfigDB then takes the file
 * named by SysInfo.Mdb in the program folder. A missing or unfit file brings two messages and a
 * result of false, and an unfit file must stay unchanged with the connection closed.
 */
#include "DataModule.h"
#include "Records.h"
#include "ScriptedUi.h"
#include "CodeLists.h"
#include "TemplateDb.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <QDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The global records are reset first and then given this test's folder, because the TDM created in
// a test reads them in its constructor.
class DataModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalRecords();
        SysInfo.AppPath = tmp.path() + u'/';
        SysInfo.IP = QStringLiteral("data.example");
    }
    zkwtest::TempDir tmp;
};

TEST_F(DataModuleTest, CreationFillsFixedSettings)
{
    QStringList cookies;
    // The hook has to be in place before the TDM is created, as the cookie is set during creation.
    // It captures a local list by reference and is therefore taken out again straight afterwards.
    PrintHostCookieHook() = [&cookies](const QString& host, const QString& name, const QString& value) {
        cookies << host + u'|' + name + u'|' + value;
    };
    TDM dm;
    PrintHostCookieHook() = nullptr;
    EXPECT_EQ(cookies, QStringList{"data.example|unitprint1|" + SysInfo.PhysicalAddress});
    EXPECT_EQ(SysInfo.AppYear, 2023);
    EXPECT_EQ(SysInfo.strAppYear, "2023");
    EXPECT_EQ(SysInfo.AppLastYear, 2022);
    EXPECT_EQ(SysInfo.strAppLastYear, "2022");
    EXPECT_EQ(SysInfo.AppYearBeforeLast, 2021);
    EXPECT_EQ(SysInfo.strAppYearBeforeLast, "2021");
    EXPECT_TRUE(SysInfo.IsFirst);
    EXPECT_TRUE(SysInfo.isAll);
    EXPECT_EQ(SysInfo.RptPath, SysInfo.AppPath + "Reports/");
    EXPECT_EQ(FtpParams.FtpIP, "data.example");
    EXPECT_TRUE(QDir(tmp.file("download")).exists());
    EXPECT_TRUE(QDir(tmp.file("upload")).exists());
    EXPECT_FALSE(dm.Conn.isOpen()); // creation does not open the database
    EXPECT_EQ(SysInfo.AppName, AppTitleForVersion(SysInfo.Ver));
    EXPECT_EQ(SysInfo.Ver.split('.').size(), 4);
    EXPECT_EQ(SysInfo.Ver.section('.', 3).size(), 4);
}

TEST(DataModuleTitle, ShowsTheFirstTwoVersionNumbers)
{
    // The last two of the four numbers are dropped: 10.3.0.0017 gives 10.3.
    EXPECT_EQ(AppTitleForVersion("10.3.0.0017"), "雇主缴存助手终端 （直联10.3版）");
    EXPECT_EQ(AppTitleForVersion("1.0.0.0001"), "雇主缴存助手终端 （直联1.0版）");
}

TEST_F(DataModuleTest, ServerErrorListInItsOrder)
{
    TDM dm;
    ASSERT_EQ(ServerErrorList.size(), 43);
    EXPECT_EQ(ServerErrorList.first(), "(11)数据库错误");
    // The list is not sorted by code: 40 stands between 30 and 31, and this order is part of what
    // the test fixes.
    EXPECT_EQ(ServerErrorList.at(19), "(30)没有该身份证号");
    EXPECT_EQ(ServerErrorList.at(20), "(40)密钥不同步");
    EXPECT_EQ(ServerErrorList.at(21), "(31)没有补充账户");
    EXPECT_EQ(ServerErrorList.last(), "(99)未定义");
}

TEST_F(DataModuleTest, MemoryTablesFeedTheirDataSources)
{
    TDM dm;
    EXPECT_EQ(TDM::reportDataSources().size(), 16);
    // A data source that names a table the module does not have would throw here, as the unknown
    // name further down does.
    for (const auto& [source, table] : TDM::reportDataSources())
        EXPECT_NO_THROW(dm.memTable(table)) << source.toStdString();
    auto& zy = dm.memTable("kbmMemTable_ZYTZ");
    EXPECT_EQ(zy.fields().size(), 9);
    EXPECT_EQ(zy.fields().at(4).name, "fOutCmpName");
    EXPECT_EQ(zy.fields().at(4).size, 42);
    EXPECT_EQ(dm.memTable("kbmMemTable_FCSHB").fields().at(6).type, QMetaType::Int);
    EXPECT_THROW(dm.memTable("nope"), zkw::db::Error);
    EXPECT_NE(dm.query("AQTEMP"), nullptr);
}

TEST_F(DataModuleTest, MissingDatabaseFailsVisibly)
{
    TDM dm;
    SysInfo.Mdb = QStringLiteral("absent.db");
    zkwtest::ScriptedUi ui;
    ui.expectMessage({}, zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
    ui.expectMessage("单位切换失败！", zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
    EXPECT_FALSE(dm.ConfigDB());
    // By default SQLite creates a missing file when it opens one, which would leave an empty
    // database behind.
    EXPECT_FALSE(QFileInfo::exists(tmp.file("absent.db")));
}

// A file of no bytes is no database of this system: refused in words the user reads, the connection
// closed, the file left as it was.
TEST_F(DataModuleTest, EmptyDatabaseFileIsRefusedAndLeftAlone)
{
    TDM dm;
    SysInfo.Mdb = QStringLiteral("empty.mdb");
    QFile f(tmp.file("empty.mdb"));
    // SQLite accepts a file of no bytes as a new, empty database, so opening it does not fail by
    // itself and the refusal needs a check of its own.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    zkwtest::ScriptedUi ui;
    ui.expectMessage({}, zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
    ui.expectMessage("单位切换失败！", zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
    EXPECT_FALSE(dm.ConfigDB());
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral("是空的或不是本系统的数据库"))) << ui.messages()[0].text.toStdString();
    EXPECT_FALSE(dm.Conn.isOpen());
    EXPECT_EQ(QFileInfo(tmp.file("empty.mdb")).size(), 0);
}

// The opening's own connection is the one checked: a refused file leaves it closed, whatever the check
// found after the file had opened.
TEST_F(DataModuleTest, FaultyFilesAreRefusedWithTheConnectionClosed)
{
    // The first case is no SQLite file at all; the second is a valid one whose tables are not this
    // system's. The reason shown to the user differs accordingly.
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        const char* reason;
    } cases[] = {
        {"not a database",
         [](const QString& file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
         },
         "已损坏或不是数据库文件"},
        {"another program's database",
         [](const QString& file) {
             zkw::db::Connection c;
             c.open(file);
             c.exec("create table t (a)");
         },
         "是空的或不是本系统的数据库"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SysInfo.Mdb = QString::fromLatin1(c.name).replace(u' ', u'_') + QStringLiteral(".mdb");
        const QString file = tmp.file(SysInfo.Mdb);
        c.make(file);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        TDM dm;
        zkwtest::ScriptedUi ui;
        ui.expectMessage({}, zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
        ui.expectMessage("单位切换失败！", zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
        EXPECT_FALSE(dm.ConfigDB());
        ASSERT_EQ(ui.messages().size(), 2);
        EXPECT_TRUE(ui.messages()[0].text.contains(QString::fromUtf8(c.reason))) << ui.messages()[0].text.toStdString();
        EXPECT_FALSE(dm.Conn.isOpen());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
}

TEST_F(DataModuleTest, OpensAndReopensTheDatabase)
{
    SysInfo.Mdb = QStringLiteral("Zkw.mdb");
    MakeTemplateDb(tmp.file("Zkw.mdb"));
    TDM dm;
    ASSERT_TRUE(dm.ConfigDB());
    // This marker row shows that the second opening keeps the existing file rather than making it
    // anew.
    dm.Conn.exec("insert into OperSerial (operid, opertype) values ('x', '54')");
    // Each sign-in opens again; the rows stay.
    ASSERT_TRUE(dm.ConfigDB());
    EXPECT_EQ(dm.Conn.scalar("select count(*) from OperSerial where operid = 'x'").toInt(), 1);
    // The lists are loaded at the end of the opening.
    EXPECT_FALSE(CodeList103.isEmpty());
}

} // namespace
