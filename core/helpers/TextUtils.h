#pragma once

// Text routines shared by every business: splitting, fixed-width cutting, trimming, padding, the
// "(code)text" items of combo lists and the input checks. Positions count UTF-16 units from 1; a blank
// is a character with code 32 or below.

#include <QString>
#include <QStringList>

#include <span>

// The pieces between separators, each trimmed of blanks; an empty text gives one empty piece.
QStringList SplitTrim(const QString& text, const QString& separator);
// Fills list with the untrimmed pieces (the last one included). Nothing happens without a list.
void SplitToList(const QString& text, const QString& separator, QStringList* list);
// One trimmed piece per width, taken from the left; throws std::invalid_argument for a width that is
// not a whole number.
QStringList CutFixedWidth(const QString& line, const QStringList& widths);
// The same with whole-number widths (the data file layouts); a negative width takes nothing.
QStringList CutFixedWidth(QStringView line, std::span<const int> widths);
QString NthItem(const QString& text, int n, const QString& separator);
int LastPosOf(const QString& ch, const QString& text);
QString ParenText(const QString& text);

QString TrimBlanks(const QString& text);
QString RemoveWideSpaces(const QString& text);
QString RemoveLineFeeds(const QString& text);
QString SpacesToZeros(const QString& text);
QString PadLeftZeros(const QString& text, int n);
QString PadRightSpaces(const QString& text, int n);

// Index of the first item whose code (between the first "(" and ")") equals code exactly; -1 when none.
int ComboIndexOfCode(const QString& code, const QStringList& items);
int ComboIndexOfItem(const QString& item, const QStringList& items);

bool IsIntegerText(const QString& text);
bool IsFloatText(const QString& text);
bool IsChineseText(const QString& text, const QStringList& allowed = {});
// Tells the user about each of % ' * < > in the text, in text order; false when there was any.
bool CheckIllegalChars(const QString& text);

// Whole number of a trimmed text, as the platform's conversion reads it; throws std::invalid_argument
// ("'x' is not a valid integer value") otherwise.
qint64 StrToInt64(const QString& text);
// Floating-point number of a trimmed text with "." as decimal point; throws std::invalid_argument.
double StrToFloat(const QString& text);
