#pragma once

// The fixed-width lines of the base-adjustment upload file, shared by the annual adjustment and the
// deposit-cap adjustment: one header, one record per person, CR LF (EncodeUploadText makes the GB18030 bytes).

#include <QString>
#include <QStringList>

// "%<width>.<decimals>f" of an amount in fen (decimals 1 or 2), zero-padded.
QString JstzFixedAmount(qint64 fen, int width, int decimals);

struct JstzHeaderFields {
    QString unit, fund; // unit account, "1"/"2"
    int count = 0;
    qint64 totalFen = 0;
    QString unitRatio, company;
};
QString JstzHeaderLine(const JstzHeaderFields& h);

struct JstzRecordFields {
    QString unit, account, fund;
    qint64 depositFen = 0;
    QString ratio;
    qint64 salaryFen = 0;
    QString id, name;
};
QString JstzRecordLine(const JstzRecordFields& r);

// A value holding CR or LF would break the file: the refusal naming `what`, else empty.
QString JstzLineBreakRefusal(const QString& what, const QStringList& values);
