#pragma once

// The correction of staff ID numbers (and names for the paper) in one work table: rebuilt each time the
// window opens, edited in the grid, checked, stored as prepared changes and printed as the application.

#include <QString>

inline const QString kIdCorrectionTable = QStringLiteral("RPT_JCBG_tmp");

// Drops and fills the work table with every account of a person on record, in one transaction; false
// after "出错!".
bool BuildIdCorrectionTable();
// What the grid opens, to which a sort adds its ORDER BY.
QString IdCorrectionSelect();

// The number tested is the corrected one when there is one, else the one on record; wrong when it is
// neither 15 nor 18 characters or fails its check. The grid paints such a row red.
bool IdCorrectionRowWrong(const QString& recorded, const QString& corrected);
// Every corrected number is right (trimmed); false after "所修改的身份证号中有错误!".
bool CheckIdCorrections();

// "保存": the corrected numbers as prepared changes and one audit row under one new id, in one
// transaction, with the message of the outcome; false when nothing was stored.
bool SaveIdCorrections();
// "申请表": the rows with a corrected number or name as RptInfo's row grid (pages of 10); false after the
// check's message or "没有数据!不能出报表!".
bool ReadyIdCorrectionApplication();

// A sort on a corrected column orders by the column on record; other fields stay as they are.
QString RecordedSortField(const QString& field);
