#pragma once

// What the start benches share besides the timing: a card like the demo's, the program folder's
// provider file naming it, and the two programs whose starts they compare, both built beside the benches:
// the program to its sign-in window shown, and the empty window it is measured against.

#include "ProcessStarts.h"
#include "SoftHsm.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>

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

// Seconds from starting the program (program_start, built beside the benches) to its sign-in window shown
// with the card and the database of `folder` read; -1 when it never got there.
inline double programStart(const QString& folder, const QStringList& extra = {})
{
    return secondsToMarker(QCoreApplication::applicationDirPath() + QStringLiteral("/program_start"),
                           QStringList{folder} + extra, folder, "shown");
}

// Seconds from starting the empty-window program to its window shown (painted, as the program's is).
inline double emptyWindowStart(const QString& folder)
{
    return secondsToMarker(QCoreApplication::applicationDirPath() + QStringLiteral("/empty_window_start"), {},
                           folder, "shown");
}

} // namespace zkwbench
