// The department tree's rules on a fresh database: loading, checks, add, renumbering and delete.

#include "CodeLists.h"
#include "DataModuleFixture.h"
#include "DeptTree.h"

#include <gtest/gtest.h>

using namespace zkwtest;

namespace {

// 01 has two staff links, two sub-departments and a simulated account; 0101 has a link of its own; 03
// has nothing.
class DeptTreeTest : public DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        DataModuleOnTemplate::SetUp();
        // The base SetUp has to run first because the script needs dm and its open database. Root
        // row 000 is not inserted here: the template already holds it, so the tests see six
        // departments, not five.
        dm->Conn.execScript(
            "insert into department (masterid, deptid, deptname, dmemo) values"
            " ('000', '01', '综合部', '行政'), ('01', '0101', '人事科', ''), ('01', '0102', '行政科', ''),"
            " ('000', '02', '财务部', ''), ('000', '03', '研发部', '');"
            "insert into deptemp (deptid, empid, orderid) values ('01', 'E1', 1), ('01', 'E2', 2), ('0101', 'E3', 1),"
            " ('02', 'E4', 1);"
            "insert into tb_anolog (anolog_account, zhlx, name, id_card_num, empid, deptid) values"
            " ('A0001', '10', '张三', '110105198805123016', 'E1', '01'), ('A0002', '10', '李四', '110108199208174521', 'E4', '02');");
    }

    // Rows come in rowid order, so a renumbered department keeps its place in the list and a new
    // one lands at the end. A null column would turn the whole joined string null, which is why
    // the inserts give an empty memo instead of leaving it out.
    QStringList depts() { return rows("select deptid || '<' || masterid || ':' || deptname || ':' || dmemo from department order by rowid"); }
    QStringList links() { return rows("select deptid || ':' || empid from deptemp order by rowid"); }
    QStringList anologs() { return rows("select anolog_account || ':' || deptid from tb_anolog order by rowid"); }
    // The parent is passed as the text of a parent list item, such as "(01)综合部", and the code
    // under test takes the number from it. An omitted memo is an empty text, not "leave the stored
    // memo alone".
    static TDeptInput input(const char* parent, const char* id, const char* name, const char* memo = "")
    {
        return {QString::fromUtf8(parent), QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(memo)};
    }
};

TEST_F(DeptTreeTest, LoadsEveryDepartmentButTheRootInParentOrderAndBuildsTheParentList)
{
    const QList<TDept> all = LoadDepartments(dm->Conn);
    QStringList ids;
    for (const TDept& d : all)
        ids << d.deptid + u'<' + d.masterid;
    // Insertion order was 01, 0101, 0102, 02, 03, so this result proves the sorting: the children
    // of 000 come before those of 01.
    EXPECT_EQ(ids, QStringList({"01<000", "02<000", "03<000", "0101<01", "0102<01"}));
    // The root item is put in front under the name passed in, not under its stored name 无部门.
    EXPECT_EQ(DeptParentItems(all, QString::fromUtf8("示例公司")),
              QStringList({QString::fromUtf8("(000)示例公司"), QString::fromUtf8("(01)综合部"), QString::fromUtf8("(02)财务部"),
                           QString::fromUtf8("(03)研发部"), QString::fromUtf8("(0101)人事科"), QString::fromUtf8("(0102)行政科")}));
}

