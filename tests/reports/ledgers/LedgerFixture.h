#pragma once

// What the ledger tests share: a posting of the unit's day flow and the sheet templates beside the program.

#include "Database.h"
#include "OfficeTemplates.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zkwtest {

inline void InsertDayFlow(zkw::db::Connection& conn, const QString& day, const QString& code, const QString& jf,
                          const QString& df, const QString& balance, const QString& order = QStringLiteral("1"),
                          const QString& zhlx = QStringLiteral("10"))
{
    conn.exec(QStringLiteral("insert into tb10_day_flow (zhlx, unit_code, jfje, dfje, happen_date, summary, balance, "
                             "flow_order) values (?, '123456789205', ?, ?, ?, ?, ?, ?)"),
              {zhlx, jf, df, day, code, balance, order});
}

// The two workbook templates of the ledger book into appPath's Interface/.
inline void CopyLedgerSheetTemplates(const QString& appPath)
{
    QDir(appPath).mkpath(QStringLiteral("Interface"));
    for (const QString& name : {zkw::office::kLedgerTemplate, zkw::office::kBalanceStatementTemplate})
        ASSERT_TRUE(QFile::copy(sourceDir() + QStringLiteral("/resources-src/Interface/") + name,
                                zkw::office::templatePath(appPath, name)));
}

} // namespace zkwtest
