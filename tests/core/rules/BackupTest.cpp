// Backup, restore and emptying of tables, through the scripted user interface.

#include "Backup.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DbConnection.h"
#include "Records.h"
#include "RulesFixture.h"
#include "Upgrades.h"

#include "ScriptedUi.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using zkw::ui::FileDialogKind;
using zkw::ui::MsgIcon;
using zkwtest::column;

namespace {

// Sets up a running copy of the program in a temporary folder: a data module on a database made by
// stage2005.sql, and a scripted interface that answers the dialogs. A test queues the expected
// file dialogs and messages first and then calls RunBackup, RunRestore or EmptyTables, because the
// answers are taken while the call is still running. Most outcomes are judged by comparing dumps
// of the data taken before and after.
class Maintenance : public ::testing::Test {
protected:
    // Declared before the data module so that the folder is destroyed after it: members go in
    // reverse order, and the open database lies in this folder.
    zkwtest::TempDir dir;
    std::unique_ptr<TDM> dm;
    zkwtest::ScriptedUi ui;

    void SetUp() override
    {
        // The slash is part of the value, as other paths are formed by appending to it. It is set
        // before the TDM is created, which already uses the program folder.
        SysInfo.AppPath = dir.path() + u'/';
        SysInfo.Mdb = QStringLiteral("Zkw.mdb");
        dm = std::make_unique<TDM>();
        DM = dm.get();
        // A running copy: the run lock held shared, as the program's opening holds it.
        DatabaseLock(dir.file(QStringLiteral("Zkw.mdb"))).lockShared();
        dm->Conn.open(dir.file(QStringLiteral("Zkw.mdb")));
        zkwtest::runScript(dm->Conn, QStringLiteral("stage2005.sql"));
        dm->ConnDB();
    }
    void TearDown() override
    {
        // The global pointer is cleared first, so that it does not point at a deleted data module
        // once the object is gone.
        DM = nullptr;
        dm.reset();
    }
    zkw::db::Connection& conn() { return dm->Conn; }
    QStringList data() { return zkwtest::dataDump(conn()); }
    QStringList keptCopies()
    {
        // Files with this name pattern are databases set aside by a restore. An empty result after
        // a refused restore shows that no such copy was left behind.
        return QDir(dir.path()).entryList({QStringLiteral("Zkw_恢复前*.qodb")}, QDir::Files);
    }
    // A database file at the 2005 stage, with the given statements run on it.
    QString olderDatabase(const QString& name, const QStringList& statements)
    {
        const QString file = dir.file(name);
        zkw::db::Connection c;
        c.open(file);
        zkwtest::runScript(c, QStringLiteral("stage2005.sql"));
        for (const QString& sql : statements)
            c.exec(sql);
        return file;
    }
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(Maintenance, BackupThenRestoreGivesBackTheSameData)
{
    const QString backup = dir.file(QStringLiteral("b.qodb"));
    // The target already exists with other content, so the backup has to replace it rather than
    // fail.
    writeFile(QStringLiteral("b.qodb"), "an older file of the same name");
    const QStringList before = data();

    ui.expectFileDialog({backup}, FileDialogKind::Save);
    ui.expectMessage(QStringLiteral("备份完成！"), zkw::ui::IDOK, MsgIcon::Information);
    RunBackup(*dm);
    EXPECT_TRUE(CheckRestoreFile(backup).isEmpty());

    // One table loses its rows and another gains one. A restore that merged rows into the live
    // data instead of replacing it would leave employee 9 behind and be caught.
    conn().exec(QStringLiteral("delete from tb02_private"));
    conn().exec(QStringLiteral("insert into employee (empid, pri_account) values ('9', '001200000999')"));
    const QStringList changed = data();

    ui.expectFileDialog({backup}, FileDialogKind::Open);
    ui.expectMessage(QStringLiteral("恢复完成！"), zkw::ui::IDOK, MsgIcon::Information);
    EXPECT_TRUE(RunRestore(*dm));
    EXPECT_TRUE(conn().isOpen());
    EXPECT_EQ(data(), before);

    // The replaced database is kept beside it.
    const QStringList kept = keptCopies();
    ASSERT_EQ(kept.size(), 1);
    zkw::db::Connection old;
    old.open(dir.file(kept.first()), true);
    // The copy holds the state just before the restore, later changes included, so those changes
    // are not lost.
    EXPECT_EQ(zkwtest::dataDump(old), changed);
}

TEST_F(Maintenance, BackupDialogOutcomes)
{
    // An empty selection stands for a dialog closed without a file. A backup then ends without a
    // message, while a restore in the same case reports an error.
    ui.expectFileDialog({}, FileDialogKind::Save);
    RunBackup(*dm);
    ui.expectFileDialog({QStringLiteral(" ")}, FileDialogKind::Save);
    ui.expectMessage(QStringLiteral("没有输入备份文件名！"), zkw::ui::IDOK, MsgIcon::Error);
    RunBackup(*dm);
    ui.expectFileDialog({dir.file(QStringLiteral("no/such/folder/x.qodb"))}, FileDialogKind::Save);
    ui.expectMessage(QStringLiteral("数据备份失败！"), zkw::ui::IDOK, MsgIcon::Error);
    RunBackup(*dm);
    SysInfo.AppName = QStringLiteral("雇主缴存助手");
    EXPECT_EQ(DefaultBackupName(QDate(2023, 8, 1)), QStringLiteral("雇主缴存助手备份2023-08-01.qodb"));
}

TEST_F(Maintenance, BackupOntoTheLiveDatabaseIsRefused)
{
    const QString live = dir.file(QStringLiteral("Zkw.mdb"));
    // A second name for the live file. Comparing path strings would not reveal that both lead to
    // the same database.
    ASSERT_TRUE(QFile::link(live, dir.file(QStringLiteral("link.qodb"))));
    const QStringList before = data();
    const QString refused = QStringLiteral("不能备份到正在使用的数据库文件本身，请另选备份文件名！");
    // Three spellings of one file: the plain path, the symbolic link and a path with a redundant
    // dot. Writing a backup over the database it is read from could destroy the data, so the
    // target has to be recognised whichever way it is written.
    for (const QString& target : {live, dir.file(QStringLiteral("link.qodb")), dir.path() + QStringLiteral("/./Zkw.mdb")}) {
        SCOPED_TRACE(target.toStdString());
        ui.expectFileDialog({target}, FileDialogKind::Save);
        ui.expectMessage(refused, zkw::ui::IDOK, MsgIcon::Error);
        RunBackup(*dm);
        EXPECT_EQ(data(), before);
        // The refusal must leave no half-made .part file, and the link must still be a link and
        // not a plain file put in its place.
        EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
        EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("link.qodb"))).isSymLink());
    }
    // Later saves still work.
    EXPECT_EQ(conn().exec(QStringLiteral("insert into employee (empid, pri_account) values ('8', '001200000998')")), 1);
}

