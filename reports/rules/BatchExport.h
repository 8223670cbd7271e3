#pragma once

// The batch export of the unit's prepared business for the counter: the staff changes (BG), the
// supplementary payments (BJ) and the transfers out (ZY) of one fund since the last basic payment, each a
// "|"-separated text file in GB18030.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What the window fixes when it opens: the first day of the rows, the month being prepared and whether
// the unit has exactly one basic-fund row with a paid month (else "导出" stays disabled).
struct BatchExportStart {
    QString fromDate; // "yyyyMMdd"
    QString payMonth; // "yyyyMM"
    bool canExport = false;
};
BatchExportStart LoadBatchExportStart();

enum class BatchKind { Changes, Payments, Transfers }; // the BG, BJ and ZY files
// One file's lines (header first) for zhlx "10"/"20", or nothing when no row is selected.
struct BatchFile {
    QString name;            // "BG" + characters 6-9 of the unit core + the month's two digits + ".TXT"
    QList<QStringList> lines; // the fields of each line
};
BatchFile BuildBatchFile(BatchKind kind, const QString& zhlx, const BatchExportStart& start, const QDate& today);
// The file's bytes: every field followed by "|", every line ended by CR LF, GB18030. A field holding "|",
// CR or LF would shift the counter's fields: nothing then, and the reason naming the record.
QByteArray BatchFileBytes(const BatchFile& file, QString* refusal);

// "导出" for the fund: the three files written whole into `folder` in order (an existing one replaced);
// a file without rows says so instead; "导出完成！" when nothing failed.
void ExportBatchFiles(const QString& zhlx, const QString& folder, const BatchExportStart& start, const QDate& today);
