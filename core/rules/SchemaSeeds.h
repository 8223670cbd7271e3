#pragma once

// Rows the template database and the upgrade steps write: code families, table titles and the bank and
// branch dictionaries of the centre served.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct CodeRow {
    QString flm;
    QString dm;
    QString dmqz;
};

// The rows of one family as an upgrade step writes them, title row first where it has one. `key` names
// the family and, for families written more than once, the year of that version ("105_2005").
QList<CodeRow> SeedFamily(const QString& key);

// The template database's own code rows.
QList<CodeRow> TemplateCodeRows();
// The template's rows of tabcn: table name and title.
QList<QPair<QString, QString>> TemplateTableTitles();

struct ClearingBankRow {
    QString qs_account;
    QString bankname;
};
// Clearing-number dictionary as first seeded (2014) and as replaced (2019).
QList<ClearingBankRow> ClearingBanks2014();
QList<ClearingBankRow> ClearingBanks2019();
// The one bank added in 2023.
ClearingBankRow ClearingBank2023();

struct BranchRow {
    QString area_code;
    QString branch_name;
    QString neiwang_code;
    QString status;
};
QList<BranchRow> IntranetBranches2016();
BranchRow IntranetBranchAdded2017();
// The 2017 and 2020 renames: (area code or old name, new name).
QPair<QString, QString> IntranetBranchRename2017();
QPair<QString, QString> IntranetBranchRename2020();
