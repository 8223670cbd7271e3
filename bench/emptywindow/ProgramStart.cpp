// One start of the program, linked as the program is (every subsystem's forms whole), to the sign-in
// window painted with the card and the database read: prints "shown" (or "no card"), then leaving sign-in
// ends it. The start benches time it against empty_window_start, started the same way.
//
// program_start FOLDER [--force]   --force compacts the database first, as every start did before

#include "Database.h"
#include "FirstPaint.h"
#include "ProgramMain.h"
#include "SignIn.h"
#include "SignInSteps.h"
#include "TfLoginFirst.h"
#include "TfMain.h"


#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: program_start FOLDER [--force]" << std::endl;
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (argc > 2 && std::strcmp(argv[2], "--force") == 0)
        zkw::db::compactDatabase(folder + QStringLiteral("/Zkw.mdb"));
    InstallSignInSteps();
    MainSteps().signIn = [](TfMain& main) {
        TfLoginFirst form(&main);
        bool found = false;
        zkwbench::FirstPaint mark(&form, true, [&form, &found] {
            std::cout << (found ? "shown" : "no card") << std::endl;
            if (qEnvironmentVariableIsSet("ZKW_START_EXIT_AT_SHOWN"))
                std::_Exit(0); // profiling one start up to the mark, without the way out
            form.reject();
        });
        form.readCard = [&mark, &found] {
            const TSignInCard card = ReadSignInCard();
            found = !card.cardId.isEmpty();
            mark.markReady();
            return card;
        };
        form.ShowModal();
        return false;
    };
    int one = 1;
    return ProgramMain(one, argv, folder + u'/');
}
