/*
 * Drives the form that lists, filters, sorts, deletes and exports the RPT_BJ entries, against a
 * seeded database. Each test calls FormActivate first, then works the form's own controls and
 * compares the outcome with two views: listed() gives the rows of the form's query in display
 * order, stored() gives what is left in the table. Expected messages and dialog answers are queued
 * in the scripted UI before the click that needs them.
 */
#include "../core/rules/DataModuleFixture.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "ScriptedUi.h"
#include "TfBJGL.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace zkwtest;
using namespace Qt::StringLiterals;
using zkw::ui::FileDialogKind;
using zkw::ui::MsgIcon;

namespace {

class SupplementaryManager : public DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        DataModuleOnTemplate::SetUp();
        SysInfo.CompanyName = u"示例单位"_s;
        // The entries differ so that each filter can single some out: op1 and op2 belong to
        // persons with a staff number, op3 to a notional account, and op4 to an account in neither
        // name table whose number holds a % sign. Departments nest as 000, 001, 002 with E01 in
        // 002, while E02 sits in 003, directly below 000. By workdate the order is op2, op1, op3,
        // op4, which differs from the order by operid.
        const char* const seeds[] = {
            "insert into tb02_private (zhlx, pri_account, name) values ('10', '123456789012', '张三')",
            "insert into tb02_private (zhlx, pri_account, name) values ('10', '123456789024', '李四')",
            "insert into tb_anolog (anolog_account, name) values ('12345', '模拟户')",
            "insert into employee (empid, pri_account) values ('E01', '123456789012')",
            "insert into employee (empid, pri_account) values ('E02', '123456789024')",
            "insert into department (masterid, deptid, deptname) values ('000', '001', '财务部')",
            "insert into department (masterid, deptid, deptname) values ('001', '002', '会计科')",
            "insert into department (masterid, deptid, deptname) values ('000', '003', '销售部')",
            "insert into deptemp (deptid, empid) values ('002', 'E01')",
            "insert into deptemp (deptid, empid) values ('003', 'E02')",
            "insert into RPT_BJ (operid, workdate, zhlx, pri_account, bjyy, bjhe) values ('op1', '20240302', '10', "
            "'123456789012', '1', 600)",
            "insert into RPT_BJ (operid, workdate, zhlx, pri_account, bjyy, bjhe) values ('op2', '20240301', '10', "
            "'123456789024', '2', 800)",
            "insert into RPT_BJ (operid, workdate, zhlx, pri_account, bjyy, bjhe) values ('op3', '20240303', '20', "
            "'12345', '1', 200)",
            "insert into RPT_BJ (operid, workdate, zhlx, pri_account, bjyy, bjhe) values ('op4', '20240304', '20', "
            "'1234%6789', '3', 400)",
        };
        for (const char* sql : seeds)
            dm->Conn.exec(QString::fromUtf8(sql));
        LoadCodeListsFrom(dm->aqTemp);
    }
    static QStringList listed()
    {
        QStringList out;
        for (int r = 0; r < DM->aqBJ.recordCount(); ++r)
            out << DM->aqBJ.value(r, u"operid"_s).toString();
        return out;
    }
    // value() counts rows from 0 and setRecNo() from 1, hence r + 1. An operid that is not listed
    // leaves the current row where it was.
    static void current(const QString& operid)
    {
        for (int r = 0; r < DM->aqBJ.recordCount(); ++r)
            if (DM->aqBJ.value(r, u"operid"_s).toString() == operid)
                DM->aqBJ.setRecNo(r + 1);
    }
    // Matching on the start lets a test name an entry by its bracketed code alone. The result is
    // -1 when nothing matches, and setCurrentIndex(-1) would then clear the selection.
    static int indexStarting(QComboBox* c, const QString& prefix)
    {
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(prefix))
                return i;
        return -1;
    }
    QStringList stored() { return rows(u"select operid from RPT_BJ order by operid"_s); }
};

TEST_F(SupplementaryManager, Filters)
{
    ScriptedUi ui;
    TfBJGL f;
    f.FormActivate();
    EXPECT_EQ(listed(), QStringList({"op2", "op1", "op3", "op4"})); // by workdate
    EXPECT_EQ(f.ComboBox1->itemText(0), "全部");
    EXPECT_EQ(f.ComboBox2->currentText(), "(000)示例单位");
    EXPECT_EQ(f.ComboBox3->itemText(0), "全部");
    EXPECT_TRUE(f.ComboBox3->itemText(1).startsWith(u"(1)"_s));
    // Row 0 is op2, whose name is in tb02_private; row 2 is op3, whose name is in tb_anolog.
    EXPECT_EQ(DM->aqBJ.value(0, u"name"_s).toString(), "李四");
    EXPECT_EQ(DM->aqBJ.value(2, u"name"_s).toString(), "模拟户");

    const struct {
        const char* name;
        int type;
        const char *reason, *account, *person, *empid, *dept;
        QStringList expected;
    } cases[] = {
        {"everything", 0, "", "", "", "", "(000)", {"op2", "op1", "op3", "op4"}},
        {"basic accounts", 1, "", "", "", "", "(000)", {"op2", "op1"}},
        {"supplementary accounts", 2, "", "", "", "", "(000)", {"op3", "op4"}},
        {"reason 1", 0, "(1)", "", "", "", "(000)", {"op1", "op3"}},
        {"account", 0, "", " 9024 ", "", "", "(000)", {"op2"}},
        {"% typed literally", 0, "", "%", "", "", "(000)", {"op4"}},
        {"name of a person", 0, "", "", "张", "", "(000)", {"op1"}},
        {"name of a notional account", 0, "", "", "模拟", "", "(000)", {"op3"}},
        {"staff number", 0, "", "", "", "E02", "(000)", {"op2"}},
        {"a department with one below", 0, "", "", "", "", "(001)", {"op1"}},
        {"the department below", 0, "", "", "", "", "(002)", {"op1"}},
        {"another department", 0, "", "", "", "", "(003)", {"op2"}},
    };
    // Each case sets all six filters, so nothing carries over from the one before. The account
    // text is trimmed and matches part of a number: " 9024 " finds 123456789024. A % passed on as
    // a wildcard would list every entry instead of op4 alone. Choosing 001 finds op1 through E01,
    // who is in 002 below it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.ComboBox1->setCurrentIndex(c.type);
        f.ComboBox3->setCurrentIndex(*c.reason ? indexStarting(f.ComboBox3, QString::fromUtf8(c.reason)) : 0);
        f.Edit1->setText(QString::fromUtf8(c.account));
        f.Edit2->setText(QString::fromUtf8(c.person));
        f.Edit3->setText(QString::fromUtf8(c.empid));
        f.ComboBox2->setCurrentIndex(indexStarting(f.ComboBox2, QString::fromUtf8(c.dept)));
        f.BitBtn1->click();
        EXPECT_EQ(listed(), c.expected);
    }
    f.Edit1->setText(u"nobody"_s);
    ui.expectMessage(u"没有查询到符合条件的记录"_s, zkw::ui::IDOK, MsgIcon::Information);
    f.BitBtn1->click();
}

