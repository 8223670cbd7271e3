/*
 * Drives the number map window and the department window the way a user does, by setting fields,
 * clicking buttons and dropping rows. Message boxes, file dialogs and modal windows are answered
 * by a script, so an answer has to be queued before the click that needs it. Results are checked
 * in the queries behind the lists and, where data changes, in the tables themselves. The map
 * window shows the shared query DM->aqGHZH, while the department window has two lists of its own,
 * aqLeft and aqRight.
 */
#include "StaffMapFixture.h"

#include "DataGrid.h"
#include "FormRegistry.h"
#include "TfDupDept.h"
#include "TfFindAll.h"
#include "TfGHZH.h"
#include "TfGHZH_hlp.h"
#include "TfYGBM.h"
#include "Workbook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::FileDialogKind;
using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;

namespace {

class StaffForms : public StaffRoster {
protected:
    // Makes the account's row the current record, which the map window's edit fields follow. Rows
    // are read from 0 but record numbers start at 1. An account that is not in the list leaves the
    // current record as it was.
    void selectAccount(zkw::db::Query& q, const QString& account)
    {
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.value(r, "pri_account").toString() == account)
                q.setRecNo(r + 1);
    }
    // Sorted, so that expectations hold whatever order the list is in.
    QStringList column(const zkw::db::Query& q, const char* field)
    {
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.value(r, field).toString();
        out.sort();
        return out;
    }
};

// --- 工号账号对照表 ---

TEST_F(StaffForms, MapListAndSelection)
{
    TfGHZH f;
    f.show();
    // Lets the events caused by showing the window run before its contents are looked at.
    QTest::qWait(10);
    // Three, not four: the supplementary account has no row.
    EXPECT_EQ(DM->aqGHZH.recordCount(), 3);
    EXPECT_EQ(f.DBGrid1->footerText(0, 1), "3");
    QStringList depts;
    for (int i = 0; i < f.CmbFindDept->count(); ++i)
        depts << f.CmbFindDept->itemText(i);
    EXPECT_EQ(depts, (QStringList{"(000)无部门", "(01)财务部", "(02)市场部", "(0201)华东组"}));
    selectAccount(DM->aqGHZH, "100000002205");
    EXPECT_EQ(f.EdtAccount->text(), "100000002205");
    EXPECT_EQ(f.EdtName->text(), "王芳");
    EXPECT_EQ(f.EdtEmpid->text(), "A2");
    EXPECT_EQ(f.EdtAlias->text(), "小芳");
    EXPECT_TRUE(f.EdtAccount->isReadOnly());
    EXPECT_EQ(f.EdtEmpid->maxLength(), 20);
    EXPECT_EQ(f.EdtAlias->maxLength(), 12);

    // Index 2 is (02), the department of 王芳.
    f.CmbFindDept->setCurrentIndex(2);
    f.BtnFind->click();
    EXPECT_EQ(column(DM->aqGHZH, "pri_account"), QStringList{"100000002205"});
    f.CmbFindDept->setCurrentIndex(0);
    f.EdtFindName->setText("李");
    f.BtnFind->click();
    EXPECT_EQ(column(DM->aqGHZH, "pri_account"), QStringList{"100000003205"});
    // Typed key by key, because setText would bypass the input check of a line edit.
    QTest::keyClicks(f.EdtFindAccount, "1a2");
    EXPECT_EQ(f.EdtFindAccount->text(), "12") << "digits only";
}

TEST_F(StaffForms, MapSave)
{
    TfGHZH f;
    f.show();
    QTest::qWait(10);
    selectAccount(DM->aqGHZH, "100000003205");
    // The blanks around C3 are cut off on saving, as the field shows afterwards.
    f.EdtEmpid->setText(" C3 ");
    f.EdtAlias->setText("娜");
    ui.expectMessage("保存成功!");
    f.BtnSave->click();
    EXPECT_EQ(f.EdtAccount->text(), "100000003205") << "the person is selected again";
    EXPECT_EQ(f.EdtEmpid->text(), "C3");
    EXPECT_TRUE(links().contains("|C3|3"));

    // A2 belongs to 王芳, so the save is refused for the person still selected.
    f.EdtEmpid->setText("A2");
    ui.expectMessage("您输入的工号已存在,请更正后重试!");
    f.BtnSave->click();
    EXPECT_EQ(f.EdtEmpid->text(), "A2") << "the typed number stays for correction";

    // An empty account field is how the window sees that nobody is chosen; clear() works on it
    // although the user cannot type there.
    f.EdtAccount->clear();
    ui.expectMessage("请在列表中选择人员!");
    f.BtnSave->click();

    // A search without result empties the list, which has a message of its own.
    f.EdtFindName->setText("无此人");
    f.BtnFind->click();
    ui.expectMessage("没有记录，无法保存!");
    f.BtnSave->click();
}

