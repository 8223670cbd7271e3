#pragma once

// Installs a ScriptedInteraction for the scope of a test and fails the test on anything unexpected
// or left unanswered.

#include "ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace zkwtest {

class ScriptedUi : public zkw::ui::ScriptedInteraction {
public:
    ScriptedUi() { previous_ = zkw::ui::setInteraction(this); }
    ~ScriptedUi() override
    {
        zkw::ui::setInteraction(previous_);
        for (const QString& f : failures())
            ADD_FAILURE() << f.toStdString();
    }
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

private:
    zkw::ui::Interaction* previous_ = nullptr;
};

} // namespace zkwtest