TEST_F(Maintenance, RestoreWhileAnotherCopyRunsIsRefused)
{
    const QString backup = dir.file(QStringLiteral("b.qodb"));
    ui.expectFileDialog({backup}, FileDialogKind::Save);
    ui.expectMessage(QStringLiteral("备份完成！"));
    RunBackup(*dm);
    conn().exec(QStringLiteral("insert into employee (empid, pri_account) values ('9', '001200000999')"));
    const auto hash = [](const QString& f) {
        QFile file(f);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                              : QByteArray();
    };
    const QString live = dir.file(QStringLiteral("Zkw.mdb"));
    const QByteArray liveBefore = hash(live), backupBefore = hash(backup);
    const QStringList before = data();
    {
        // Stands for a second running copy on the same folder. It reports in-use before the
        // restore is tried, which shows that the database really is held by both. The enclosing
        // block ends its life before the second attempt.
        zkwtest::DbHolder other(dir.path());
        EXPECT_EQ(other.compaction(), QStringLiteral("in-use"));
        ui.expectFileDialog({backup}, FileDialogKind::Open);
        ui.expectMessage(QStringLiteral("本系统的另一个程序正在使用数据库，不能恢复！请先退出其他程序后再恢复。"),
                         zkw::ui::IDOK, MsgIcon::Error);
        EXPECT_FALSE(RunRestore(*dm));
        EXPECT_EQ(hash(live), liveBefore);
        EXPECT_EQ(hash(backup), backupBefore);
        EXPECT_TRUE(keptCopies().isEmpty());
        EXPECT_TRUE(conn().isOpen());
        EXPECT_EQ(data(), before);
        EXPECT_EQ(other.say(QStringLiteral("quit")), QStringLiteral("ok"));
    }
    // Alone again, the restore goes through.
    ui.expectFileDialog({backup}, FileDialogKind::Open);
    ui.expectMessage(QStringLiteral("恢复完成！"));
    EXPECT_TRUE(RunRestore(*dm));
    // Employee 9 was added after the backup, so a count of 0 proves that the data was replaced.
    // Adding the row again proves that the restored database accepts writes.
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from employee where empid = '9'")).toInt(), 0);
    EXPECT_EQ(conn().exec(QStringLiteral("insert into employee (empid, pri_account) values ('9', '001200000999')")), 1);
}

