#pragma once

// The office templates in the program's Interface/ folder, the sheet templates of ours in place of the
// Excel workbook templates, and opening a finished document with the desktop's default program.
//
// A sheet template is a small JSON file:
//   {"name": "Sheet1",
//    "styles": {"head": {"bold": true, "fontSize": 12, "h": "center", "v": "center", "wrap": true,
//                        "fill": "#C0C0C0", "border": true, "format": "@"}},
//    "columns": [{"from": "A", "to": "B", "width": 3000}],        widths in 1/256 of a character
//    "rows": [{"row": 1, "height": 30}],                          heights in points
//    "cells": [{"ref": "A1", "text": "...", "style": "head"},     text or "number"; a range takes a style only
//              {"ref": "A3:Q5", "style": "head"}],
//    "merges": ["A1:Q1"]}

#include "Sheet.h"

#include <QString>

#include <optional>

namespace zkw::office {

// Template file names in Interface/.
inline const QString kSealingDiskTemplate = QStringLiteral("batchFreeze.json");
inline const QString kBalanceStatementTemplate = QStringLiteral("结存单.json");
inline const QString kLedgerTemplate = QStringLiteral("公积金帐帐页.json");
inline const QString kSupplementaryListTemplate = QStringLiteral("补缴清册.docx");

// appPath + "/Interface/" + fileName.
QString templatePath(const QString& appPath, const QString& fileName);

// The sheet a template describes; nothing when the file is missing or malformed (error says which).
std::optional<workbook::Sheet> loadSheetTemplate(const QString& fileName, QString* error = nullptr);

// Opens the file with the desktop's default program (through the interaction seam).
bool openDocument(const QString& fileName);

} // namespace zkw::office
