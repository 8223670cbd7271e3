#pragma once

// The counter's supplementary-payment list: the persons the staff picker collected for one account type,
// written eight a page into the Word template "补缴清册.docx" and opened for the user.

#include "BusinessRecords.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The reason item's code as its circled mark ("(3)..." gives "③"); a code outside 1 to 6 as it stands.
QString ReasonMark(const QString& reasonItem);

// The persons of the list (rows of the picker's lower list, cells 1..16) of account type "10" or "20", with
// the reason marked; empty when there are none.
QList<QStringList> SupplementaryListRows(const QList<QStringList>& list, const QString& zhlx);

// RptBJQC for the document: the unit, its account of that type, the list date, the persons and their sum.
void FillRptBJQC(TRptBJQC& rpt, const QString& zhlx, const QList<QStringList>& rows, const QDate& date,
                 const QString& fileName);

// Writes the document of rpt from the template of the program folder and opens it. A missing or unreadable
// template is reported and writes nothing; an existing file is replaced only by a complete new one.
bool FillBJQCWordReport(const TRptBJQC& rpt);

// "基本补缴清册" / "补充补缴清册": the save dialog, the overwrite question, the persons of that account
// type from the list, the document. False when nothing was written.
bool MakeSupplementaryList(const QString& zhlx, const QList<QStringList>& list, const QDate& date);