TEST_F(Maintenance, RestoreRefusesWhatIsNotADatabaseOfThisSystem)
{
    // Four kinds of wrong file are tried: plain text, no bytes at all, a real database without
    // this system's tables, and a file that does not exist.
    writeFile(QStringLiteral("text.qodb"), "姓名,账号\n张三,001200000105\n");
    writeFile(QStringLiteral("empty.qodb"), "");
    {
        zkw::db::Connection other;
        other.open(dir.file(QStringLiteral("other.qodb")));
        other.exec(QStringLiteral("create table t (a text)"));
    }
    const QStringList before = data();
    for (const char* name : {"text.qodb", "empty.qodb", "other.qodb", "missing.qodb"}) {
        SCOPED_TRACE(name);
        ui.expectFileDialog({dir.file(QString::fromLatin1(name))}, FileDialogKind::Open);
        ui.expectMessage(QString(), zkw::ui::IDOK, MsgIcon::Error);
        EXPECT_FALSE(RunRestore(*dm));
        EXPECT_TRUE(ui.messages().last().text.startsWith(QStringLiteral("所选文件不是本系统的备份文件，不能恢复！")));
        EXPECT_TRUE(conn().isOpen());
        EXPECT_EQ(data(), before);
        EXPECT_TRUE(keptCopies().isEmpty());
    }
    ui.expectFileDialog({}, FileDialogKind::Open);
    ui.expectMessage(QStringLiteral("没有输入要恢复的文件名！"), zkw::ui::IDOK, MsgIcon::Error);
    EXPECT_FALSE(RunRestore(*dm));
    ui.expectFileDialog({QString()}, FileDialogKind::Open);
    ui.expectMessage(QStringLiteral("文件异常，文件名为空！"), zkw::ui::IDOK, MsgIcon::Error);
    EXPECT_FALSE(RunRestore(*dm));
    EXPECT_TRUE(conn().isOpen());
    EXPECT_EQ(data(), before);
}

// The checks only read the chosen file: a backup caught in the middle of a write (a journal still beside
// it) is neither rolled back nor restored; file and journal stay byte for byte.
TEST_F(Maintenance, TheRestoreChecksOnlyReadTheChosenFile)
{
    ui.expectFileDialog({dir.file(QStringLiteral("b.qodb"))}, FileDialogKind::Save);
    ui.expectMessage(QStringLiteral("备份完成！"), zkw::ui::IDOK, MsgIcon::Information);
    RunBackup(*dm);
    const QString src = dir.file(QStringLiteral("b.qodb"));
    const QString copy = dir.file(QStringLiteral("torn.qodb"));
    {
        // Makes a torn backup: a transaction is left open while the file and its journal are
        // copied, so the copy holds some of the new pages and the journal holds what is needed to
        // undo them.
        zkw::db::Connection writer;
        writer.open(src, true);
        writer.exec(QStringLiteral("pragma cache_size = 1")); // changed pages reach the file before the commit
        writer.begin();
        writer.exec(QStringLiteral("create table filler (b blob)"));
        // 200 rows of 3000 random bytes make about 600 KB, far beyond the one-page cache set
        // above, so SQLite has to write pages to the file before a commit.
        writer.exec(QStringLiteral("insert into filler with recursive n(i) as (select 1 union all select i + 1 from n "
                                   "where i < 200) select randomblob(3000) from n"));
        writer.exec(QStringLiteral("update tb02_private set name = 'x'"));
        ASSERT_TRUE(QFile::exists(src + QStringLiteral("-journal")));
        ASSERT_TRUE(QFile::copy(src, copy));
        ASSERT_TRUE(QFile::copy(src + QStringLiteral("-journal"), copy + QStringLiteral("-journal")));
        writer.rollback();
    }
    auto sha = [](const QString& f) {
        QFile in(f);
        return in.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256)
                                            : QByteArray();
    };
    // The hashes are taken before the restore. An ordinary SQLite open that reads the copy would
    // find the journal, roll the file back and remove the journal, and both hashes would show it.
    const QByteArray file = sha(copy), journal = sha(copy + QStringLiteral("-journal"));
    const QStringList before = data();
    ui.expectFileDialog({copy}, FileDialogKind::Open);
    ui.expectMessage(QString(), zkw::ui::IDOK, MsgIcon::Error);
    EXPECT_FALSE(RunRestore(*dm));
    EXPECT_EQ(sha(copy), file);
    EXPECT_EQ(sha(copy + QStringLiteral("-journal")), journal);
    EXPECT_EQ(data(), before);
}

