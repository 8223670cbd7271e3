/*
 * Drives the table, backup and restore forms through their buttons, on a database made anew for
 * each test. SetUp adds one staff row, and staff() shows whether the forms removed or brought back
 * that row. ScriptedUi answers the message boxes and file dialogs, so an expectation must be
 * queued before the click that raises it.
 */
#include "DataModule.h"
#include "Records.h"
#include "ScriptedUi.h"
#include "TemplateDb.h"
#include "TestSupport.h"
#include "TfBackup.h"
#include "TfRestore.h"
#include "TfTable.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using zkw::ui::FileDialogKind;
using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;

// The three maintenance forms on a fresh database of the program folder.
class MaintenanceForms : public ::testing::Test {
protected:
    // The records are reset before the paths are set, and the database file exists before ConfigDB
    // opens it.
    void SetUp() override
    {
        ResetGlobalRecords();
        SysInfo.AppPath = tmp.path() + u'/';
        SysInfo.Mdb = QStringLiteral("Zkw.mdb");
        MakeTemplateDb(tmp.file("Zkw.mdb"));
        dm = std::make_unique<TDM>();
        DM = dm.get();
        ASSERT_TRUE(dm->ConfigDB());
        dm->Conn.exec("insert into tb02_private (pri_account, name) values ('000000000012', '张三')");
    }
    // DM points into dm, which is destroyed after TearDown, so the global pointer is cleared
    // first.
    void TearDown() override { DM = nullptr; }
    int staff() { return dm->Conn.scalar("select count(*) from tb02_private").toInt(); }

    // Declared before dm and so destroyed after it: the data module is gone before the folder is
    // removed.
    zkwtest::TempDir tmp;
    std::unique_ptr<TDM> dm;
};

TEST_F(MaintenanceForms, TableFormEmptiesTheCheckedTables)
{
    TfTable f;
    EXPECT_EQ(f.windowTitle(), "数据表管理");
    f.show();
    QTest::qWait(20); // the list is filled once the form is up
    auto* list = f.findChild<QListWidget*>("CheckListBox1");
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 1);
    QStringList titles;
    for (int i = 0; i < list->count(); ++i)
        titles << list->item(i)->text();
    // The code table is not offered for emptying; the last check of this test confirms that it
    // still has rows.
    EXPECT_FALSE(titles.contains("CodeTab", Qt::CaseInsensitive));
    EXPECT_TRUE(f.CheckedTitles().isEmpty());

    f.findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_EQ(f.CheckedTitles(), titles);
    f.findChild<QPushButton*>("BitBtn2")->click();
    EXPECT_TRUE(f.CheckedTitles().isEmpty());

    zkwtest::ScriptedUi ui;
    ui.expectMessage("请选择所要删除的表!", IDOK, zkw::ui::MsgIcon::Error);
    f.findChild<QPushButton*>("BitBtn3")->click();

    f.findChild<QPushButton*>("BitBtn1")->click();
    ui.expectMessage("是否删除选中表的记录?如果删除最好先备份数据!", IDCANCEL);
    f.findChild<QPushButton*>("BitBtn3")->click();
    // Cancel at the question leaves the row in place.
    EXPECT_EQ(staff(), 1);

    ui.expectMessage("是否删除选中表的记录?如果删除最好先备份数据!", IDOK).expectMessage("删除成功!");
    f.findChild<QPushButton*>("BitBtn3")->click();
    EXPECT_EQ(staff(), 0);
    EXPECT_GT(dm->Conn.scalar("select count(*) from CodeTab").toInt(), 0);
}

TEST_F(MaintenanceForms, BackupThenRestoreThroughTheForms)
{
    const QString backup = tmp.file("单位备份.qodb");
    {
        TfBackup f;
        EXPECT_EQ(f.windowTitle(), "数据备份");
        zkwtest::ScriptedUi ui;
        // An empty file list stands for a cancelled dialog.
        ui.expectFileDialog({}, FileDialogKind::Save); // cancelled: nothing happens
        f.findChild<QPushButton*>("btnOK")->click();
        ui.expectFileDialog({backup}, FileDialogKind::Save).expectMessage("备份完成！");
        f.findChild<QPushButton*>("btnOK")->click();
    }
    ASSERT_TRUE(QFileInfo::exists(backup));
    // With the row deleted, a count of 1 at the end can come from nothing but the restored backup.
    dm->Conn.exec("delete from tb02_private");

    TfRestore f;
    EXPECT_EQ(f.windowTitle(), "数据恢复");
    zkwtest::ScriptedUi ui;
    ui.expectFileDialog({}, FileDialogKind::Open).expectMessage("没有输入要恢复的文件名！");
    f.findChild<QPushButton*>("btnOK")->click();
    // A restore without a file name must leave the database open.
    EXPECT_TRUE(dm->Conn.isOpen());
    ui.expectFileDialog({backup}, FileDialogKind::Open).expectMessage("恢复完成！");
    f.findChild<QPushButton*>("btnOK")->click();
    // Asserted, because staff() queries this connection next.
    ASSERT_TRUE(dm->Conn.isOpen());
    EXPECT_EQ(staff(), 1);
}

TEST_F(MaintenanceForms, ExitButtonsClose)
{
    TfBackup b;
    TfRestore r;
    TfTable t;
    for (QDialog* d : std::initializer_list<QDialog*>{&b, &r, &t}) {
        d->show();
        // The exit button has a different object name on the table form.
        const char* exitName = d == &t ? "BitBtn4" : "btnCancel";
        d->findChild<QPushButton*>(exitName)->click();
        EXPECT_FALSE(d->isVisible()) << d->objectName().toStdString();
        EXPECT_EQ(d->result(), QDialog::Rejected);
    }
}

} // namespace
