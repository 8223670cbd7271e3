#include "Database.h"
#include "ChangedCells.h"
#include "FileLock.h"
#include "TestSupport.h"
#include "TextRows.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace zkw::db;

namespace {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn.open(tmp.file("t.db"));
        conn.execScript("create table emp (acc text primary key, name text, gz real, n integer);"
                        "insert into emp values ('000000000012', '张三', 8000.0, 1);"
                        "insert into emp values ('000000000013', '李四', 8000.5, 2);"
                        "insert into emp values ('000000000014', '王五', null, 3);");
    }
    int count(const QString& where = "1=1") { return conn.scalar("select count(*) from emp where " + where).toInt(); }

    zkwtest::TempDir tmp;
    Connection conn;
};

TEST_F(DbTest, QuotesAndPercentSignsStayValues)
{
    const QString nasty = "11010'%\" or 1=1 --";
    EXPECT_EQ(conn.exec("insert into emp (acc, name) values (?, ?)", {nasty, "x"}), 1);
    EXPECT_EQ(conn.scalar("select name from emp where acc = ?", {nasty}).toString(), "x");
    Query q(&conn);
    EXPECT_EQ(q.open("select * from emp where acc like :pat escape '\\'", QVariantMap{{"pat", "%\\%%"}}), 1);
    EXPECT_EQ(q.fieldByName("acc").asString(), nasty);
    EXPECT_EQ(count(), 4);
}

// A join selects both tables' columns of one name: the field found by that name is the first one.
TEST_F(DbTest, FirstOfEqualColumnNamesIsFound)
{
    Query q(&conn);
    q.open("select a.name, b.name as NAME, a.acc from emp a join emp b on b.acc = '000000000013' "
           "where a.acc = '000000000012'");
    EXPECT_EQ(q.fieldByName("name").asString(), "张三");
    EXPECT_EQ(q.fieldByName("Name").asString(), "张三");
    EXPECT_EQ(q.fieldByName("acc").asString(), "000000000012");
}

TEST_F(DbTest, DoubleQuotedLiteralsAreRefused)
{
    EXPECT_THROW(conn.exec("select * from emp where name = \"张三\""), Error);
}

// scalar() and exec() keep their compiled statements: a later call with the same text sees new values and
// a changed schema, a failed call is not kept, a call with missing values binds nothing of the one before,
// and compaction or closing is not held up by them.
TEST_F(DbTest, RepeatedScalarsSeeTheDataAsItIsNow)
{
    const QString rename = "update emp set name = ? where acc = ?";
    EXPECT_EQ(conn.exec(rename, {"甲", "000000000013"}), 1);
    EXPECT_EQ(conn.exec(rename, {"乙", "999"}), 0);
    EXPECT_THROW(conn.exec(rename, {"丙"}), Error);
    EXPECT_EQ(conn.exec(rename, {"李四", "000000000013"}), 1);
    const QString add = "insert into emp (acc, name) values (?, ?)";
    EXPECT_THROW(conn.exec(add, {"000000000013", "重复"}), Error);
    EXPECT_EQ(conn.exec(add, {"000000000099", "新人"}), 1);
    EXPECT_EQ(conn.exec("delete from emp where acc = ?", {"000000000099"}), 1);

    const QString byAcc = "select name from emp where acc = ?";
    EXPECT_EQ(conn.scalar(byAcc, {"000000000012"}).toString(), "张三");
    conn.exec("update emp set name = '张三丰' where acc = '000000000012'");
    EXPECT_EQ(conn.scalar(byAcc, {"000000000012"}).toString(), "张三丰");
    EXPECT_FALSE(conn.scalar(byAcc, {"999"}).isValid());
    EXPECT_THROW(conn.scalar(byAcc), Error); // a value missing: refused, the old one is not reused
    EXPECT_EQ(conn.scalar(byAcc, {"000000000013"}).toString(), "李四");

    conn.execScript("drop table emp; create table emp (acc text, name text);"
                    "insert into emp values ('000000000012', '新表');");
    EXPECT_EQ(conn.scalar(byAcc, {"000000000012"}).toString(), "新表");
    conn.exec("drop table emp");
    EXPECT_THROW(conn.scalar(byAcc, {"000000000012"}), Error);
    conn.exec("create table emp (acc text, name text)");
    EXPECT_FALSE(conn.scalar(byAcc, {"000000000012"}).isValid());

    // More texts than are kept, then a transaction and a vacuum over them.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(conn.scalar(QStringLiteral("select %1 + ?").arg(i), {1}).toInt(), i + 1);
    {
        Transaction tx(conn);
        conn.exec("insert into emp values ('1', 'a')");
        EXPECT_EQ(conn.scalar("select count(*) from emp").toInt(), 1);
        tx.commit();
    }
    EXPECT_NO_THROW(conn.exec("vacuum"));
    EXPECT_NO_THROW(conn.exec("vacuum"));
    conn.close();
    conn.open(tmp.file("t.db"));
    EXPECT_EQ(conn.scalar(byAcc, {"1"}).toString(), "a");
}