TEST_F(Maintenance, RestoringAnOlderBackupUpgradesItBeforeUse)
{
    const QString old = olderDatabase(QStringLiteral("old.qodb"),
                                      {QStringLiteral("update tb02_private set name = '王五' where pri_account = '001200000106'")});
    // Emptied so that the departments compared at the end must come from a reload during the
    // restore.
    DeptList.clear();
    ui.expectFileDialog({old}, FileDialogKind::Open);
    ui.expectMessage(QStringLiteral("恢复完成！"));
    EXPECT_TRUE(RunRestore(*dm));
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from SysParam where ParamID = 'Alter_OperSerial_opermemo'")).toInt(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("select name from v_zhxx_new where pri_account = '001200000106'")).toString(),
              QStringLiteral("王五"));
    EXPECT_EQ(DeptList, (QStringList{"(001)财务部", "(000)无部门"}));
}

TEST_F(Maintenance, ARestoredFileThatCannotBeUpgradedGivesWayToTheDatabaseBeforeIt)
{
    // A database of this system whose 2005 step cannot run: the table it creates is already there.
    const QString broken = olderDatabase(QStringLiteral("broken.qodb"), {QStringLiteral("create table tb_anolog (x text)"),
                                                                         QStringLiteral("delete from tb02_private")});
    // Present in the live database alone. The chosen file also has tb02_private emptied, so the
    // two dumps differ and a swap that was not undone could not pass.
    conn().exec(QStringLiteral("insert into employee (empid, pri_account) values ('77', '001200000177')"));
    const QStringList before = data();

    ui.expectFileDialog({broken}, FileDialogKind::Open);
    ui.expectMessage(QString(), zkw::ui::IDOK, MsgIcon::Error);
    // Two messages come in order: the failed step, then the failed restore. The step's name is
    // therefore looked for in the last message but one.
    ui.expectMessage(QStringLiteral("数据恢复失败！"), zkw::ui::IDOK, MsgIcon::Error);
    EXPECT_FALSE(RunRestore(*dm));
    EXPECT_TRUE(ui.messages().at(ui.messages().size() - 2).text.contains(QStringLiteral("CRE_ANO_TB")));
    EXPECT_TRUE(conn().isOpen());
    EXPECT_EQ(data(), before);
    EXPECT_EQ(conn().path(), dir.file(QStringLiteral("Zkw.mdb")));
}

TEST_F(Maintenance, EmptyingTablesIsAllOrNothingAndLogged)
{
    // Three entries that must not be offered: CodeTab with blanks around it, OperSerial in lower
    // case, and a table that does not exist. Their titles are missing from the list expected
    // below, so blanks and case must not hide a protected table.
    conn().exec(QStringLiteral("insert into tabcn (tabname, tabname_cn) values (' CodeTab ', '代码表')"));
    conn().exec(QStringLiteral("insert into tabcn (tabname, tabname_cn) values ('operserial', '操作日志')"));
    conn().exec(QStringLiteral("insert into tabcn (tabname, tabname_cn) values ('no_such_table', '不存在的表')"));
    const QStringList titles = EmptiableTableTitles(conn());
    EXPECT_EQ(titles, (QStringList{"职工个人总账表", "职工工号表", "基数调整信息采集", "基数调整信息采集回填表", "直联业务记录表"}));

    // A title that is not on the list: nothing is emptied.
    const QStringList before = data();
    ui.expectMessage(QStringLiteral("是否删除选中表的记录?如果删除最好先备份数据!"), zkw::ui::IDOK, MsgIcon::Question);
    ui.expectMessage(QStringLiteral("删除失败!"), zkw::ui::IDOK, MsgIcon::Error);
    // The first title could be emptied on its own, the second is not on the list. One bad title is
    // enough to leave the rows of the good one in place.
    EXPECT_FALSE(EmptyTables(*dm, {QStringLiteral("职工个人总账表"), QStringLiteral("代码表")}));
    EXPECT_EQ(data(), before);

    ui.expectMessage(QStringLiteral("请选择所要删除的表!"), zkw::ui::IDOK, MsgIcon::Error);
    EXPECT_FALSE(EmptyTables(*dm, {}));
    ui.expectMessage(QString(), zkw::ui::IDCANCEL);
    EXPECT_FALSE(EmptyTables(*dm, {QStringLiteral("职工工号表")}));
    EXPECT_EQ(data(), before);

    ui.expectMessage(QString(), zkw::ui::IDOK);
    ui.expectMessage(QStringLiteral("删除成功!"), zkw::ui::IDOK, MsgIcon::Information);
    EXPECT_TRUE(EmptyTables(*dm, {QStringLiteral("职工个人总账表"), QStringLiteral("职工工号表")}));
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from tb02_private")).toInt(), 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from employee")).toInt(), 0);
    // One log row per emptied table, in the order given, with type 56 and the table's real name
    // rather than its title.
    EXPECT_EQ(column(conn(), QStringLiteral("select opertype || '|' || opermemo from OperSerial where opertype = '56' "
                                            "order by operid")),
              (QStringList{"56|用户删除表格:tb02_private", "56|用户删除表格:employee"}));
}

} // namespace