TEST_F(SupplementaryManager, SortedByMarkedColumns)
{
    ScriptedUi ui;
    TfBJGL f;
    f.FormActivate();
    // Each mark is a column index and whether it sorts ascending.
    f.DBGridEh1->setSortMarks({{1, false}}); // 变更日期, descending
    EXPECT_EQ(listed(), QStringList({"op4", "op3", "op1", "op2"}));
    // The new marks replace the earlier one. Type 10 comes before 20, and within type 10 the date
    // puts op2 ahead of op1.
    f.DBGridEh1->setSortMarks({{0, true}, {1, true}}); // 帐户类型 by its code, then the date
    EXPECT_EQ(listed(), QStringList({"op2", "op1", "op3", "op4"}));
}

TEST_F(SupplementaryManager, DeletesTheCurrentOrTheSelectedRowsWhole)
{
    ScriptedUi ui;
    TfBJGL f;
    f.FormActivate();
    current(u"op2"_s);
    ui.expectMessage(u"是否确认删除?"_s, zkw::ui::IDCANCEL);
    f.BitBtn2->click();
    EXPECT_EQ(stored().size(), 4);
    ui.expectMessage(u"是否确认删除?"_s, zkw::ui::IDOK);
    f.BitBtn2->click();
    EXPECT_EQ(stored(), QStringList({"op1", "op3", "op4"}));
    EXPECT_EQ(listed(), QStringList({"op1", "op3", "op4"}));

    // Several rows: a failure on the second deletes none.
    f.ckbMSelect->click();
    // Rows 0 and 1 are op1 and op3. The trigger rejects op3, and op1 must still be stored
    // afterwards, so the deletions of one click have to succeed or be undone together.
    dm->Conn.exec(u"create trigger fail before delete on RPT_BJ when old.operid = 'op3' "
                  u"begin select raise(abort, 'injected'); end"_s);
    DM->aqBJ.selectRows(0, 1);
    ui.expectMessage(u"是否确认删除?"_s, zkw::ui::IDOK);
    ui.expectMessage({}, zkw::ui::IDOK, MsgIcon::Error);
    f.BitBtn2->click();
    EXPECT_EQ(stored(), QStringList({"op1", "op3", "op4"}));
    dm->Conn.exec(u"drop trigger fail"_s);
    DM->aqBJ.selectRows(0, 1);
    ui.expectMessage(u"是否确认删除?"_s, zkw::ui::IDOK);
    f.BitBtn2->click();
    EXPECT_EQ(stored(), QStringList({"op4"}));
    // Bookmarks of deleted rows must not linger. With none left, the next click deletes the
    // current row, op4, although multiple selection is still on.
    EXPECT_TRUE(DM->aqBJ.selectedBookmarks().isEmpty());

    ui.expectMessage(u"是否确认删除?"_s, zkw::ui::IDOK);
    f.BitBtn2->click();
    EXPECT_TRUE(stored().isEmpty());
    // With an empty list the error takes the place of the confirmation question.
    ui.expectMessage(u"没有记录!不能操作!"_s, zkw::ui::IDOK, MsgIcon::Error);
    f.BitBtn2->click();
}

TEST_F(SupplementaryManager, Export)
{
    ScriptedUi ui;
    TfBJGL f;
    f.FormActivate();
    const QString file = dir.file(u"entries.xls"_s);
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ui.expectFileDialog({file}, FileDialogKind::Save);
    ui.expectMessage(u"是否覆盖该文件？"_s, zkw::ui::IDCANCEL);
    f.BitBtn3->click();
    // Three bytes is the length of "old": declining the overwrite left the file alone.
    EXPECT_EQ(QFileInfo(file).size(), 3);
    ui.expectFileDialog({file}, FileDialogKind::Save);
    ui.expectMessage(u"是否覆盖该文件？"_s, zkw::ui::IDOK);
    ui.expectMessage(u"保存成功!"_s);
    f.BitBtn3->click();
    EXPECT_GT(QFileInfo(file).size(), 3);

    f.Edit1->setText(u"nobody"_s);
    ui.expectMessage(u"没有查询到符合条件的记录"_s);
    f.BitBtn1->click();
    // No file dialog is queued here, because the refusal comes before a name is asked for.
    ui.expectMessage(u"没有记录,不能导出!"_s, zkw::ui::IDOK, MsgIcon::Information);
    f.BitBtn3->click();
}

} // namespace