// The trigger refuses any update of employee, so the unchanged link A1 shows that nothing of the
// move to B1 was kept.
TEST_F(StaffForms, MapSaveThatFailsSaysSo)
{
    dm->Conn.exec("create trigger no_alias before update on employee begin select raise(abort, 'refused'); end");
    TfGHZH f;
    f.show();
    QTest::qWait(10);
    selectAccount(DM->aqGHZH, "100000001205");
    f.EdtEmpid->setText("B1");
    ui.expectMessage("保存失败！");
    f.BtnSave->click();
    EXPECT_EQ(links(), (QStringList{"01|A1|1", "02|A2|2"}));
}

TEST_F(StaffForms, MapClear)
{
    TfGHZH f;
    f.show();
    QTest::qWait(10);
    // Cancel comes first, to show that the links survive a declined question, then OK on the same
    // window.
    ui.expectMessage("确定清空工号吗？", IDCANCEL);
    f.BtnClear->click();
    EXPECT_EQ(links().size(), 2);
    ui.expectMessage("确定清空工号吗？", IDOK);
    f.BtnClear->click();
    EXPECT_TRUE(links().isEmpty());
    EXPECT_EQ(column(DM->aqGHZH, "empid"), (QStringList{"", "", ""}));
}

TEST_F(StaffForms, MapImportExportAndHelp)
{
    TfGHZH f;
    f.show();
    QTest::qWait(10);
    const QString file = dir.file("map.xlsx");
    zkw::workbook::Sheet map;
    map.setText(0, 0, "部门编号");
    map.setText(0, 1, "工号");
    map.setText(0, 2, "个人账号");
    map.setText(1, 0, "0201");
    map.setText(1, 1, "N3");
    map.setText(1, 2, "100000003205");
    ASSERT_TRUE(zkw::workbook::writeWorkbook(map, file));
    // A known start value: after the import the bar has to be back at 0 and the option enabled
    // again.
    f.ProgressBar1->setValue(0);
    ui.expectFileDialog({file}, FileDialogKind::Open);
    ui.expectMessage("导入成功！");
    f.BtnImport->click();
    EXPECT_TRUE(f.CheckBox1->isEnabled());
    EXPECT_EQ(f.ProgressBar1->value(), 0);
    EXPECT_TRUE(column(DM->aqGHZH, "empid").contains("N3")) << "the list was re-read";

    const QString out = dir.file("list.xls");
    ui.expectFileDialog({out}, FileDialogKind::Save);
    ui.expectMessage("保存成功!");
    f.BtnExport->click();
    auto exported = zkw::workbook::readWorkbook(out);
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->text(0, 0), "部门编号");
    EXPECT_EQ(exported->text(0, 2), "个人账号");
    // The file exists from the first export, so the window asks before overwriting. After Cancel
    // no success message is scripted.
    ui.expectFileDialog({out}, FileDialogKind::Save);
    ui.expectMessage("是否覆盖该文件？", IDCANCEL);
    f.BtnExport->click();

    // The callback stands in for the user while the dialog is open. It returns the dialog's
    // result, so ASSERT_ macros, which need a void function, cannot be used inside.
    ui.expectModal([](QDialog* d) {
        EXPECT_NE(qobject_cast<TfGHZH_hlp*>(d), nullptr);
        EXPECT_EQ(d->windowTitle(), "工号对照表格式说明");
        return int(QDialog::Accepted);
    });
    f.BtnHelp->click();
}

// The registry is searched by class name, so an entry's name has to equal the name in the meta
// object of the form it makes.
TEST_F(StaffForms, TheMenuOpensTheFormsByClassName)
{
    for (const char* name : {"TfGHZH", "TfYGBM"}) {
        const auto entry = zkw::ui::findForm(name);
        ASSERT_TRUE(entry) << name;
        ASSERT_TRUE(entry->make) << name;
        // Made without a parent, so the pointer owns the form and frees it at the end of the
        // round.
        std::unique_ptr<QWidget> form = entry->make(nullptr);
        EXPECT_EQ(form->metaObject()->className(), std::string(name));
    }
    EXPECT_TRUE(zkw::ui::findForm("TfYGBM")->initInfo) << "the list of numbers in several departments comes first";
}

