#pragma once

// The schema upgrade: a fixed sequence of steps, each guarded by its marker row in SysParam. A step runs
// only when its marker is missing, in a transaction of its own that also writes the marker, so that a
// failed step leaves nothing behind and the next opening runs it again.

#include <QString>
#include <QStringList>

#include <functional>

namespace zkw::db {
class Query;
}

struct UpgradeOptions {
    // Called before each statement of a step with the step's marker and the statement's number (from 1);
    // tests throw here to fail a step part-way.
    std::function<void(const QString& marker, int statement)> beforeStatement;
};

// Runs every step whose marker is missing, in order, on the query's connection. A failing step is rolled
// back and reported by a zkw::db::Error naming it; the steps before it stay applied.
void RunUpgradeSteps(zkw::db::Query& aqDo, const UpgradeOptions& options = {});

// The markers of every step in order, nested ones included (the department check has none).
QStringList UpgradeMarkers();
