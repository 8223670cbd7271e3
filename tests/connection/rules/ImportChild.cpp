// The importing copy of the kill test: imports FOLDER/9203 (a staff file) into FOLDER/Zkw.mdb and kills
// itself with SIGKILL at the N-th progress event of the import (none for -1).
//   import_child FOLDER N

#include "DataImport.h"
#include "DataModule.h"
#include "Records.h"

#include <csignal>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const long killAt = std::stol(argv[2]);
    SysInfo.AppPath = folder + u'/';
    TDM dm;
    DM = &dm;
    try {
        dm.Conn.open(folder + QStringLiteral("/Zkw.mdb"), true);
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
    long event = 0;
    QString error;
    const bool ok = ImportDataFile(DataFileKind::ZGZH, folder + QStringLiteral("/9203"), {},
                                   [&](ImportStage, int, int) {
                                       if (event++ == killAt)
                                           ::kill(::getpid(), SIGKILL);
                                   },
                                   error);
    std::cout << (ok ? "imported " : "failed ") << event << ' ' << error.toStdString() << std::endl;
    DM = nullptr;
    return ok ? 0 : 1;
}
