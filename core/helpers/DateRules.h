#pragma once

// Months "YYYYMM", dates "yyyymmdd" or "yyyy-mm-dd", the input validators and the sex codes.

#include <QDateTime>
#include <QString>

QString YmAddMonths(const QString& ym, int n);
QString YmSubMonths(const QString& ym, int n);
// Months from `from` to `to`, both included; -1 when either is empty or from's year is later.
int YmMonthCount(const QString& from, const QString& to);
QString DateToYm(const QString& date);

// The program's date separator: the program formats dates "yyyy-MM-dd" itself.
QChar DateSeparator();
QString YmdToDate(const QString& ymd);
QString DateToYmd(const QString& date);
QString BeforeDateSep(const QString& text);
QString AfterDateSep(const QString& text);
int DaysInMonth(int year, int month);

bool IsYearText(const QString& text);
bool IsMonthText(const QString& text);
// Throws std::invalid_argument when year or month is not a whole number.
bool IsDayText(const QString& year, const QString& month, const QString& day);
bool IsDateTimeText(const QString& text);
// The date and time IsDateTimeText accepts; invalid for any other text.
QDateTime DateTimeOfText(const QString& text);
// Its date, read without the time zone when the text holds no time.
QDate DateOfText(const QString& text);
bool IsMobileNo(const QString& text);

QString SexCodeOfDigit(const QString& digitText);
QString SexNameOfDigit(const QString& digitText);
QString SexBitOfName(const QString& name);
QString SexFromCoreCode(const QString& code);
