/*
 * Runs the department queries and moves against a live SQLite database seeded by StaffRoster, then
 * reads the tables back as text. A person reaches a department in two steps: employee gives the
 * account a staff number, and deptemp links that number to a department with an order number.
 * Department 000 stands for staff with no link or with a link to 000. The moves may ask a question
 * through ui, so the expected message has to be set before the call.
 */
#include "StaffMapFixture.h"

#include "CodeLists.h"
#include "StaffDepts.h"

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;

namespace {

// The seed links A1 to 01 and A2 to 02. 100000003205 has an employee row without a number, and the
// twin 209100000002 shares A1 with 100000001205. accounts() sorts its result, so these checks do
// not depend on the order the SQL gives.
class StaffDepts : public StaffRoster {
protected:
    QStringList accounts(const QString& sql, const zkw::db::Params& params, const char* field = "pri_account")
    {
        zkw::db::Query q(&dm->Conn);
        q.open(sql, params);
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(field).asString();
        out.sort();
        return out;
    }
    QStringList deptList(const QString& dept)
    {
        // The query for 000 has no placeholder, so it gets an empty parameter list.
        return accounts(DeptStaffSql(dept), dept == "000" ? zkw::db::Params{} : zkw::db::Params{dept});
    }
    // empid is the number in the link and own the one in the employee row; empid is empty while
    // own is filled when the number has no link.
    static DraggedStaff row(const QString& empid, const QString& own, const QString& account, const QString& name)
    {
        return {empid, own, account, name};
    }
};

TEST_F(StaffDepts, ListsOfDepartmentsAndOfStaffWithout)
{
    dm->Conn.exec("insert into deptemp (deptid, empid, orderid) values ('000', 'Z1', 3)");
    dm->Conn.exec("insert into tb01_private_basic (pri_account, name, unit_code) values ('100000004205', '赵敏', '1'),"
                  " ('100000005205', '外单位', '')");
    dm->Conn.exec("insert into employee (empid, pri_account, alias) values ('Z1', '100000004205', '')");
    EXPECT_EQ(deptList("01"), QStringList{"100000001205"});
    EXPECT_EQ(deptList("02"), QStringList{"100000002205"});
    EXPECT_EQ(deptList("0201"), QStringList{});
    EXPECT_EQ(deptList("000"), (QStringList{"100000003205", "100000004205"})) << "no link, or a link to 000";
    EXPECT_EQ(DepartmentItems(DepartmentsOf(dm->Conn)), (QStringList{"(01)财务部", "(02)市场部", "(0201)华东组"}));
}

TEST_F(StaffDepts, InDepartmentSearchFindsNumberedStaffOnlyUnitWideFindsAll)
{
    dm->Conn.exec("update tb01_private_basic set name = '李伟' where pri_account = '100000002205'");
    const struct {
        const char* label;
        StaffSearch search;
        QStringList inDept;
        QStringList unitWide;
    } cases[] = {
        {"name in a department", {{}, {}, "李", "02"}, {"100000002205"}, {"100000002205"}},
        {"name in no department", {{}, {}, "李", "000"}, {"100000003205"}, {"100000002205", "100000003205"}},
        {"number", {"A", {}, {}, "01"}, {"100000001205"}, {"100000001205"}},
        {"number in no department", {"A", {}, {}, "000"}, {}, {"100000001205", "100000002205"}},
        {"account", {{}, "0003", {}, "000"}, {"100000003205"}, {"100000003205"}},
        {"everyone", {{}, {}, {}, "01"}, {"100000001205"}, {"100000001205"}},
    };
    for (const auto& c : cases) {
        zkw::db::Params in, unit;
        // The builder fills the parameters while it makes the text. accounts() takes them by
        // reference, so it sees them filled whichever argument is evaluated first.
        EXPECT_EQ(accounts(DeptStaffFindSql(c.search, in), in), c.inDept) << c.label;
        EXPECT_EQ(accounts(FindAllSql(c.search, unit), unit), c.unitWide) << c.label;
    }
    zkw::db::Params p;
    EXPECT_EQ(accounts(FindAllSql({{}, {}, {}, "02"}, p), p), QStringList{"100000002205"}) << "a real department narrows";
    p = {};
    EXPECT_EQ(accounts(FindAllSql({{}, {}, {}, "000"}, p), p).size(), 3) << "(000) does not narrow";
}

TEST_F(StaffDepts, FindAllShowsTheDepartmentByName)
{
    // Department 77 has no name on record, so its code stands in for the name: (77)77.
    dm->Conn.exec("insert into deptemp (deptid, empid, orderid) values ('77', 'A3', 3)");
    dm->Conn.exec("update employee set empid = 'A3' where pri_account = '100000003205'");
    zkw::db::Query& q = dm->aqFindAll;
    QString sql;
    EXPECT_EQ(OpenFindAll(q, {}, sql), 3);
    EXPECT_TRUE(sql.startsWith("select "));
    QStringList shown;
    for (q.first(); !q.eof(); q.next())
        shown << q.fieldByName("pri_account").asString() + ' ' + q.fieldByName("deptid_cn").asString();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"100000001205 (01)财务部", "100000002205 (02)市场部", "100000003205 (77)77"}));
    EXPECT_EQ(CodeOf(DeptList.value(0)), "000") << "the department list was rebuilt";
    // The number A3 stays in employee. Losing the link is enough for the person to be shown under
    // (000).
    dm->Conn.exec("delete from deptemp where empid = 'A3'");
    OpenFindAll(q, {}, sql);
    for (q.first(); !q.eof(); q.next()) {
        if (q.fieldByName("pri_account").asString() == "100000003205") {
            EXPECT_EQ(q.fieldByName("deptid_cn").asString(), "(000)无部门");
        }
    }
}

