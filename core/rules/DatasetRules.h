#pragma once

// The rules the data module's queries carry wherever a screen opens them: calculated texts for codes,
// dates, departments and names, and the checks and computations applied before an edited row of the
// base-adjustment and deposit-cap grids is saved.

#include <QString>
#include <QVariant>

#include <functional>

class TDM;

// Declares the calculated fields and installs the row rules on the data module's queries.
void InstallDatasetRules(TDM& dm);

// State of the base-adjustment screen that its grid's rules read; the screen sets it.
extern bool JstzBatchRecalc; // a batch recalculation runs: rejections are only counted
extern bool JstzRowError;    // the row just posted in a batch was rejected
extern bool JstzBulkEdit;    // a bulk salary edit runs: no totals line after each row
extern bool JstzCalculatorSet; // a batch set YJCECal to the fund's pay month: its rows need not read it again
// Recomputes the screen's totals line after a saved row; set while the screen is open.
std::function<void()>& JstzStatisticalLineHook();

// A value of the base-adjustment grid out of range: in a batch only JstzRowError is set; otherwise the
// message (while SysInfo.IsFirst) and the corrected value written into the row being saved.
void JstzCellOutOfRange(const QString& field, const QVariant& corrected);
// A salary of the deposit-cap grid out of range: counted while RC_JSTZ.boocheck, else reported.
void RcJstzCellInvalid(const QString& field);

// While one lives, the rules of saved rows read the unit's last pay month of each fund, and the basic
// salaries the supplementary rows take, once instead of per row. For a batch of rows saved in one
// transaction that writes neither the unit rows nor (on the supplementary list) the basic rows.
class RowRulesBatch {
public:
    RowRulesBatch();
    ~RowRulesBatch();
    RowRulesBatch(const RowRulesBatch&) = delete;
    RowRulesBatch& operator=(const RowRulesBatch&) = delete;

private:
    bool outer_; // a batch inside another keeps the outer one's memo
};
