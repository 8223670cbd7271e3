#pragma once

// What the start benches share besides the timing: a card like the demo's, the program folder's
// provider file naming it, the start of the real program to the sign-in window shown, and the empty-window
// program it is measured against (built beside the benches).

#include "ProcessStarts.h"
#include "ProgramMain.h"
#include "SignIn.h"
#include "SignInSteps.h"
#include "SoftHsm.h"
#include "TfLoginFirst.h"
#include "TfMain.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTimer>

#include <iostream>

namespace zkwbench {

// The card in `folder`/hsm; its configuration reaches the starts through the environment.
inline void addBenchCard(zkwtest::SoftHsm& hsm)
{
    const QString pin = QStringLiteral("12345678");
    hsm.addToken(QStringLiteral("BENCH"), pin);
    hsm.addCertificate(
        QStringLiteral("BENCH"), pin,
        zkwtest::safeEngineCardSpec(QStringLiteral("887460931205"), QStringLiteral("ENT887460931205"),
                                    QStringLiteral("明湖示例有限公司"), QDate::currentDate().addYears(3)));
}

inline void writeCardProviders(const QString& folder)
{
    QFile ini(folder + QStringLiteral("/CardProviders.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Provider8]\nModule=" + zkwtest::SoftHsm::module().toUtf8() + "\nToken=BENCH\n");
}

// One start of the real program block to TfLoginFirst on screen with the card and the database read:
// prints "shown" (or "no card"), then leaving sign-in ends the program.
inline int startToSignInShown(char** argv, const QString& folder)
{
    InstallSignInSteps();
    MainSteps().signIn = [](TfMain& main) {
        TfLoginFirst form(&main);
        form.readCard = [&form] {
            const TSignInCard card = ReadSignInCard();
            QTimer::singleShot(0, &form, [&form, found = !card.cardId.isEmpty()] {
                std::cout << (found ? "shown" : "no card") << std::endl;
                form.reject();
            });
            return card;
        };
        form.ShowModal();
        return false;
    };
    int one = 1;
    return ProgramMain(one, argv, folder + u'/');
}

// Seconds from starting the empty-window program to its window shown.
inline double emptyWindowStart(const QString& folder)
{
    return secondsToMarker(QCoreApplication::applicationDirPath() + QStringLiteral("/empty_window_start"), {},
                           folder, "shown");
}

} // namespace zkwbench
