#pragma once

// A business prepared for the counter: its rows and its audit row under one new operation id, in one
// transaction.

#include "Database.h"

#include <QDateTime>
#include <QString>

#include <functional>

// Runs `write` in one transaction. On a fault everything is rolled back and `failed` is shown through
// `showFailure`; otherwise `saved` is shown. False when nothing was stored.
bool WriteAndSay(const std::function<void(zkw::db::Connection& conn)>& write, const QString& saved,
                 const QString& failed, void (*showFailure)(const QString&));

using PreparedRows =
    std::function<void(zkw::db::Connection& conn, const QString& operId, const QDateTime& now)>;

// `rows` writes the business rows; the audit row (opertype, memo) takes the same id. Shows `savedText`,
// or "保存失败!" with everything rolled back; false when nothing was stored.
bool SavePreparedBusiness(const PreparedRows& rows, const QString& opertype, const QString& memo,
                          const QString& savedText);
