// Another running copy for the two-process tests: starts on FOLDER/Zkw.mdb as the program does (the
// start-up compaction with its run lock), holds the database open and answers the test's commands, one
// line each: "write" (a row into table t), "bloat" (free pages of a quarter and more), "quit".

#include "DbConnection.h"

#include <QTextStream>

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
    case CompactResult::Failed:
        break;
    }
    return "failed";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Zkw.mdb");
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
