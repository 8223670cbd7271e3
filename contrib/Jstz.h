#pragma once

// The annual base adjustment's work list: the work table tb02_private_tmp of both funds, its
// initialisation from the centre's staff file, the batch recalculation through the grid's row rules, the
// statistics of abnormal rows, the social-insurance salaries, reset and clear, the checks before the
// upload, the upload file and its submission. The work form shows DM->aqJSTZ; everything here is QtCore.

#include "Database.h"

#include <QString>
#include <QStringList>
#include <QDate>
#include <QTime>
#include <QVariantList>

#include <functional>
#include <optional>

// State of the open work list, shared with the data module's row rules (DatasetRules.h holds the rest).
extern int JstzErrorCount;     // rows rejected by the last batch
extern bool JstzMarkErrors;    // error colouring on (from the first check until the form closes)
extern QString JstzBaseSql;    // the grid's current filter, without ordering
extern QVariantList JstzBaseParams; // its bound values

// The fund code of the list: "10" basic, "20" supplementary.
bool JstzIsBasic();

// TFrm_JSTZ.Ini_JSTZ_List: the work table of this fund year from the centre's staff file (one
// transaction; a failed download or import changes nothing). "初始化基数调整失败" on a database error.
bool Ini_JSTZ_List();
// The download of opcode 701 and its "ZGZH" import; the caller's transaction is kept.
bool DownloadStaffAccounts();

// Selects the fund of the list (JSTZ cleared, the calculator set to the fund's last pay month).
void SelectJstzFund(const QString& zhlx);
// The supplementary fund of this unit ajusts by person (tb07_unit wt_flag "1").
bool IsFineTuneUnit();
// Each basic row's salary onto its supplementary twin.
void CopyBasicSalaries();
// JBZKW / BCZKW: the chosen ratio ("0" while none).
void SaveRatioSetting(bool basic, const QString& ratioText);
// The ratio kept for the fund, empty when none.
QString SavedRatio(bool basic);
// Opens DM->aqJSTZ on the fund's normal rows ordered by hj_state; that filter becomes JstzBaseSql.
void OpenJstzFund(const QString& zhlx);
// Opens DM->aqJSTZ with a filter (no ORDER BY) and an order; the filter becomes JstzBaseSql.
void OpenJstzFilter(const QString& baseSql, const QVariantList& params, const QString& orderBy);
// The normal rows of the fund: "select ... where zhlx = ? and hj_state = '010'".
QString JstzFundSql();
// DM->aqJSTZ holds every normal row of the fund and no other (in any order): with the abnormal rows
// they make the whole fund.
bool JstzListIsWholeFund(const QString& zhlx);

// The staff accounts of tb02_private (normal ones unless `allStates`) and of the work table differ.
bool RosterDiffers(bool allStates);
bool HasPreDeclaration();

// PLCL (ratio < 0) / CombPLCL (each row's jcbl set to ratio first): every shown row edited and posted
// through the row rules in one transaction; JstzErrorCount counts the rejected rows. On a database
// error the work table is as before, the list reopened and the reason given (false).
bool RecalcJstzRows(int ratio, QString* error = nullptr);
// The supplementary deposit limits (true for the basic list): 20000 refuses, 10000 warns.
bool CheckSuppDepositLimits(bool basic);
// The rows whose salary is "0": their message ("" when none).
QString UnenteredSalariesMessage();

// The statistics footer's figures of the fund: its rows not in state "010", and all its rows.
struct JstzFigures {
    int count = 0;
    qint64 monthPay = 0, gz = 0, jcjs = 0; // fen
};
struct JstzStatistics {
    JstzFigures abnormal, all;
};
JstzStatistics JstzStatisticsOf(const QString& zhlx);
// Its two halves: the rows not in state "010" (each amount in fen, then added up), and all rows (the
// database's sums, in fen).
JstzFigures JstzAbnormalFigures(const QString& zhlx);
JstzFigures JstzFundFigures(const QString& zhlx);
// The fund's rows not in state "010" on DM->aqJSTZ_LP, for their details window.
void OpenJstzLostPeople(const QString& zhlx);

// A shown row is wrong (the check's red rows).
bool JstzRowIsWrong(zkw::db::Query& q, int row, bool basic, bool fineTune);

// Salaries of the social-insurance file (12-character account, 18-character salary per line, UTF-8) in
// one transaction; false, with nothing changed, on any error.
bool ImportSocialSalaries(const QString& file);
// Sets the salary of the selected rows of DM->aqJSTZ (raised to the minimum, lowered to 999999.99) in
// one transaction; false with the reason, nothing changed, on a database error.
bool BulkSetSalary(double value, QString* error);
// The selected rows of `q` get the salary, each posted through the row rules, in one transaction; false
// with the reason (the edit cancelled) on a database error.
bool SetSelectedSalaries(zkw::db::Query& q, double salary, QString* error);
// DoResert's work after the ratio was saved: the work table saved, re-initialised and given back its
// values. False when the initialisation failed (the table as before).
bool ResetJstzStaff();
// DoClear's work: the salaries of both funds cleared and the ratios forgotten, in one transaction.
bool ClearJstzSalaries(QString* error);

// Check step 1: the fund's last pay month is the fund year's June; else the message.
QString JstzPayMonthProblem(const QString& zhlx);
// Check step 4 (supplementary): a normal row whose basic account is not in the work table.
bool SuppWithoutBasic();

// The upload file: header and one record per normal row of the fund, GB18030, CR LF.
struct JstzUploadInput {
    bool basic = true;
    QString ratioText;  // the chosen ratio (trimmed text of the ratio box)
    bool fineTune = false; // JSTZ.WTFlag "0"
};
// The bytes of the file, or nothing with the reason (a value holding CR or LF, text GB18030 lacks).
std::optional<QByteArray> JstzUploadBytes(const JstzUploadInput& in, QString* error);
// upload/<U>_<yyyymmdd> of the fund's unit account U.
QString JstzUploadPath(bool basic, const QDate& day);
// Writes the file through a temporary name; empty when written, else the reason.
QString WriteJstzUploadFile(const JstzUploadInput& in, QString* path);
// TFrm_JSTZ.upLoadData: writes, sends ("基数调整", type 1) and keeps the trace numbers. False when the
// file could not be written (nothing sent; the reason shown).
bool JstzUpLoadData(const JstzUploadInput& in);

// TfUploadQry.predictResultTime at time of day `now`: "隔天", or "在H:mm后".
QString PredictJstzResultTime(bool isWT, const QTime& now);
// The clock the result time reads; tests set it.
std::function<QTime()>& JstzClock();

// TfJSTZ_print.Print_JSTZTable: the base-adjustment table's PDF of that trace number; empty when none.
QString Print_JSTZTable(const QString& traceNo, const QString& acctType);
// The kept trace number of the fund's last upload.
QString JstzTraceNo(bool basic);

// The result query of TfXZJSTZ: both funds' answers as one text.
QString JstzResultText();
