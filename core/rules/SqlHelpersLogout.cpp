/*
 * Writes the sign-out audit row, type 55, through LogOperation.
 */
#include "SqlHelpers.h"

void LogLogout() { LogOperation(QStringLiteral("55"), QStringLiteral("用户退出系统")); }
