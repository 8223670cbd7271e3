#pragma once

// The format help of every workbook import: for the import's kind (openinfo.Pic_Kind) the picture of
// the expected worksheet, relative to the program folder, and the instruction text.

#include <QString>
#include <QStringList>

struct TFormatHelp {
    bool known = false; // the kind has a row; an unknown kind gets no picture and no text
    QString picture;    // relative to the program folder, "/" as separator
    QStringList lines;
};

// The help of a kind; picName (openinfo.Pic_Name) is taken where the kind's picture is not fixed.
TFormatHelp FormatHelpOf(const QString& picKind, const QString& picName);
// The picture a caller passes for the kind ("image/plkh.png" for "批量账户设立"); empty for an unknown kind.
QString FormatHelpPicture(const QString& picKind);
// The text as the system keeps it: the lines joined by carriage returns.
QString FormatHelpText(const TFormatHelp& help);
// The window caption: the kind followed by "格式说明", for any kind.
QString FormatHelpCaption(const QString& picKind);