TEST_F(DbTest, NewFileIsPrivate)
{
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(tmp.file("t.db")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DbTest, NestedTransactions)
{
    conn.begin();
    conn.exec("update emp set n = 10 where acc = '000000000012'");
    conn.begin();
    conn.exec("delete from emp");
    conn.rollback(); // inner undo keeps the outer work
    EXPECT_EQ(count(), 3);
    conn.commit();
    EXPECT_EQ(count("n = 10"), 1);

    conn.begin();
    conn.exec("update emp set n = 20");
    conn.begin();
    conn.exec("delete from emp where n = 20 and acc = '000000000013'");
    conn.commit();
    conn.rollback(); // outer undo drops everything, the committed inner level too
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(count("n = 20"), 0);
    EXPECT_EQ(conn.transactionDepth(), 0);
}

TEST_F(DbTest, GuardRollsBackOnException)
{
    try {
        Transaction t(conn);
        conn.exec("delete from emp");
        throw std::runtime_error("fault");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(count(), 3);
    {
        Transaction t(conn);
        conn.exec("delete from emp where n = 3");
        t.commit();
    }
    EXPECT_EQ(count(), 2);
}

TEST_F(DbTest, TransactionEndedBySqliteIsLostWhole)
{
    // A ROLLBACK trigger stands for what makes SQLite end the whole transaction itself (full disk, I/O
    // error, no memory): the savepoints are gone with it.
    conn.execScript("create table log (a text);"
                    "create trigger boom before insert on log when new.a = 'boom' begin select raise(rollback, 'disk full'); end;");
    conn.exec("insert into log values ('before')");
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    Query q(&conn);
    const Step laterSteps[] = {
        {"exec", [&] { conn.exec("insert into emp (acc) values ('000000000099')"); }},
        {"scalar", [&] { conn.scalar("select count(*) from emp"); }},
        {"script", [&] { conn.execScript("insert into emp (acc) values ('000000000098');"); }},
        {"query", [&] { q.open("select * from emp"); }},
        {"prepared", [&] { Prepared(conn, "insert into emp (acc) values (?)").exec({"000000000097"}); }},
        {"nested begin", [&] { conn.begin(); }},
    };
    for (const Step& later : laterSteps) {
        SCOPED_TRACE(later.name);
        try {
            Transaction outer(conn);
            conn.exec("delete from emp where n = 1");
            Transaction inner(conn);
            conn.exec("update emp set n = 7 where n = 2");
            EXPECT_THROW(conn.exec("insert into log values ('boom')"), Error);
            EXPECT_TRUE(conn.transactionLost());
            // Nothing runs in autocommit behind the caller's back.
            EXPECT_THROW(later.run(), Error);
            inner.commit();
            ADD_FAILURE() << "the lost transaction committed";
        } catch (const Error&) {
        }
        EXPECT_EQ(conn.transactionDepth(), 0);
        EXPECT_FALSE(conn.transactionLost());
        EXPECT_EQ(count(), 3);
        EXPECT_EQ(count("n = 7"), 0);
        EXPECT_EQ(conn.scalar("select group_concat(a) from log").toString(), "before");
    }
    // The connection works again: the next transaction commits.
    {
        Transaction t(conn);
        conn.exec("insert into log values ('after')");
        t.commit();
    }
    EXPECT_EQ(conn.scalar("select group_concat(a) from log").toString(), "before,after");
    // An ordinary failed statement keeps the transaction.
    {
        Transaction t(conn);
        conn.exec("delete from emp where n = 3");
        EXPECT_THROW(conn.exec("insert into emp (acc) values ('000000000012')"), Error);
        EXPECT_FALSE(conn.transactionLost());
        t.commit();
    }
    EXPECT_EQ(count(), 2);
}

TEST_F(DbTest, TypedGettersAndCaseInsensitiveNames)
{
    Query q(&conn);
    ASSERT_EQ(q.open("select acc, name, gz, n, '0012' as memo, '2024-07-01' as d from emp order by n"), 3);
    struct Case {
        const char* field;
        int row;
        QString text;
    } cases[] = {
        {"GZ", 1, "8000"}, {"gz", 2, "8000.5"}, {"Gz", 3, ""}, {"ACC", 1, "000000000012"},
        {"memo", 1, "0012"}, {"N", 2, "2"}, {"NAME", 2, "李四"},
    };
    for (const Case& c : cases) {
        q.setRecNo(c.row);
        EXPECT_EQ(q.fieldByName(c.field).asString(), c.text) << c.field << " row " << c.row;
    }
    q.first();
    EXPECT_EQ(q.fieldByName("gz").asFen(), 800000);
    EXPECT_EQ(q.fieldByName("n").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("d").asDate(), QDate(2024, 7, 1));
    EXPECT_THROW(q.fieldByName("nope"), Error);
}

TEST(DbFen, TextAndNumbersToFen)
{
    struct Case {
        QVariant in;
        bool ok;
        qint64 fen;
    } cases[] = {
        {"12.34", true, 1234}, {"0.285", true, 29}, {QVariant(0.285), true, 29}, {"-1.005", true, -101},
        {"8000", true, 800000}, {QVariant(8000.0), true, 800000}, {".5", true, 50}, {"1,000", false, 0},
        {QVariant(0.01), true, 1}, {QVariant(999999.99), true, 99999999}, {QVariant(-12.345), true, -1235},
        {QVariant(2.675), true, 268}, {QVariant(-0.01), true, -1}, {QVariant(0.0049999), true, 1},
        {QVariant(0.0000005), true, 0}, {QVariant(123456789012.34), true, 12345678901234}, {QVariant(1e20), false, 0},
        {"", false, 0}, {"abc", false, 0}, {"１２", false, 0},
    };
    for (const Case& c : cases) {
        qint64 fen = 0;
        EXPECT_EQ(toFen(c.in, fen), c.ok) << c.in.toString().toStdString();
        if (c.ok) {
            EXPECT_EQ(fen, c.fen) << c.in.toString().toStdString();
        }
    }
}

// A stored cell read in fen gives what toFen gives for its value, whatever its kind, calculated cells
// included; outside the rows and columns it gives nothing.
TEST_F(DbTest, CellsInFenAsTheirValuesGiveThem)
{
    conn.execScript("create table amounts (k integer, v);");
    const QList<QVariant> values = {QVariant("12.34"), QVariant(0.285),        QVariant(qint64(7)),  QVariant(qint64(-3)),
                                    QVariant(),        QVariant("abc"),        QVariant(" 5 "),      QVariant(QByteArray("12")),
                                    QVariant(1e20),    QVariant(2.675),        QVariant(-12.345),    QVariant(qint64(1) << 40),
                                    QVariant(""),      QVariant(0.0000005),    QVariant("-1.005"),
                                    // texts of every shape a money column may hold
                                    QVariant("420.00"), QVariant("+7.5"), QVariant("-.5"), QVariant("5."), QVariant("."),
                                    QVariant("-"), QVariant("1.2.3"), QVariant("1e3"), QVariant("12a"),
                                    QVariant("123456789012345.995"), QVariant("1234567890123456"), QVariant("0.999"),
                                    QVariant(QStringLiteral("１２")), QVariant("\t8.1\n")};
    for (int i = 0; i < values.size(); ++i)
        conn.exec("insert into amounts values (?, ?)", {i, values[i]});
    Query q(&conn);
    q.addCalcField("half");
    q.setOnCalcFields([](Query& d) {
        const QVariant v = d.fieldByName("v").value();
        d.fieldByName("half").setValue(v.typeId() == QMetaType::Double ? QVariant(v.toDouble() / 2) : v);
    });
    ASSERT_EQ(q.open("select v from amounts order by k"), values.size());
    int numbers = 0;
    for (int row = values.size() - 1; row >= 0; --row)
        for (const int col : {1, 0}) {
            qint64 want = -1, got = -1;
            const bool ok = toFen(q.value(row, col), want);
            ASSERT_EQ(q.fenValue(row, col, got), ok) << row << ' ' << col;
            if (ok) {
                ASSERT_EQ(got, want) << row << ' ' << col;
                ++numbers;
            }
        }
    EXPECT_GT(numbers, values.size()); // the cases hold numbers in both columns
    // Whole columns added up at once (a calculated one, one named twice, one unknown): what the cells add to.
    const QVector<int> columns = {1, 0, 7, 0};
    QVector<qint64> sums(columns.size(), 0), want(columns.size(), 0);
    for (int i = 0; i < columns.size(); ++i)
        for (int row = 0; row < values.size(); ++row)
            if (qint64 f = 0; q.fenValue(row, columns[i], f))
                want[i] += f;
    q.addFenValues(columns, sums);
    EXPECT_EQ(sums, want);
    EXPECT_NE(want[1], 0);
    qint64 fen = 0;
    EXPECT_FALSE(q.fenValue(values.size(), 0, fen));
    EXPECT_FALSE(q.fenValue(-1, 0, fen));
    EXPECT_FALSE(q.fenValue(0, 2, fen));
    EXPECT_FALSE(q.fenValue(0, -1, fen));
}

// A calculated field no hook fills is empty on every row, and the row's own cells stay its own.
TEST_F(DbTest, CalculatedFieldsWithoutAHookAreEmpty)
{
    Query q(&conn);
    q.addCalcField("none_cn");
    ASSERT_EQ(q.open("select n, name from emp order by n"), 3);
    for (int row = 0; row < q.recordCount(); ++row) {
        EXPECT_TRUE(q.value(row, 2).isNull()) << row;
        q.setRecNo(row + 1);
        EXPECT_TRUE(q.fieldByName("none_cn").isNull()) << row;
    }
    EXPECT_EQ(q.value(2, 0).toInt(), 3);
}

TEST_F(DbTest, NavigationBookmarksAndSelection)
{
    Query q(&conn);
    q.open("select * from emp order by n");
    EXPECT_TRUE(q.bof());
    QStringList seen;
    for (q.first(); !q.eof(); q.next())
        seen << q.fieldByName("n").asString();
    EXPECT_EQ(seen, QStringList({"1", "2", "3"}));
    q.setRecNo(2);
    const auto mark = q.bookmark();
    q.selectCurrent();
    q.last();
    q.selectCurrent();
    q.first();
    EXPECT_TRUE(q.gotoBookmark(mark));
    EXPECT_EQ(q.fieldByName("n").asInteger(), 2);
    EXPECT_EQ(q.selectedBookmarks().size(), 2);

    Query empty(&conn);
    EXPECT_EQ(empty.open("select * from emp where 0"), 0);
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_EQ(empty.recNo(), 0);
}

TEST_F(DbTest, CalculatedFieldsFollowEdits)
{
    Query q(&conn);
    q.setUpdateTable("emp");
    q.addCalcField("name_cn");
    q.setOnCalcFields([](Query& d) { d.fieldByName("name_cn").setValue("(" + d.fieldByName("n").asString() + ")"); });
    q.open("select * from emp order by n");
    EXPECT_EQ(q.fieldByName("NAME_CN").asString(), "(1)");
    q.edit();
    q.fieldByName("n").setValue(7);
    q.post();
    EXPECT_EQ(q.fieldByName("name_cn").asString(), "(7)");
    EXPECT_EQ(count("n = 7"), 1);
}

TEST_F(DbTest, CalculatedFieldsLeaveTheStoredCellsAsRead)
{
    // Enough rows of long texts to fill several of the store's blocks, cells of every kind, and calculated
    // texts of changing length written after them.
    conn.execScript("create table cells (i integer, r real, t text, b blob, z text);");
    {
        Transaction tx(conn);
        Prepared ins(conn, "insert into cells values (?, ?, ?, ?, null)");
        for (int k = 0; k < 3000; ++k)
            ins.exec({k, k + 0.5, QString(k % 700, QChar(u'字')), QByteArray(k % 5, char(k))});
        tx.commit();
    }
    Query bare(&conn);
    bare.open("select * from cells order by i");
    Query q(&conn);
    q.addCalcField("long_cn");
    q.addCalcField("n_cn");
    q.setOnCalcFields([](Query& d) {
        EXPECT_TRUE(d.fieldByName("long_cn").isNull());
        d.fieldByName("long_cn").setValue(d.fieldByName("t").asString() + QString(d.fieldByName("i").asInteger() % 3, u'x'));
        d.fieldByName("n_cn").setValue(d.fieldByName("r").asFloat() * 2);
    });
    ASSERT_EQ(q.open("select * from cells order by i"), 3000);
    for (int row = 0; row < 3000; ++row) {
        for (int col = 0; col < 5; ++col)
            ASSERT_EQ(q.value(row, col), bare.value(row, col)) << row << ' ' << col;
        ASSERT_EQ(q.value(row, 5).toString(), bare.value(row, 2).toString() + QString(row % 3, u'x')) << row;
        ASSERT_EQ(q.value(row, 6).toDouble(), 2 * row + 1) << row;
    }
    q.setRecNo(10);
    q.fieldByName("long_cn").setValue("set by hand");
    EXPECT_EQ(q.value(9, "long_cn").toString(), "set by hand");
    EXPECT_EQ(q.value(9, "t"), bare.value(9, 2));
}

// A row's calculated fields are filled when one of them is first read, once, and stay with their row
// through sorts, edits, insertions and deletions. A failing hook leaves the cells empty for a list (and is
// tried again), is reported to a field read by name, and fails the open when the first row cannot be filled.
TEST_F(DbTest, CalculatedFieldsAreFilledWhenFirstRead)
{
    Query q(&conn);
    q.setUpdateTable("emp");
    q.addCalcField("name_cn");
    QList<int> filled; // n of each row the hook filled
    bool fail = false;
    q.setOnCalcFields([&](Query& d) {
        if (fail)
            throw Error("查不到");
        filled << d.fieldByName("n").asInteger();
        d.fieldByName("name_cn").setValue(d.fieldByName("name").asString() + "#" + d.fieldByName("n").asString());
    });
    const QString sql = "select * from emp order by n";
    ASSERT_EQ(q.open(sql), 3);
    EXPECT_EQ(filled, QList<int>{1});
    EXPECT_EQ(q.value(2, "name").toString(), "王五");
    EXPECT_EQ(filled, QList<int>{1});
    EXPECT_EQ(q.value(2, "name_cn").toString(), "王五#3");
    EXPECT_EQ(q.value(2, "name_cn").toString(), "王五#3");
    EXPECT_EQ(filled, (QList<int>{1, 3}));

    q.reorder({2, 1, 0});
    EXPECT_EQ(q.value(0, "name_cn").toString(), "王五#3");
    EXPECT_EQ(q.value(1, "name_cn").toString(), "李四#2");
    EXPECT_EQ(q.value(2, "name_cn").toString(), "张三#1");
    EXPECT_EQ(filled, (QList<int>{1, 3, 2}));

    // An edit of a row not read yet starts from its filled cells; the post fills them again from the new values.
    ASSERT_EQ(q.open(sql), 3);
    filled.clear();
    q.setRecNo(2);
    q.edit();
    EXPECT_EQ(q.fieldByName("name_cn").asString(), "李四#2");
    q.fieldByName("name").setValue("李四改");
    q.post();
    EXPECT_EQ(q.value(1, "name_cn").toString(), "李四改#2");
    EXPECT_EQ(filled, (QList<int>{2, 2}));
    q.append();
    q.fieldByName("acc").setValue("000000000015");
    q.fieldByName("name").setValue("赵六");
    q.fieldByName("n").setValue(4);
    q.post();
    EXPECT_EQ(q.value(3, "name_cn").toString(), "赵六#4");
    q.setRecNo(1);
    q.deleteRecord();
    EXPECT_EQ(q.value(0, "name_cn").toString(), "李四改#2");
    EXPECT_EQ(q.value(1, "name_cn").toString(), "王五#3");
    EXPECT_EQ(q.value(2, "name_cn").toString(), "赵六#4");

    ASSERT_EQ(q.open(sql), 3);
    fail = true;
    EXPECT_TRUE(q.value(1, "name_cn").isNull());
    q.setRecNo(2);
    EXPECT_THROW(q.fieldByName("name_cn").asString(), Error);
    fail = false;
    EXPECT_EQ(q.value(1, "name_cn").toString(), "王五#3");
    fail = true;
    EXPECT_THROW(q.open(sql), Error);
    EXPECT_FALSE(q.active());
}

// While a row is being edited, filling a row's calculated cells (the grid paints) reads and writes that
// row as stored, never the cells being edited.
TEST_F(DbTest, CalculatedFieldsFilledDuringAnEditReadTheStoredRow)
{
    Query q(&conn);
    q.setUpdateTable("emp");
    q.addCalcField("name_cn");
    q.setOnCalcFields([](Query& d) { d.fieldByName("name_cn").setValue(d.fieldByName("name").asString() + "#"); });
    q.open("select * from emp order by n");
    q.setRecNo(2);
    q.edit();
    q.fieldByName("name").setValue("李四改");
    EXPECT_EQ(q.value(2, "name_cn").toString(), "王五#");
    EXPECT_EQ(q.value(1, "name_cn").toString(), "李四#");
    EXPECT_EQ(q.fieldByName("name").asString(), "李四改");
    q.post();
    EXPECT_EQ(q.value(1, "name_cn").toString(), "李四改#");
    EXPECT_EQ(q.value(2, "name").toString(), "王五");
    EXPECT_EQ(conn.scalar("select group_concat(name, ',') from (select name from emp order by n)").toString(),
              "张三,李四改,王五");
}

TEST_F(DbTest, PostHooksCorrectAndReject)
{
    Query q(&conn);
    q.setUpdateTable("emp");
    int afterPosts = 0;
    q.setBeforePost([](Query& d) {
        const double gz = d.fieldByName("gz").asFloat();
        if (gz < 0)
            throw PostRejected("工资不能为负");
        if (gz > 999999.99)
            d.fieldByName("gz").setValue(999999.99);
    });
    q.setAfterPost([&](Query&) { ++afterPosts; });
    q.open("select * from emp order by n");

    q.edit();
    q.fieldByName("gz").setValue(-1);
    EXPECT_THROW(q.post(), PostRejected);
    EXPECT_EQ(q.state(), DataSetState::Edit);
    q.cancel();
    EXPECT_EQ(q.fieldByName("gz").asString(), "8000");

    q.edit();
    q.fieldByName("gz").setValue(1000000);
    q.post();
    EXPECT_EQ(conn.scalar("select gz from emp where n = 1").toDouble(), 999999.99);
    EXPECT_EQ(afterPosts, 1);

    q.append();
    q.fieldByName("acc").setValue("000000000099");
    q.fieldByName("gz").setValue(10);
    q.post();
    EXPECT_EQ(count(), 4);
    q.deleteRecord();
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(q.recordCount(), 3);
}

TEST_F(DbTest, ReadOnlyQueryRefusesEdits)
{
    Query q(&conn);
    q.open("select * from emp");
    EXPECT_THROW(q.edit(), Error);
}

TEST_F(DbTest, PackedRowsGiveBackEveryKindOfValue)
{
    const QString longText = QString(u'长').repeated(700000); // a row bigger than a storage block
    conn.execScript("create table v (k integer, val);");
    const QList<QVariant> values = {QVariant(qint64(0)), QVariant(qint64(-1)), QVariant(qint64(1) << 62),
                                    QVariant(-12.34), QVariant(1e300), QVariant(QString()), QVariant("张三·李"),
                                    QVariant(), QVariant(QByteArray("a\0b", 3)), QVariant(longText)};
    for (int i = 0; i < values.size(); ++i)
        conn.exec("insert into v values (?, ?)", {i, values[i]});
    {
        Transaction tx(conn); // enough small rows to fill several blocks
        for (int i = 0; i < 30000; ++i)
            conn.exec("insert into v values (?, ?)", {100 + i, QString("第%1行的一段文字").arg(i).repeated(3)});
        tx.commit();
    }
    Query q(&conn);
    ASSERT_EQ(q.open("select val from v order by k"), values.size() + 30000);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant got = q.value(i, 0);
        EXPECT_EQ(got.isNull(), values[i].isNull()) << i;
        if (!values[i].isNull()) {
            EXPECT_EQ(got, values[i]) << i;
        }
    }
    EXPECT_EQ(q.value(values.size() + 29999, "VAL").toString(), QString("第29999行的一段文字").repeated(3));
    EXPECT_FALSE(q.value(5, 0).isNull()); // an empty text is not a null
    EXPECT_FALSE(q.value(-1, 0).isValid());
    EXPECT_FALSE(q.value(0, 1).isValid());
}

// A saved row keeps each cell it did not set exactly as read, whatever sits before or after the cell set;
// while editing, the cells not set and the calculated ones read as the row holds them.
TEST_F(DbTest, ASavedRowKeepsTheCellsItDidNotSet)
{
    const QString longText = QString(u'长').repeated(3000);
    conn.execScript("create table w (i integer, r real, t text, z text, b blob, e text, l text);");
    const QList<QVariant> stored = {QVariant(qint64(-7)), QVariant(12.5),           QVariant("张三"),   QVariant(),
                                    QVariant(QByteArray("a\0b", 3)), QVariant(QString("")), QVariant(longText)};
    const QList<QVariant> set = {QVariant(qint64(1) << 40), QVariant(QString("八千")), QVariant(longText), QVariant(0.25),
                                 QVariant(),                QVariant("有字"),         QVariant(qint64(3))};
    QVariantList row = stored;
    conn.exec("insert into w values (?, ?, ?, ?, ?, ?, ?)", row);
    conn.exec("insert into w values (?, ?, ?, ?, ?, ?, ?)", row);
    for (int c = 0; c < stored.size(); ++c) {
        conn.exec("delete from w where rowid = 1");
        conn.exec("insert into w (rowid, i, r, t, z, b, e, l) values (1, ?, ?, ?, ?, ?, ?, ?)", row);
        Query q(&conn);
        q.setUpdateTable("w");
        q.addCalcField("t_cn");
        q.setOnCalcFields([](Query& d) { d.fieldByName("t_cn").setValue("(" + d.fieldByName("t").asString() + ")"); });
        QVariantList seen; // what the rule read of the row being saved
        q.setBeforePost([&](Query& d) {
            seen.clear();
            for (int k = 0; k < stored.size(); ++k)
                seen << d.field(k).value();
        });
        ASSERT_EQ(q.open("select * from w order by rowid"), 2);
        q.edit();
        q.field(c).setValue(set[c]);
        EXPECT_EQ(q.fieldByName("t_cn").asString(), "(张三)") << c; // as read, not as being edited
        q.post();
        for (int k = 0; k < stored.size(); ++k) {
            const QVariant want = k == c ? set[k] : stored[k];
            EXPECT_EQ(seen[k].isNull(), want.isNull()) << c << " " << k;
            EXPECT_EQ(q.value(0, k).isNull(), want.isNull()) << c << " " << k;
            if (!want.isNull()) {
                EXPECT_EQ(seen[k], want) << c << " " << k;
                EXPECT_EQ(q.value(0, k), want) << c << " " << k;
            }
            EXPECT_EQ(q.value(1, k).isNull(), stored[k].isNull()) << c << " " << k; // the next row untouched
        }
        EXPECT_EQ(q.value(0, "t_cn").toString(), "(" + (c == 2 ? longText : QString("张三")) + ")") << c;
        ASSERT_EQ(q.open(), 2); // and the table holds what the row shows
        EXPECT_EQ(q.value(0, c).isNull(), set[c].isNull()) << c;
        if (!set[c].isNull())
            EXPECT_EQ(q.value(0, c).toString(), set[c].toString()) << c;
    }
}

// Within the scope a saved row's calculated cells wait for their first read, and are then filled as a
// saved row's; a row saved unchanged under WriteChangedCellsOnly is not filled again at all.
TEST_F(DbTest, SavedRowsFilledWhenReadInABatch)
{
    Query q(&conn);
    q.setUpdateTable("emp");
    q.addCalcField("name_cn");
    QStringList filled; // name, and "!" when filled as a saved row
    q.setOnCalcFields([&](Query& d) {
        const QString name = d.fieldByName("name").asString() + (d.calcOfPostedRow() ? "!" : "");
        filled << name;
        d.fieldByName("name_cn").setValue(name);
    });
    q.open("select * from emp order by n");
    filled.clear();
    {
        const FillSavedRowsWhenRead later(q);
        for (int r = 1; r <= 3; ++r) {
            q.setRecNo(r);
            q.edit();
            q.fieldByName("name").setValue(q.fieldByName("name").asString() + "改");
            q.post();
        }
        EXPECT_TRUE(filled.isEmpty());
        EXPECT_EQ(q.value(1, "name_cn").toString(), "李四改!");
        EXPECT_EQ(filled, QStringList{"李四改!"});
    }
    EXPECT_EQ(q.value(2, "name_cn").toString(), "王五改!"); // still as saved, after the scope
    q.setRecNo(1);
    q.edit();
    q.fieldByName("name").setValue("张三");
    q.post(); // outside the scope: at once
    EXPECT_EQ(filled, (QStringList{"李四改!", "王五改!", "张三!"}));
    EXPECT_EQ(conn.scalar("select group_concat(name, ',') from (select name from emp order by n)").toString(),
              "张三,李四改,王五改");
}

// Records what a query tells its listeners.
struct Recorder : QueryListener {
    QStringList seen;
    void queryEvent(Query&, QueryEvent e, int row) override
    {
        static const char* names[] = {"closed", "opening", "fetched", "opened", "changed", "inserting", "inserted",
                                      "removing", "removed", "reordered", "current", "selection", "destroyed"};
        seen << QString("%1 %2").arg(names[int(e)]).arg(row);
    }
};

TEST_F(DbTest, ListenersHearOfRowsPositionAndSelection)
{
    Recorder r;
    {
        Query q(&conn);
        q.setUpdateTable("emp");
        q.addListener(&r);
        q.open("select * from emp order by n");
        q.next();
        q.edit();
        q.fieldByName("gz").setValue(1);
        q.post();
        q.append();
        q.fieldByName("acc").setValue("000000000099");
        q.post();
        q.setRecNo(1);
        q.deleteRecord();
        q.selectRows(0, 1);
        q.close();
        q.open();
        q.reorder({2, 0, 1});
    }
    EXPECT_EQ(r.seen, (QStringList{"opening -1", "fetched 0", "fetched 1", "fetched 2", "current 0", "opened -1",
                                   "current 1", "changed 1",
                                   "inserting 3", "inserted 3", "current 3",
                                   "current 0", "removing 0", "removed 0", "current 0",
                                   "selection -1", "closed -1",
                                   "opening -1", "fetched 0", "fetched 1", "fetched 2", "current 0", "opened -1",
                                   "reordered -1", "destroyed -1"}));
}

// A listener may leave, send another away or bring a new one while it is told: one sent away hears
// nothing more, one brought in hears from the next event on, and each hears every event once.
TEST_F(DbTest, ListenersLeaveAndJoinWhileTheyAreTold)
{
    Recorder stays, sentAway, joins;
    struct Host : QueryListener {
        Query* q = nullptr;
        QueryListener* away = nullptr;
        QueryListener* join = nullptr;
        QStringList seen;
        void queryEvent(Query&, QueryEvent e, int row) override
        {
            seen << QString::number(int(e));
            if (e == QueryEvent::RowFetched && row == 1) {
                q->removeListener(away);
                q->addListener(join);
                q->addListener(join); // once only
                q->removeListener(this);
            }
        }
    } host;
    {
        Query q(&conn);
        host.q = &q;
        host.away = &sentAway;
        host.join = &joins;
        q.addListener(&stays);
        q.addListener(&host);
        q.addListener(&sentAway);
        q.open("select * from emp order by n");
        EXPECT_EQ(host.seen, (QStringList{"1", "2", "2"})); // opening, fetched 0, fetched 1: then it left
        EXPECT_EQ(sentAway.seen, (QStringList{"opening -1", "fetched 0"}));
        EXPECT_EQ(joins.seen, (QStringList{"fetched 2", "current 0", "opened -1"}));
        q.addListener(&sentAway); // back, once
        q.close();
    }
    EXPECT_EQ(stays.seen, (QStringList{"opening -1", "fetched 0", "fetched 1", "fetched 2", "current 0", "opened -1",
                                       "closed -1", "destroyed -1"}));
    EXPECT_EQ(sentAway.seen.mid(2), (QStringList{"closed -1", "destroyed -1"}));
    EXPECT_EQ(joins.seen.mid(3), (QStringList{"closed -1", "destroyed -1"}));
    EXPECT_EQ(host.seen.size(), 3);
}

// Cells read in any order, from lists reopened over the storage of the lists before them, after edits,
// sorts, deletions and calculated cells written over the last row read, give their own row's values.
TEST_F(DbTest, CellsReadInAnyOrderFromReopenedListsAreTheirRowsOwn)
{
    constexpr int kRows = 12000; // several storage blocks
    conn.execScript("create table wide (k integer primary key, r real, t text, n integer, b blob, u text);");
    const auto expected = [](qint64 k, int col) -> QVariant {
        switch (col) {
        case 0:
            return k;
        case 1:
            return k + 0.25;
        case 2:
            return QString(int(k % 90), QChar(u'文')) + QString::number(k);
        case 3:
            return k % 3 == 0 ? QVariant() : QVariant(-k * 1000003);
        case 4:
            return QByteArray(int(k % 7) + 1, char('a' + k % 26));
        default:
            return QString::number(k * 7);
        }
    };
    {
        Transaction tx(conn);
        Prepared ins(conn, "insert into wide values (?, ?, ?, ?, ?, ?)");
        for (int k = 0; k < kRows; ++k)
            ins.exec({expected(k, 0), expected(k, 1), expected(k, 2), expected(k, 3), expected(k, 4), expected(k, 5)});
        tx.commit();
    }
    constexpr int kCols = 6;
    // Orders in which a row's cells are read: left to right, right to left, each twice and back, and
    // skipping.
    const QList<QList<int>> orders = {{0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {2, 2, 3, 3, 0, 5, 5, 1}, {1, 4, 0, 3}};
    const auto check = [&](Query& q, const std::function<qint64(int)>& keyOfRow, const char* what) {
        for (const QList<int>& order : orders)
            for (int row = 0; row < q.recordCount(); ++row)
                for (const int col : order) {
                    const QVariant want = expected(keyOfRow(row), col);
                    const QVariant got = q.value(row, col);
                    ASSERT_EQ(got.isNull(), want.isNull()) << what << ' ' << row << ' ' << col;
                    if (!want.isNull()) {
                        ASSERT_EQ(got, want) << what << ' ' << row << ' ' << col;
                    }
                }
    };
    Query q(&conn);
    q.setUpdateTable("wide");
    ASSERT_EQ(q.open("select * from wide order by k"), kRows);
    check(q, [](int row) { return qint64(row); }, "first open");
    q.close();
    ASSERT_EQ(q.open("select * from wide where k % 2 = 1 order by k desc"), kRows / 2);
    check(q, [](int row) { return qint64(kRows - 1 - 2 * row); }, "reopened over the same storage");
    // Read a cell of a row, change the row, read it again.
    ASSERT_EQ(q.value(3, 2), expected(kRows - 7, 2));
    q.setRecNo(4);
    q.edit();
    q.fieldByName("t").setValue(QStringLiteral("改"));
    q.post();
    EXPECT_EQ(q.value(3, 2).toString(), QStringLiteral("改"));
    EXPECT_EQ(q.value(3, 5), expected(kRows - 7, 5));
    q.setRecNo(1);
    q.deleteRecord();
    EXPECT_EQ(q.value(0, 4), expected(kRows - 3, 4));
    QVector<int> reversed(q.recordCount());
    for (int i = 0; i < reversed.size(); ++i)
        reversed[i] = reversed.size() - 1 - i;
    q.reorder(reversed);
    EXPECT_EQ(q.value(0, 2), expected(1, 2));
    EXPECT_EQ(q.value(reversed.size() - 3, 2).toString(), QStringLiteral("改"));
    q.close();

    // Calculated cells of changing length written over the row read last, with its cells read before.
    Query c(&conn);
    c.addCalcField("grown");
    c.addCalcField("after");
    c.setOnCalcFields([](Query& d) {
        d.fieldByName("grown").setValue(d.fieldByName("t").asString().repeated(3));
        d.fieldByName("after").setValue(d.fieldByName("k").asLargeInt() * 2);
    });
    for (const QList<int>& order : orders) {
        ASSERT_EQ(c.open("select * from wide where k = 89"), 1);
        for (const int col : order) {
            ASSERT_EQ(c.value(0, col), expected(89, col)) << col;
            ASSERT_EQ(c.value(0, kCols + 1).toLongLong(), 178);
            ASSERT_EQ(c.value(0, kCols).toString(), expected(89, 2).toString().repeated(3));
        }
    }
    ASSERT_EQ(c.open("select * from wide where k >= 100 and k < 11000 order by k"), 10900);
    for (const int row : {10899, 0, 1, 5000})
        for (const int col : {kCols + 1, 2, kCols, 5})
            ASSERT_EQ(c.value(row, col), col == kCols + 1 ? QVariant(qint64(row + 100) * 2)
                                         : col == kCols   ? QVariant(expected(row + 100, 2).toString().repeated(3))
                                                          : expected(row + 100, col))
                << row << ' ' << col;
    check(c, [](int row) { return qint64(row + 100); }, "with calculated cells");
    c.close();

    // Kept blocks go to one list at a time: two lists opened together over them each hold their own rows.
    Query a(&conn), b(&conn);
    ASSERT_EQ(a.open("select * from wide where k < 11000 order by k"), 11000);
    ASSERT_EQ(b.open("select * from wide where k < 11000 order by k desc"), 11000);
    check(a, [](int row) { return qint64(row); }, "opened beside another");
    check(b, [](int row) { return qint64(10999 - row); }, "opened beside another, descending");
}

TEST_F(DbTest, ClosedListsKeepABoundedAmountOfMemoryAltogether)
{
    conn.execScript("create table big (t text);"
                    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 30000) "
                    "insert into big select printf('%0800d', i) from n;"); // about 24 MB a list
    std::vector<std::unique_ptr<Query>> lists;
    for (int i = 0; i < 5; ++i) {
        lists.push_back(std::make_unique<Query>(&conn));
        ASSERT_EQ(lists.back()->open("select t from big"), 30000);
    }
    for (auto& q : lists)
        q->close();
    EXPECT_GT(RowStore::keptBytes(), 0);
    EXPECT_LE(RowStore::keptBytes(), qsizetype(64) << 20);
    ASSERT_EQ(lists[0]->open("select t from big where rowid = 30000"), 1);
    EXPECT_EQ(lists[0]->value(0, 0).toString(), QString::number(30000).rightJustified(800, u'0'));
}

TEST_F(DbTest, ReorderKeepsBookmarksCurrentRowAndSelection)
{
    Query q(&conn);
    q.open("select * from emp order by n");
    q.setRecNo(2);
    const auto current = q.bookmark();
    q.selectRows(0, 0);
    q.reorder({2, 1, 0});
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(q.bookmark(), current);
    EXPECT_TRUE(q.isRowSelected(2));
    EXPECT_FALSE(q.isRowSelected(0));
    EXPECT_EQ(q.value(0, "n").toInt(), 3);
    EXPECT_THROW(q.reorder({0, 1}), Error);
}

TEST_F(DbTest, MovingPostsThePendingEditAndARefusalKeepsTheRow)
{
    Query q(&conn);
    q.setUpdateTable("emp");
    q.setBeforePost([](Query& d) {
        if (d.fieldByName("gz").asFloat() < 0)
            throw PostRejected("工资不能为负");
    });
    q.open("select * from emp order by n");
    q.edit();
    q.fieldByName("gz").setValue(-1);
    EXPECT_THROW(q.next(), PostRejected);
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_THROW(q.setRecNo(3), PostRejected);
    EXPECT_EQ(q.recNo(), 1);
    q.fieldByName("gz").setValue(5);
    q.next(); // posted, then moved
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(conn.scalar("select gz from emp where n = 1").toDouble(), 5.0);
    EXPECT_EQ(conn.scalar("select gz from emp where n = 2").toDouble(), 8000.5); // nothing written elsewhere
}

TEST_F(DbTest, ABatchOverRowsJustReadWritesOnlyChangedCells)
{
    // Which columns each update named, by triggers on the columns.
    conn.execScript("create table written (col text);"
                    "create trigger w_name after update of name on emp begin insert into written values ('name'); end;"
                    "create trigger w_gz after update of gz on emp begin insert into written values ('gz'); end;"
                    "create trigger w_n after update of n on emp begin insert into written values ('n'); end;");
    auto writtenCols = [&] {
        QStringList cols;
        Query w(&conn);
        w.open("select col from written order by rowid");
        for (int r = 0; r < w.recordCount(); ++r)
            cols << w.value(r, 0).toString();
        conn.exec("delete from written");
        return cols.join(u',');
    };
    struct Case {
        const char* what;
        QVariant name, gz, n; // invalid: not set
        const char* written;
    };
    // Row n = 1 holds ('张三', 8000.0, 1); n = 3 holds a null gz.
    const Case cases[] = {
        {"the same text, real and integer", QString("张三"), 8000.0, 1, ""},
        {"a number of another kind", {}, {}, 1.0, "n"},
        {"an integer for the real", {}, 8000, {}, "gz"},
        {"a text with a trailing blank", QString("张三 "), {}, {}, "name"},
        {"a text for the real", {}, QString("8000"), {}, "gz"},
        {"one changed, one not", QString("张三"), 8000.5, {}, "gz"},
    };
    int calcs = 0;
    for (const Case& c : cases) {
        conn.exec("update emp set name = '张三', gz = 8000.0, n = 1 where acc = '000000000012'");
        writtenCols();
        Query q(&conn);
        q.setUpdateTable("emp");
        q.addCalcField("n_cn");
        q.setOnCalcFields([&](Query& d) {
            ++calcs;
            d.fieldByName("n_cn").setValue(d.fieldByName("n").asString());
        });
        q.open("select * from emp order by n");
        const WriteChangedCellsOnly changedOnly(q);
        calcs = 0;
        q.edit();
        if (c.name.isValid())
            q.fieldByName("name").setValue(c.name);
        if (c.gz.isValid())
            q.fieldByName("gz").setValue(c.gz);
        if (c.n.isValid())
            q.fieldByName("n").setValue(c.n);
        q.post();
        EXPECT_EQ(writtenCols(), QString::fromLatin1(c.written)) << c.what;
        EXPECT_EQ(calcs, *c.written ? 1 : 0) << c.what; // an unwritten row keeps its calculated cells
        if (c.gz.isValid())
            EXPECT_EQ(q.fieldByName("gz").asFloat(), c.gz.toDouble()) << c.what;
        EXPECT_EQ(conn.scalar("select gz from emp where acc = '000000000012'").toDouble(),
                  c.gz.isValid() ? c.gz.toDouble() : 8000.0)
            << c.what;
    }
    {
        // A null set over a null is not written either; outside the scope every cell set is.
        Query q(&conn);
        q.setUpdateTable("emp");
        q.open("select * from emp where n = 3");
        {
            const WriteChangedCellsOnly changedOnly(q);
            q.edit();
            q.fieldByName("gz").setValue(QVariant());
            q.post();
            EXPECT_EQ(writtenCols(), "");
        }
        q.edit();
        q.fieldByName("gz").setValue(QVariant());
        q.post();
        EXPECT_EQ(writtenCols(), "gz");
    }
    {
        // Another query saving meanwhile writes as always; an insert writes every cell given.
        Query scoped(&conn), other(&conn);
        scoped.setUpdateTable("emp");
        other.setUpdateTable("emp");
        scoped.open("select * from emp order by n");
        other.open("select * from emp order by n");
        const WriteChangedCellsOnly changedOnly(scoped);
        other.edit();
        other.fieldByName("n").setValue(1);
        other.post();
        EXPECT_EQ(writtenCols(), "n");
        scoped.append();
        scoped.fieldByName("acc").setValue("000000000099");
        scoped.fieldByName("n").setValue(9);
        scoped.post();
        EXPECT_EQ(count("n = 9"), 1);
    }
}

TEST(DbMemTable, KeepsValuesWhole)
{
    MemTable t("m", {{"fPicFileName", 35}, {"fName", 4}, {"fcny", 0, QMetaType::Int}});
    const QString deep = "/home/unit/programs/zkw/app/Reports/补.bmp";
    t.append({{"fPicFileName", deep}, {"fName", "张三丰"}, {"fcny", 3}});
    t.append({{"fname", 8000.0}});
    EXPECT_EQ(t.value(0, "fPicFileName").toString(), deep);
    EXPECT_EQ(t.value(0, "fName").toString(), "张三丰");
    EXPECT_EQ(t.value(1, "fName").toString(), "8000");
    EXPECT_EQ(t.value(0, "FCNY").toInt(), 3);
    EXPECT_THROW(t.append({{"other", "x"}}), Error);
}

TEST(DbMemTable, FindsFieldsWithoutRegardToCaseAndTakesRowsByPosition)
{
    // Two names equal but for case: the first declared wins, whichever spelling is asked for.
    MemTable t("m", {{"sName", 8}, {"sAcco", 12}, {"SNAME", 8}, {"n", 0, QMetaType::Int}});
    const struct {
        const char* name;
        int index;
    } lookups[] = {{"sName", 0}, {"sname", 0}, {"SNAME", 0}, {"SACCO", 1}, {"n", 3}, {"N", 3}, {"", -1}, {"x", -1}};
    for (const auto& l : lookups)
        EXPECT_EQ(t.fieldIndex(l.name), l.index) << l.name;

    t.appendValues({"张三", 8000.0, QVariant(), 7});
    t.appendValues({QVariant(), QString()}); // missing ones stay null
    EXPECT_EQ(t.value(0, 0).toString(), "张三");
    EXPECT_EQ(t.value(0, "SACCO").toString(), "8000"); // a number in a text field, as append() keeps it
    EXPECT_EQ(t.value(0, 3).toInt(), 7);
    EXPECT_FALSE(t.value(1, 0).isValid());
    EXPECT_TRUE(t.value(1, 1).isValid());
    EXPECT_FALSE(t.value(1, 3).isValid());
    EXPECT_FALSE(t.value(0, 4).isValid());
    EXPECT_FALSE(t.value(2, 0).isValid());
    EXPECT_THROW(t.appendValues({1, 2, 3, 4, 5}), Error);
    EXPECT_EQ(t.recordCount(), 2);
}

TEST(DbTextRows, ReadsCellsAsFieldsDoAndSharesRepeatedTexts)
{
    zkwtest::TempDir tmp;
    Connection conn;
    conn.open(tmp.file("s.db"));
    conn.execScript("create table s (acco char(12), amount real, n integer, day char(4));"
                    "insert into s values ('001', 15600, 3, '0110');"
                    "insert into s values ('002', 512.25, null, '0110');"
                    "insert into s values ('003', 'abc', 4, null);"
                    "insert into s values ('004', 512.25, 4, '');");
    TextRows rows(conn, "select * from s where acco > ? order by acco", {"000"});
    const int acco = rows.columnIndex("ACCO"), amount = rows.columnIndex("Amount"), n = rows.columnIndex("n"),
              day = rows.columnIndex("day");
    EXPECT_EQ(rows.columnIndex("other"), -1);
    const QStringList expected[] = {{"001", "15600", "3", "0110"},
                                    {"002", "512.25", "", "0110"},
                                    {"003", "abc", "4", ""},
                                    {"004", "512.25", "4", ""}};
    Query q(&conn);
    q.open("select * from s order by acco");
    QString firstDay;
    for (int r = 0; r < 4; ++r) {
        ASSERT_TRUE(rows.next());
        q.setRecNo(r + 1);
        const QStringList got = {rows.text(acco), rows.text(amount), rows.text(n), rows.text(day)};
        EXPECT_EQ(got, expected[r]) << r;
        for (int c = 0; c < 4; ++c) // as a query's fields read the same cells
            EXPECT_EQ(got[c], q.field(c).asString()) << r << c;
        if (r == 0)
            firstDay = rows.text(day);
        if (r == 1) { // the same text again is the same string, not a copy
            EXPECT_EQ(rows.text(day).constData(), firstDay.constData());
        }
    }
    EXPECT_FALSE(rows.next());
    EXPECT_EQ(rows.text(-1), "");

    EXPECT_THROW(TextRows(conn, "select * from s where acco = ?", {}), Error);
    EXPECT_THROW(TextRows(conn, "select * from nowhere"), Error);
    EXPECT_THROW(TextRows(conn, "select * from s; delete from s"), Error);
    EXPECT_THROW(TextRows(conn, " ; "), Error);
    EXPECT_NO_THROW(TextRows(conn, "select * from s; -- done"));
    EXPECT_EQ(conn.scalar("select count(*) from s").toInt(), 4);
}

TEST(DbCompact, SwapsOnlyAfterTheCopyIsSound)
{
    zkwtest::TempDir tmp;
    const QString path = tmp.file("z.db");
    {
        Connection c;
        c.open(path);
        c.execScript("create table t (a text); insert into t values ('kept');");
    }
    // A fault between copy and swap leaves the original as it was, and no copy behind.
    EXPECT_FALSE(compactDatabase(path, nullptr, [] { throw std::runtime_error("disk full"); }));
    EXPECT_FALSE(QFileInfo::exists(path + ".tmp"));
    {
        Connection c;
        c.open(path, true);
        EXPECT_EQ(c.scalar("select a from t").toString(), "kept");
    }
    // A stale copy from an earlier run is replaced.
    QFile stale(path + ".tmp");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("junk");
    stale.close();
    QString why;
    EXPECT_TRUE(compactDatabase(path, &why)) << why.toStdString();
    Connection c;
    c.open(path, true);
    EXPECT_EQ(c.scalar("select a from t").toString(), "kept");

    // Not a database: refused, file untouched.
    const QString text = tmp.file("notes.db");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello, not sqlite at all, just some text that is long enough");
    f.close();
    EXPECT_FALSE(compactDatabase(text));
    QFile back(text);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_TRUE(back.readAll().startsWith("hello"));
}

// The compacted copy takes the place of the file with the file's mode and owner; a file the process may
// not write in place is not replaced.
TEST(DbCompact, KeepsModeAndOwner)
{
    zkwtest::TempDir tmp;
    const QString path = tmp.file("z.db");
    {
        Connection c;
        c.open(path);
        c.execScript("create table t (a text); insert into t values ('kept');");
    }
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(::chmod(native.constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(native.constData(), 1234, 1235), 0);
    }
    QString why;
    EXPECT_TRUE(compactDatabase(path, &why)) << why.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 1235u);
    }
    if (!root) {
        ASSERT_EQ(::chmod(native.constData(), 0440), 0);
        EXPECT_FALSE(compactDatabase(path, &why));
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0440u);
    }
}

