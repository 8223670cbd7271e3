#include "DataModule.h"
#include "Records.h"
#include "ScriptedUi.h"
#include "CodeLists.h"
#include "TemplateDb.h"
#include "TestSupport.h"

#include <QFileInfo>

#include <QDir>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(AppTitleForVersion("10.3.0.0017"), "雇主缴存助手终端 （直联10.3版）");
    EXPECT_EQ(AppTitleForVersion("1.0.0.0001"), "雇主缴存助手终端 （直联1.0版）");
}

TEST_F(DataModuleTest, ServerErrorListInItsOrder)
{
    TDM dm;
    ASSERT_EQ(ServerErrorList.size(), 43);
    EXPECT_EQ(ServerErrorList.first(), "(11)数据库错误");
    EXPECT_EQ(ServerErrorList.at(19), "(30)没有该身份证号");
    EXPECT_EQ(ServerErrorList.at(20), "(40)密钥不同步");
    EXPECT_EQ(ServerErrorList.at(21), "(31)没有补充账户");
    EXPECT_EQ(ServerErrorList.last(), "(99)未定义");
}

TEST_F(DataModuleTest, MemoryTablesFeedTheirDataSources)
{
    TDM dm;
    EXPECT_EQ(TDM::reportDataSources().size(), 16);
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
    EXPECT_FALSE(QFileInfo::exists(tmp.file("absent.db")));
}

TEST_F(DataModuleTest, OpensAndReopensTheDatabase)
{
    SysInfo.Mdb = QStringLiteral("Zkw.mdb");
    MakeTemplateDb(tmp.file("Zkw.mdb"));
    TDM dm;
    ASSERT_TRUE(dm.ConfigDB());
    dm.Conn.exec("insert into OperSerial (operid, opertype) values ('x', '54')");
    // Each sign-in opens again; the rows stay.
    ASSERT_TRUE(dm.ConfigDB());
    EXPECT_EQ(dm.Conn.scalar("select count(*) from OperSerial where operid = 'x'").toInt(), 1);
    // The lists are loaded at the end of the opening.
    EXPECT_FALSE(CodeList103.isEmpty());
}

} // namespace
