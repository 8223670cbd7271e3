#pragma once

// Excel number formats: which codes are dates, the built-in codes by id, and the text a number shows.

#include <QDateTime>
#include <QString>

namespace zkw::workbook {

// The format code of a built-in format id of the Excel 2007 format (Chinese locale for the ids whose code
// depends on the locale); empty for unknown ids.
QString builtinFormatCode(int id);
// Built-in ids of date and time formats.
bool isBuiltinDateFormatId(int id);
// A format code that shows dates or times (y, m, d, h, s outside quotes and brackets).
bool isDateFormat(const QString& code);
bool formatHasTime(const QString& code);
bool formatHasDate(const QString& code);
// A whole-number format of zeros only ("000000000000"): the one way a number cell keeps an account's
// leading zeros.
bool isZeroPadding(const QString& code);

// The displayed text of a number. General shows up to 15 significant digits and writes whole numbers out in
// full (an 18-digit ID never comes back as "1.10101E+17"); `literal` is the number as the file stored it,
// used when it is a whole number so that its digits stay exact. Date formats give "yyyy-MM-dd",
// "hh:mm:ss" or "yyyy-MM-dd hh:mm:ss".
QString formatNumber(double value, const QString& code, const QString& literal = {});

// Serial day numbers of the 1900 date system (with its 29 February 1900), and back.
QDateTime dateTimeFromSerial(double serial);
double serialFromDateTime(const QDateTime& dateTime);
double serialFromDate(const QDate& date);
// Days between the 1904 and the 1900 systems: serial1900 = serial1904 + this.
constexpr double kDate1904Offset = 1462.0;

} // namespace zkw::workbook
