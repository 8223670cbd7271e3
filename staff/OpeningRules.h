#pragma once

// The checks of a staff account opening: one person in the single form, one person typed into the batch
// list, the ID number, the whole list before it is sent, the duplicate and remittance-month rules, and the
// batch list's rows. Each check shows its own message (error or information box) and stops at the first
// refusal; the result names the control to focus.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Columns of a batch opening row (the grid's columns; column 0 numbers the rows from 1).
enum BatchCol { kColNo, kColName, kColId, kColType, kColBasic, kColRatio, kColSalary, kColDeposit, kColDate, kColHuji,
                kBatchColumns };
using BatchRows = QList<QStringList>;

struct CheckResult {
    bool ok = true;
    QString field; // object name of the control to focus on a refusal
    static CheckResult pass() { return {}; }
    static CheckResult refuse(const QString& field) { return {false, field}; }
};
// The message shown (ShowError or ShowInfo), then the refusal naming the control to focus.
CheckResult RefuseWith(void (*show)(const QString&), const QString& text, const QString& field);

// One person of the single form (TfKH).
struct SingleOpeningInput {
    QString zhlx;         // "10", "20"; empty when no type is chosen
    QString name;         // the check writes it back trimmed
    QString cardType;     // "01A" or "04M" (basic accounts)
    QString idNumber;
    QString sex;          // "110", "220" or "" (card type "04M")
    QDate birthDate;      // card type "04M"
    QString basicAccount; // supplementary accounts
    qint64 salaryFen = 0;
    std::optional<int> ratio; // nothing while "请选择" is selected
    QDate openingDate;
    qint64 depositFen = 0; // recomputed by the check
};

// One person typed into the batch list (TfGRKH).
struct BatchPersonInput {
    QString zhlx;
    QString name;
    QString idNumber;
    QString basicAccount;
    std::optional<int> ratio;
    qint64 salaryFen = 0;
    qint64 depositFen = 0;
};

// A normal basic account of the unit in the staff view (zhlx "10", hj_state "010").
struct BasicAccountRow {
    QString account, name, idNumber, permanentResidence;
    qint64 salaryFen = 0;
};
std::optional<BasicAccountRow> FindNormalBasicAccount(const QString& account);
// The same for routines that look up many rows of a list: each account looked up once (the staff tables
// are indexed on the account) and its answer kept.
class BasicAccountTable {
public:
    std::optional<BasicAccountRow> find(const QString& account);
    // Looks these accounts up together, a few hundred to a statement, and keeps the rows found; find()
    // looks up the others alone as before.
    void prefetch(const QStringList& accounts);

private:
    QHash<QString, std::optional<BasicAccountRow>> rows_;
};

// The minimum salary, in whole yuan, of the account type's last remittance month (0 without parameters).
qint64 MinimumSalaryYuan(const QString& zhlx);
qint64 MinimumSalaryYuanOfMonth(const QString& lastPayMonth);
// The monthly deposit of a salary in fen at a ratio; 0 for no salary or no ratio.
qint64 OpeningDeposit(const QString& zhlx, std::optional<int> ratio, qint64 salaryFen);

CheckResult CheckSingleOpening(SingleOpeningInput& in);       // TfKH.CheckData
// The single form's deposit: above 0 and an even number of whole yuan.
CheckResult CheckOpeningDeposit(qint64 depositFen);
CheckResult CheckBatchPerson(BatchPersonInput& in);           // TfGRKH.CheckData
bool CheckBatchId(const QString& idNumber);                   // TfGRKH.CheckID
// The duplicate and remittance-month rules of the single form's mode (DBFormInfo.isZL).
bool CheckSingleModeRules(const SingleOpeningInput& in);
// The remittance-month question for a batch of basic and/or supplementary rows of a business; false on
// Cancel or "none".
bool AskBatchRemittanceMonths(bool basicRows, bool supplementaryRows, const QString& business = QStringLiteral("账户设立"));
bool CheckBatchList(const BatchRows& rows);                   // TfGRKH.CheckListData

// "基本"/"补充" and the account types.
QString BatchTypeText(const QString& zhlx);
QString ZhlxOfBatchType(const QString& text);
// A new row of the batch list (number and household code filled later).
QStringList MakeBatchRow(const QString& name, const QString& id, const QString& zhlx, const QString& basicAccount,
                         const QString& ratio, const QString& salary, const QString& deposit, const QDate& fillDate);
// Numbers column 0 from 1.
void RenumberBatchRows(BatchRows& rows);

// The allowed supplementary ratios of an import: the unit's own, or the calculator's list when the unit
// may choose (the calculator loaded for the supplementary last remittance month first); empty without a
// supplementary unit account.
QStringList AllowedSupplementaryRatios();