TEST_F(StaffDepts, MoveToTheLeftDepartmentRelinks)
{
    // Moving a linked number changes its department and keeps its order number: 02|A2|2 becomes
    // 0201|A2|2.
    EXPECT_TRUE(MoveToLeftDept(dm->Conn, {row("A1", "A1", "100000001205", "张伟"), row("A2", "A2", "100000002205", "王芳")}, "0201"));
    EXPECT_EQ(links(), (QStringList{"0201|A1|1", "0201|A2|2"}));
}

TEST_F(StaffDepts, TwoPeopleWithoutNumbersAskOnceAndGetTheirAccounts)
{
    dm->Conn.exec("insert into tb01_private_basic (pri_account, name, unit_code) values ('100000004205', '赵敏', '1')");
    // The question comes once, for the first person without a number, and OK then holds for 赵敏
    // too. New links take the highest order number plus one, here 3 and 4.
    ui.expectMessage("李娜没有工号，是否把账号作为工号？", IDOK);
    EXPECT_TRUE(MoveToRightDept(dm->Conn,
                                {row("A1", "A1", "100000001205", "张伟"), row("", "", "100000003205", "李娜"),
                                 row("", "", "100000004205", "赵敏")},
                                "02"));
    EXPECT_EQ(links(), (QStringList{"02|A1|1", "02|A2|2", "02|100000003205|3", "02|100000004205|4"}));
    EXPECT_EQ(employees(), (QStringList{"100000001205|A1|", "100000002205|A2|小芳", "100000003205|100000003205|",
                                        "100000004205|100000004205|", "209100000002|A1|"}))
        << "an existing row takes the number, a missing one is added";
}

TEST_F(StaffDepts, TheTwinTakesTheBasicAccountAsNumber)
{
    // Number, link and the twin's row are taken away, so all must be made anew. The twin of
    // 100000001205 is 209 followed by 100000001 plus one, 209100000002, and its number becomes the
    // basic account, not its own. The new link gets 3, because A2's 2 is the highest left.
    dm->Conn.exec("update employee set empid = '' where empid = 'A1'");
    dm->Conn.exec("delete from deptemp where empid = 'A1'");
    dm->Conn.exec("delete from employee where pri_account = '209100000002'");
    ui.expectMessage("张伟没有工号，是否把账号作为工号？", IDOK);
    EXPECT_TRUE(MoveToRightDept(dm->Conn, {row("", "", "100000001205", "张伟")}, "01"));
    EXPECT_EQ(employees(), (QStringList{"100000001205|100000001205|", "100000002205|A2|小芳", "100000003205||",
                                        "209100000002|100000001205|"}));
    EXPECT_EQ(links(), (QStringList{"02|A2|2", "01|100000001205|3"}));
}

TEST_F(StaffDepts, CancelKeepsTheEarlierMoves)
{
    ui.expectMessage("李娜没有工号，是否把账号作为工号？", IDCANCEL);
    // Cancel ends the list but is no failure: the result is true, A2 has moved, 李娜 is unchanged,
    // and 张伟, who comes after her, stays in 01.
    EXPECT_TRUE(MoveToRightDept(dm->Conn,
                                {row("A2", "A2", "100000002205", "王芳"), row("", "", "100000003205", "李娜"),
                                 row("A1", "A1", "100000001205", "张伟")},
                                "0201"));
    EXPECT_EQ(links(), (QStringList{"01|A1|1", "0201|A2|2"}));
    EXPECT_EQ(employees(), (QStringList{"100000001205|A1|", "100000002205|A2|小芳", "100000003205||", "209100000002|A1|"}));
}