// --- 员工部门对照表 ---

TEST_F(StaffForms, DuplicateLinksAreListedBeforeTheWindowAndGoWhenClosed)
{
    // A1 now has two links, 01 and 02, and therefore counts as a duplicate.
    dm->Conn.exec("insert into deptemp (deptid, empid, orderid) values ('02', 'A1', 3)");
    TfYGBM f;
    ui.expectModal([](QDialog* d) {
        auto* dup = qobject_cast<TfDupDept*>(d);
        EXPECT_NE(dup, nullptr);
        if (!dup)
            return int(QDialog::Rejected);
        // Called directly so that the list is loaded before its rows are counted; it holds both
        // links of A1.
        dup->FormShow();
        EXPECT_EQ(DM->aqDupDept.recordCount(), 2);
        dup->BtnExit->click();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(f.initInfo());
    // Closing the list removes both links of A1, not just the surplus one, and leaves A2 alone.
    EXPECT_EQ(links(), QStringList{"02|A2|2"});
    EXPECT_TRUE(f.initInfo()) << "no list when no number has two links";
}

TEST_F(StaffForms, DepartmentListsAndDrops)
{
    // 赵敏 has no employee row at all, yet has to appear under (000) next to 李娜, who has one with an
    // empty number.
    dm->Conn.exec("insert into tb01_private_basic (pri_account, name, unit_code) values ('100000004205', '赵敏', '1')");
    TfYGBM f;
    f.show();
    QTest::qWait(10);
    EXPECT_EQ(f.ComboBox1->itemText(0), "(000)无部门");
    // The right-hand box has no entry for (000), so its index 0 is (01), while index 0 of the
    // left-hand box is (000).
    EXPECT_EQ(f.ComboBox2->count(), 3);
    EXPECT_EQ(f.ComboBox3->itemText(0), "");
    EXPECT_EQ(f.ComboBox3->itemText(1), "(000)无部门");

    // No department is chosen yet, so the drop ends with this message.
    ui.expectMessage("请选择部门！");
    f.DBGrid1DragDrop(f.DBGrid2->view());

    f.ComboBox1->setCurrentIndex(0);
    // A combo box does not signal a change when its index stays the same, so the handler is called
    // directly.
    f.ComboBox1Change();
    f.ComboBox2->setCurrentIndex(1); // (02)
    f.ComboBox2Change();
    EXPECT_EQ(column(f.aqLeft, "pri_account"), (QStringList{"100000003205", "100000004205"}));
    EXPECT_EQ(column(f.aqRight, "pri_account"), QStringList{"100000002205"});

    // Both bounds are included: rows 0 and 1 are the two people without department.
    f.aqLeft.selectRows(0, 1);
    // The argument is where the drag came from: first the list's own view, then the window.
    f.DBGrid2DragDrop(f.DBGrid2->view());
    f.DBGrid2DragDrop(&f);
    EXPECT_EQ(links().size(), 2) << "a drop from anywhere but the other list does nothing";

    // Neither person has a number, so once the box is answered with OK the account serves as
    // number, as in 02|100000003205|3.
    ui.expectMessage({}, IDOK);
    f.DBGrid2DragDrop(f.DBGrid1->view());
    EXPECT_EQ(links(), (QStringList{"01|A1|1", "02|A2|2", "02|100000003205|3", "02|100000004205|4"}));
    EXPECT_TRUE(f.aqLeft.isEmpty()) << "both lists re-read";
    EXPECT_EQ(f.aqRight.recordCount(), 3);

    // The whole right list back to (01)
    f.ComboBox1->setCurrentIndex(1);
    f.ComboBox1Change();
    f.aqRight.selectRows(0, f.aqRight.recordCount() - 1);
    f.DBGrid1DragDrop(f.DBGrid2->view());
    // Links that exist change their department and keep their orderid, so the numbers 1 to 4 stay
    // as they were.
    EXPECT_EQ(links(), (QStringList{"01|A1|1", "01|A2|2", "01|100000003205|3", "01|100000004205|4"}));
    EXPECT_EQ(f.aqLeft.recordCount(), 4);
    EXPECT_TRUE(f.aqRight.isEmpty());

    // Onto the same department: nothing
    f.ComboBox2->setCurrentIndex(0); // (01)
    f.ComboBox2Change();
    f.aqLeft.selectRows(0, 0);
    f.DBGrid2DragDrop(f.DBGrid1->view());
    EXPECT_EQ(links(), (QStringList{"01|A1|1", "01|A2|2", "01|100000003205|3", "01|100000004205|4"}));
}

// A press on a selected row must not reduce the selection, or a drag could never carry several
// rows; a release without a drag narrows it to the row clicked.
TEST_F(StaffForms, APressOnTheSelectionKeepsItForADragAClickNarrowsIt)
{
    dm->Conn.exec("insert into tb01_private_basic (pri_account, name, unit_code) values ('100000004205', '赵敏', '1')");
    TfYGBM f;
    f.show();
    QTest::qWait(10);
    f.ComboBox1->setCurrentIndex(0);
    f.ComboBox1Change();
    QTableView* view = f.DBGrid1->view();
    view->selectAll();
    QTest::qWait(10);
    EXPECT_EQ(f.aqLeft.selectedBookmarks().size(), 2) << "the whole list is the rows a drag moves";
    // visualRect gives viewport coordinates, so the mouse events go to the viewport and not to the
    // view.
    const QPoint at = view->visualRect(view->model()->index(1, 0)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(f.aqLeft.selectedBookmarks().size(), 2);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    QTest::qWait(10);
    EXPECT_EQ(f.aqLeft.selectedBookmarks().size(), 1);
}

TEST_F(StaffForms, SortingReRunsTheList)
{
    TfYGBM f;
    f.show();
    QTest::qWait(10);
    // The left list has not been opened because no department was chosen, and a click on a title
    // must not open it.
    f.DBGrid1->clickTitle(2);
    EXPECT_FALSE(f.aqLeft.active()) << "a list never opened is not run";
    f.ComboBox2->setCurrentIndex(0);
    f.ComboBox2Change();
    f.DBGrid2->clickTitle(0);
    EXPECT_TRUE(f.aqRight.sql().endsWith(" ORDER BY empid")) << f.aqRight.sql().toStdString();
    // A second click on the same title turns the order round.
    f.DBGrid2->clickTitle(0);
    EXPECT_TRUE(f.aqRight.sql().trimmed().endsWith(" ORDER BY empid DESC")) << f.aqRight.sql().toStdString();
}

TEST_F(StaffForms, Searches)
{
    TfYGBM f;
    f.show();
    QTest::qWait(10);
    // The search into the left list needs a department, and the box starts on its blank entry.
    ui.expectMessage("请选择部门！");
    f.Button1->click();

    f.ComboBox3->setCurrentIndex(1); // (000)无部门
    f.Edit3->setText("李");
    f.Button1->click();
    // The left list follows the search. Its index is 0 where the search box has 1, because the
    // search box has a blank entry before (000).
    EXPECT_EQ(f.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(column(f.aqLeft, "pri_account"), QStringList{"100000003205"});

    // The blank entry is enough for the second button, which searches without a department.
    f.ComboBox3->setCurrentIndex(0);
    f.Edit3->setText("无此人");
    ui.expectMessage("查找不到符合条件的记录！");
    f.Button2->click();
    EXPECT_FALSE(DM->aqFindAll.active());

    f.Edit3->clear();
    ui.expectModal([](QDialog* d) {
        auto* found = qobject_cast<TfFindAll*>(d);
        EXPECT_NE(found, nullptr);
        EXPECT_EQ(DM->aqFindAll.recordCount(), 3) << "people without a number too";
        // EXPECT_NE does not stop the callback, so a wrong dialog type has to be caught before the
        // pointer is used.
        if (found) {
            found->DBGrid1->clickTitle(0);
            EXPECT_TRUE(DM->aqFindAll.sql().endsWith(" ORDER BY deptid")) << DM->aqFindAll.sql().toStdString();
        }
        return int(QDialog::Rejected);
    });
    f.Button2->click();
    // The query is closed once the result window has gone, just as after a search without result.
    EXPECT_FALSE(DM->aqFindAll.active());
}

} // namespace
