#include "ProgramMain.h"
#include "SignInSteps.h"

#include <QFileInfo>

int main(int argc, char** argv)
{
    InstallSignInSteps();
    // The program folder, before anything reads settings beside it.
    return ProgramMain(argc, argv, QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + u'/');
}
