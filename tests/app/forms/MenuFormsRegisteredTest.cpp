// Every form a menu row opens is registered in the program (all subsystems' forms linked whole), so that
// no row answers "该功能尚未开放。".

#include "FormRegistry.h"
#include "MainMenu.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuFormsRegistered, EveryRowFindsItsForm)
{
    const QStringList classes = MenuFormClasses();
    ASSERT_FALSE(classes.isEmpty());
    QStringList missing;
    for (const QString& c : classes)
        if (const auto entry = zkw::ui::findForm(c); !entry || !entry->make)
            missing << c;
    EXPECT_TRUE(missing.isEmpty()) << "not registered: " << missing.join(u' ').toStdString();
}

} // namespace
