/*
 * Loads SQL scripts into a test database, reads its schema and rows back as string lists that
 * tests can compare, and drives a second process through its standard input and output. That
 * process answers each command with one line, after one line of its own at start-up. The
 * constructor takes that first line, so that the next one read belongs to the first command sent.
 */
#include "RulesFixture.h"

#include <unistd.h>

#include "TestSupport.h"

#include <QFile>

#include <stdexcept>

namespace zkwtest {

void runScript(zkw::db::Connection& conn, const QString& script)
{
    QFile f(fixture(QStringLiteral("core/rules/data/") + script));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + script.toStdString());
    // Test files need no flush to disk after each step.
    conn.exec(QStringLiteral("pragma synchronous = off"));
    conn.execScript(QString::fromUtf8(f.readAll()));
}

QStringList column(zkw::db::Connection& conn, const QString& sql, const zkw::db::Params& params)
{
    zkw::db::Query q(&conn);
    q.open(sql, params);
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(0).asString();
    return out;
}

QStringList schemaDump(zkw::db::Connection& conn)
{
    // SQLite keeps a null sql for the indexes it makes itself, and || with a null would make the
    // whole line null.
    return column(conn, QStringLiteral("select type || ' ' || name || ': ' || ifnull(sql, '') from sqlite_master "
                                       "order by type, name"));
}

QStringList dataDump(zkw::db::Connection& conn)
{
    QStringList out;
    for (const QString& t : column(conn, QStringLiteral("select name from sqlite_master where type = 'table' order by name"))) {
        zkw::db::Query q(&conn);
        // Sorting by rowid keeps dumps comparable, but needs tables that have one. A row of 1 and
        // null in t becomes "t: 1|<null>".
        q.open(QStringLiteral("select * from \"%1\" order by rowid").arg(t));
        for (q.first(); !q.eof(); q.next()) {
            QStringList values;
            for (int i = 0; i < q.fieldCount(); ++i)
                values << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
            out << t + QStringLiteral(": ") + values.join(u'|');
        }
    }
    return out;
}

QStringList columnsOf(zkw::db::Connection& conn, const QString& table)
{
    return column(conn, QStringLiteral("select name from pragma_table_info(?)"), {table});
}

int OtherUserId() { return ::geteuid() == 0 ? 65534 : -1; }

DbHolder::DbHolder(const QString& folder, const QString& mode, bool otherUser)
{
    // The child's error output goes to the tests' own, so readLine() sees only its answers.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{folder};
    if (!mode.isEmpty())
        args << mode;
    const QString program = buildDir() + QStringLiteral("/tests/dbholder");
    if (otherUser && OtherUserId() >= 0)
        process_.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=%1").arg(OtherUserId()),
                                                              QStringLiteral("--regid=%1").arg(OtherUserId()),
                                                              QStringLiteral("--clear-groups"), program} +
                                                      args);
    else
        process_.start(program, args);
    if (!process_.waitForStarted(10000))
        throw std::runtime_error("dbholder did not start");
    // Drops the first word: "compaction in-use" leaves "in-use", "alone yes" leaves "yes".
    compaction_ = readLine().section(u' ', 1);
}

DbHolder::~DbHolder()
{
    if (process_.state() == QProcess::Running) {
        process_.write("quit\n");
        if (!process_.waitForFinished(10000))
            process_.kill();
    }
}

QString DbHolder::readLine()
{
    // Data may arrive in pieces, so this waits until a whole line is there. The 30 seconds apply
    // to each wait, not to the whole answer.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(30000))
            throw std::runtime_error("dbholder gave no answer");
    }
    return QString::fromUtf8(process_.readLine()).trimmed();
}

QString DbHolder::say(const QString& command)
{
    process_.write(command.toUtf8() + '\n');
    return readLine();
}

} // namespace zkwtest
