#pragma once

// The unit's yearly statement download, the member-system pages, and the staff annual statements' checks,
// cache and fetch.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// What the program lends the statements: installed at start, recorded by tests.
struct TStatementHooks {
    // The yearly statement file into the statement tables; deletes the file.
    std::function<bool(const QString& fileName, const QString& year)> importYearStatement;
};
TStatementHooks& StatementHooks();

// A page of the member-system host (setting MemberSystemHost), over TLS.
QString MemberPageUrl(const QString& path);
void OpenMemberPage(const QString& path);

// The years the centre holds a unit statement for, sorted ascending; false when the reply was unreadable
// (its message shown).
bool UnitStatementYears(QStringList& years);
// ".tiff" before 2018, ".pdf" from then on.
QString UnitStatementExtension(const QString& year);
// The name the save dialog proposes.
QString UnitStatementFileName(const QString& accountType, const QString& year, const QDateTime& now);
// Fetches the statement of the account type ("1" basic, "2" supplementary) and year into `chosenFile`,
// replacing it only with a complete file of the expected kind; "下载成功！" or "下载失败！" + the reason.
bool DownloadUnitStatement(const QString& accountType, const QString& year, const QString& chosenFile);

// The year edit's check: empty when `text` is a year not after `today`'s.
QString CheckStatementYear(const QString& text, const QDate& today);
// Some basic statement row's account begins with the text.
bool IsStatementAccount(const QString& text);
// The account edit's check (untrimmed length): empty for all staff, 9 or 12 characters, a 12-character
// one ending "205", one the unit's statements hold; empty when it passes.
QString CheckStatementAccount(const QString& text);
// Statement rows of the year imported within two days before `now`.
bool StatementIsFresh(const QString& year, const QDateTime& now);
// The 802 file of the year downloaded and imported; `status` shows each step. False when either failed.
bool FetchYearStatement(const QString& year, const std::function<void(const QString&)>& status);