TEST_F(StaffDepts, ANumberWithoutALinkIsKept)
{
    dm->Conn.exec("delete from deptemp where empid = 'A1'");
    // With own filled there is nothing to ask: the link is added under the number the person
    // already has.
    EXPECT_TRUE(MoveToRightDept(dm->Conn, {row("", "A1", "100000001205", "张伟")}, "02"));
    EXPECT_EQ(links(), (QStringList{"02|A2|2", "02|A1|3"}));
    EXPECT_EQ(employees(), (QStringList{"100000001205|A1|", "100000002205|A2|小芳", "100000003205||", "209100000002|A1|"}));
    EXPECT_TRUE(ui.messages().isEmpty()) << "no question";
}

TEST_F(StaffDepts, AMoveThatFailsChangesNothing)
{
    // The trigger refuses new links, and 李娜 would need one. A failure leaves the whole list
    // undone, A2 included, whereas a cancel keeps the moves made before it.
    dm->Conn.exec("create trigger no_move before insert on deptemp begin select raise(abort, 'refused'); end");
    ui.expectMessage({}, IDOK);
    EXPECT_FALSE(MoveToRightDept(dm->Conn, {row("A2", "A2", "100000002205", "王芳"), row("", "", "100000003205", "李娜")}, "01"));
    EXPECT_EQ(links(), (QStringList{"01|A1|1", "02|A2|2"}));
    EXPECT_EQ(employees(), (QStringList{"100000001205|A1|", "100000002205|A2|小芳", "100000003205||", "209100000002|A1|"}));
}

TEST_F(StaffDepts, SimulatedAccountsGiveTheirNumberTheRealAccount)
{
    // Only A0001 is replaced: it is of type 10, has a number and matches a real person. A0002
    // matches nobody, A0003 is of type 20 and A0004 has no number. The second row with S1 keeps
    // 209999999999, because it does not hold the simulated account.
    dm->Conn.execScript(
        "insert into tb_anolog (anolog_account, zhlx, name, id_card_num, empid, deptid) values"
        " ('A0001', '10', '张伟', '11010119800101001x', 'S1', '01'),"
        " ('A0002', '10', '无此人', '110101199909090099', 'S2', '01'),"
        " ('A0003', '20', '王芳', '110101198202020022', 'S3', '01'),"
        " ('A0004', '10', '王芳', '110101198202020022', '', '01');"
        "insert into employee (empid, pri_account, alias) values ('S1', 'A0001', ''), ('S1', '209999999999', ''),"
        " ('S2', 'A0002', ''), ('S3', 'A0003', ''), ('', 'A0004', '');");
    EXPECT_TRUE(RelinkSimulatedAccounts(dm->Conn));
    EXPECT_EQ(table("select empid, pri_account from employee where empid like 'S%' or pri_account like 'A%'"
                    " order by empid, pri_account"),
              (QStringList{"|A0004", "S1|100000001205", "S1|209999999999", "S2|A0002", "S3|A0003"}));
}

TEST_F(StaffDepts, NumbersInSeveralDepartmentsAreListedThenUnlinked)
{
    // SQL groups nulls together, so two links without a number could pass for one number in two
    // departments.
    dm->Conn.exec("insert into deptemp (deptid, empid, orderid) values ('01', null, 7), ('02', null, 8)");
    EXPECT_FALSE(HasDuplicateLinks(dm->Conn)) << "links without a number are no number in two departments";
    dm->Conn.exec("delete from deptemp where empid is null");
    dm->Conn.exec("insert into deptemp (deptid, empid, orderid) values ('02', 'A1', 3)");
    EXPECT_TRUE(HasDuplicateLinks(dm->Conn));
    EXPECT_EQ(table(DuplicateLinksSql() + " order by deptid"),
              (QStringList{"A1|100000001205|01|张伟", "A1|100000001205|02|张伟"}));
    // Both links of A1 go, not just the second one, so the person ends up in no department and has
    // to be placed again.
    EXPECT_TRUE(DeleteDuplicateLinks(dm->Conn));
    EXPECT_EQ(links(), QStringList{"02|A2|2"});
    EXPECT_EQ(deptList("000"), (QStringList{"100000001205", "100000003205"})) << "now without a department";
}

} // namespace
