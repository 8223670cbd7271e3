// Every form a menu row opens is registered in the program (all subsystems' forms linked whole), so that
// no row answers "该功能尚未开放。".

#include "FormRegistry.h"
#include "MainMenu.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// Rows whose form another branch of this round builds: class -> the work it waits for. Empty it as they land.
const QMap<QString, QString> kAwaitedForms = {
    {QStringLiteral("TfBLTZ"), QStringLiteral("contribution-ratio change")},
    {QStringLiteral("TfBLTZGL"), QStringLiteral("contribution-ratio change query")},
};

TEST(MenuFormsRegistered, EveryRowFindsItsForm)
{
    const QStringList classes = MenuFormClasses();
    ASSERT_FALSE(classes.isEmpty());
    QStringList missing, landed;
    for (const QString& c : classes) {
        const bool registered = zkw::ui::findForm(c).has_value() && zkw::ui::findForm(c)->make;
        if (!registered && !kAwaitedForms.contains(c))
            missing << c;
        if (registered && kAwaitedForms.contains(c))
            landed << c;
    }
    EXPECT_TRUE(missing.isEmpty()) << "not registered: " << missing.join(u' ').toStdString();
    // A form that has landed leaves the list of awaited ones.
    EXPECT_TRUE(landed.isEmpty()) << "registered now, take out of kAwaitedForms: " << landed.join(u' ').toStdString();
    for (const QString& c : kAwaitedForms.keys())
        EXPECT_TRUE(classes.contains(c)) << c.toStdString() << " is opened by no menu row";
}

} // namespace