TEST_F(DeptTreeTest, ChecksOfAddAndEditInOrder)
{
    struct Case {
        const char* name;
        bool edit;
        TDeptInput in;
        const char* message;
        DeptField field;
    };
    // Several inputs break more than one rule, which pins the order parent, name, number: "no
    // parent" is blank throughout and reports the parent, "blank name" also lacks a number and
    // reports the name. The padded " 02 " and " 01 " show that numbers are trimmed before they are
    // compared.
    const Case cases[] = {
        {"no parent", false, input("", "", ""), "请选择上级部门！", DeptField::Parent},
        {"blank name", false, input("(01)综合部", "", "  "), "请输入部门名称！", DeptField::Name},
        {"blank number", false, input("(01)综合部", "  ", "新部门"), "请输入部门编号", DeptField::Number},
        {"add existing", false, input("(01)综合部", " 02 ", "新部门"), "您输入的部门编号已经存在，请重新输入！", DeptField::Number},
        {"add root number", false, input("(01)综合部", "000", "新部门"), "您输入的部门编号已经存在，请重新输入！", DeptField::Number},
        {"add new", false, input("(01)综合部", "04", "新部门"), "", DeptField::None},
        {"edit to another's", true, input("(000)示例公司", "02", "综合部"), "您输入的部门编号已经存在，请重新输入!", DeptField::Number},
        {"edit to own", true, input("(000)示例公司", " 01 ", "综合管理部"), "", DeptField::None},
        {"edit no parent", true, input("", "01", "综合部"), "请选择上级部门！", DeptField::Parent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Edits are checked as changes to department 01, so 01 counts as its own number and 02 as
        // taken.
        const TDeptCheck check = c.edit ? CheckDeptEdit(dm->Conn, c.in, QStringLiteral("01")) : CheckDeptAdd(dm->Conn, c.in);
        EXPECT_EQ(check.message, QString::fromUtf8(c.message));
        EXPECT_EQ(check.field, c.field);
        // The flag is true even for the cases that pass with an empty message, so callers must
        // tell success by the message and not by this flag.
        EXPECT_TRUE(check.error);
    }
    // Nothing loaded: nothing to change.
    const TDeptCheck none = CheckDeptEdit(dm->Conn, input("(000)示例公司", "09", "新部门"), QString());
    EXPECT_EQ(none.message, QString::fromUtf8("必须点击“新添”按钮才能保存该记录！"));
    EXPECT_FALSE(none.error);
}

TEST_F(DeptTreeTest, AddStoresTrimmedValuesUnderTheChosenParent)
{
    // Only the outer blanks go: " 01 03 " is stored as "01 03", inner space included.
    EXPECT_EQ(AddDept(dm->Conn, input("(01)综合部", " 01 03 ", " 档案室 ", " 二楼 ")), QStringLiteral("01 03"));
    EXPECT_EQ(AddDept(dm->Conn, input("(000)示例公司", " 04 ", "后勤部")), QStringLiteral("04"));
    const QStringList all = depts();
    EXPECT_EQ(all.mid(all.size() - 2), QStringList({QString::fromUtf8("01 03<01:档案室:二楼"), QString::fromUtf8("04<000:后勤部:")}));
    ReloadDeptList(dm->Conn);
    // The shared list ends with 04 although its parent is 000, so it does not follow the parent
    // order of LoadDepartments, which would put 04 before the children of 01.
    EXPECT_EQ(DeptList.last(), QString::fromUtf8("(04)后勤部"));
}

TEST_F(DeptTreeTest, RenumberingMovesLinksChildrenAndSimulatedAccountsTogether)
{
    ASSERT_TRUE(RenumberDept(dm->Conn, QStringLiteral("01"), input("(000)示例公司", " 05 ", " 综合管理部 ", "行政与人事")));
    // The children keep their own numbers 0101 and 0102; only their parent changes from 01 to 05.
    EXPECT_EQ(depts(), QStringList({QString::fromUtf8("000<:无部门:"), QString::fromUtf8("05<000:综合管理部:行政与人事"),
                                    QString::fromUtf8("0101<05:人事科:"), QString::fromUtf8("0102<05:行政科:"),
                                    QString::fromUtf8("02<000:财务部:"), QString::fromUtf8("03<000:研发部:")}));
    EXPECT_EQ(links(), QStringList({"05:E1", "05:E2", "0101:E3", "02:E4"}));
    EXPECT_EQ(anologs(), QStringList({"A0001:05", "A0002:02"}));
}

TEST_F(DeptTreeTest, RenumberingToItsOwnNumberChangesOnlyTheTexts)
{
    ASSERT_TRUE(RenumberDept(dm->Conn, QStringLiteral("01"), input("(000)示例公司", "01", "综合管理部")));
    // The memo 行政 is gone because the input carried an empty one: the texts are overwritten even
    // when the number stays.
    EXPECT_EQ(depts()[1], QString::fromUtf8("01<000:综合管理部:"));
    EXPECT_EQ(links(), QStringList({"01:E1", "01:E2", "0101:E3", "02:E4"}));
}

TEST_F(DeptTreeTest, AFailureAtAnyStepOfTheRenumberingChangesNothing)
{
    const QStringList beforeDepts = depts(), beforeLinks = links(), beforeAnologs = anologs();
    // Each trigger fails one step; the steps before it must be rolled back.
    const char* triggers[] = {
        "create trigger fail before update on department when new.masterid <> old.masterid begin select raise(abort, 'injected'); end",
        "create trigger fail before update on deptemp begin select raise(abort, 'injected'); end",
        "create trigger fail before update on tb_anolog begin select raise(abort, 'injected'); end",
    };
    for (const char* trigger : triggers) {
        SCOPED_TRACE(trigger);
        dm->Conn.exec(QString::fromLatin1(trigger));
        QString error;
        EXPECT_FALSE(RenumberDept(dm->Conn, QStringLiteral("01"), input("(000)示例公司", "05", "综合管理部"), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("injected"))) << error.toStdString();
        EXPECT_EQ(depts(), beforeDepts);
        EXPECT_EQ(links(), beforeLinks);
        EXPECT_EQ(anologs(), beforeAnologs);
        // A failed renumbering must also close its transaction, or later statements would run
        // inside it.
        EXPECT_EQ(dm->Conn.transactionDepth(), 0);
        // The triggers share one name, so the next create would fail if this one stayed.
        dm->Conn.exec(QStringLiteral("drop trigger fail"));
    }
}

TEST_F(DeptTreeTest, DeleteRefusalsAndDelete)
{
    struct Case {
        const char* name;
        const char* number;
        const char* selected;
        const char* message;
    };
    // Department 01 has both links and children and gets the staff message, so links are checked
    // before children. The last case only passes the check; row 03 is still there for the delete
    // below.
    const Case cases[] = {
        {"empty number", " ", "03", "请选择要删除的部门！"},
        {"nothing selected", "03", "", "请选择要删除的部门！"},
        {"own staff links, no children", "0101", "0101", "该部门及其下属单位有员工信息,不能删除!"},
        {"links and children", "01", "01", "该部门及其下属单位有员工信息,不能删除!"},
        {"empty", "03", "03", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckDeptDelete(dm->Conn, QString::fromUtf8(c.number), QString::fromUtf8(c.selected)).message,
                  QString::fromUtf8(c.message));
    }
    // Children but no links of its own.
    dm->Conn.exec(QStringLiteral("delete from deptemp where deptid = '01'"));
    // E3 is still linked to 0101, yet the answer is about sub-departments: the staff check counts
    // only the department's own links.
    EXPECT_EQ(CheckDeptDelete(dm->Conn, QStringLiteral("01"), QStringLiteral("01")).message,
              QString::fromUtf8("该部门有下属部门,请删除下级部门后再删除该部门!"));

    DeleteDept(dm->Conn, QStringLiteral("03"));
    EXPECT_EQ(rows("select count(*) from department where deptid = '03'"), QStringList({"0"}));
    // Six rows less one: the delete touches no other department.
    EXPECT_EQ(rows("select count(*) from department"), QStringList({"5"}));
}

} // namespace