TEST(DbFileLock, SharedByManyAloneByOne)
{
    // Two descriptors of one process conflict as two processes do.
    zkwtest::TempDir tmp;
    const QString path = tmp.file("z.db.lock");
    FileLock a, b;
    a.setPath(path);
    b.setPath(path);
    ASSERT_TRUE(a.lockShared());
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0);
    EXPECT_TRUE(b.lockShared());
    EXPECT_FALSE(a.tryLockExclusive());
    EXPECT_EQ(a.mode(), FileLock::Mode::Shared); // a refusal keeps the shared lock
    b.unlock();
    EXPECT_TRUE(a.tryLockExclusive());
    EXPECT_FALSE(b.tryLockExclusive());
    EXPECT_EQ(b.mode(), FileLock::Mode::None);
    EXPECT_TRUE(a.lockShared()); // back to shared: others may join
    EXPECT_TRUE(b.lockShared());
    b.setPath(tmp.file("other.lock")); // another file: the first is let go
    EXPECT_EQ(b.mode(), FileLock::Mode::None);
    EXPECT_TRUE(a.tryLockExclusive());
    FileLock nowhere;
    nowhere.setPath(tmp.file("no/such/folder/x.lock"));
    EXPECT_FALSE(nowhere.lockShared());
}

} // namespace
