#pragma once

// The rows of the deposit cap adjustment's salary workbook, read apart from the database so that any
// workbook can be tried on them: titles in row 1, then ID (column B) and salary (column C) per row.

#include <QString>

namespace zkw::workbook {
class Sheet;
}

// The refusal of wrong titles in row 1, empty when they are right.
QString RcJstzTitleRefusal(const zkw::workbook::Sheet& sheet);

struct RcJstzSheetRow {
    enum Kind { End, Refused, Salary } kind = End;
    QString id;       // trimmed column B
    qint64 fen = 0;   // column C, 0 when empty
    QString refusal;  // Refused: why, naming the row and column
};
// Sheet row `row` (0-based; 0 holds the titles): End where column B is empty.
RcJstzSheetRow ReadRcJstzRow(const zkw::workbook::Sheet& sheet, int row);
