#pragma once

// The base adjustment's import workbook, read without the database: row 1 the titles 工号, 职工账号,
// 身份证号 and 工资 (or 微调比例), then one person a row; the data end at the first row whose key cell is
// empty. What each row asks of the work table, or why it cannot be taken (naming its row and column).

#include "Sheet.h"

#include <QString>

enum class JstzSheetKey { StaffNo, Account, IdCard };

struct JstzSheetChoice {
    JstzSheetKey key = JstzSheetKey::StaffNo;
    bool fineTune = false;  // column D holds 微调比例, else 工资
    double minRatio = 0, maxRatio = 0; // the fine-tune ratios allowed
};

// Empty when the four titles are right, else the message of the first wrong one.
QString JstzSheetTitleProblem(const zkw::workbook::Sheet& sheet, bool fineTune);

// The sheet column of the key and the work-table field it matches.
int JstzKeyColumn(JstzSheetKey key);
QString JstzKeyField(JstzSheetKey key);

struct JstzSheetRow {
    enum class Kind { Take, Skip, End, Bad };
    Kind kind = Kind::End;
    QString key;      // trimmed key cell (Take)
    double value = 0; // salary or ratio (Take)
    QString reason;   // Bad: why, naming row and column
};

// Row `row` (0-based; row 0 holds the titles).
JstzSheetRow ReadJstzSheetRow(const zkw::workbook::Sheet& sheet, int row, const JstzSheetChoice& choice);
