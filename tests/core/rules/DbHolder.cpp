// Another running copy for the two-process tests: starts on FOLDER/Zkw.mdb as the program does (the
// start-up compaction with its run lock), holds the database open and answers the test's commands, one
// line each: "write" (a row into table t), "bloat" (free pages of a quarter and more), "quit".

#include "DbConnection.h"

#include <QTextStream>
#include <QThread>

#include <iostream>
#include <string>

namespace {

const char* nameOf(CompactResult r)
{
    switch (r) {
    case CompactResult::Compacted:
        return "compacted";
    case CompactResult::NotNeeded:
        return "not-needed";
    case CompactResult::InUse:
        return "in-use";
    case CompactResult::Cancelled:
        return "cancelled";
    case CompactResult::Failed:
        break;
    }
    return "failed";
}

} // namespace

// "check": prints what the start-up would say of the database ("fault " + the text) and ends.
// "alone": holds the run lock alone, as a copy compacting or restoring does ("alone yes" or "alone no");
// then "let-go MS" answers, waits MS milliseconds and lets go of it.
int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Zkw.mdb");
    const std::string mode = argc == 3 ? argv[2] : "";
    if (mode == "check") {
        std::cout << "fault " << DatabaseFault(file).toStdString() << std::endl;
        return 0;
    }
    if (mode == "alone") {
        zkw::db::FileLock& lock = DatabaseLock(file);
        std::cout << "alone " << (lock.tryLockExclusive() ? "yes" : "no") << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line.rfind("let-go ", 0) == 0) {
                std::cout << "ok" << std::endl;
                QThread::msleep(std::stoul(line.substr(7)));
                lock.unlock();
            } else if (line == "quit") {
                std::cout << "ok" << std::endl;
                return 0;
            }
        }
        return 0;
    }
    std::cout << "compaction " << nameOf(CompactDatabase(file, QString())) << std::endl;
    zkw::db::Connection conn;
    try {
        conn.open(file, true);
    } catch (const std::exception& e) {
        std::cout << "error " << e.what() << std::endl;
        return 1;
    }
    std::string line;
    int n = 0;
    while (std::getline(std::cin, line)) {
        try {
            if (line == "write") {
                conn.exec(QStringLiteral("insert into t (a) values (?)"), {QStringLiteral("holder %1").arg(++n)});
            } else if (line == "bloat") {
                conn.exec(QStringLiteral("create table if not exists filler (b blob)"));
                conn.exec(QStringLiteral("insert into filler with recursive n(i) as (select 1 union all select i + 1 "
                                         "from n where i < 2000) select randomblob(4096) from n"));
                conn.exec(QStringLiteral("delete from filler"));
            } else if (line == "quit") {
                std::cout << "ok" << std::endl;
                return 0;
            } else {
                std::cout << "error unknown command" << std::endl;
                continue;
            }
            std::cout << "ok" << std::endl;
        } catch (const std::exception& e) {
            std::cout << "error " << e.what() << std::endl;
        }
    }
    return 0;
}
