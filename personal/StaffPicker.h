#pragma once

// The staff picker ("脱机查询"): the business it was opened for decides what it shows and searches; the
// lower list of people is kept as rows of text; "处理" hands the chosen staff to the business's form.

#include "BatchUnsealing.h"
#include "BusinessRecords.h"
#include "Database.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>

// The eight businesses, compared as they stand.
namespace picker {
inline const QString kUnseal = QStringLiteral("启封");
inline const QString kWithdraw = QStringLiteral("提取");
inline const QString kTransferOut = QStringLiteral("转出");
inline const QString kPendingTransfer = QStringLiteral("待转出停缴");
inline const QString kSalaryStop = QStringLiteral("停薪停缴（原内部封存）");
inline const QString kSealing = QStringLiteral("封  存");
inline const QString kPendingClose = QStringLiteral("待销户停缴");
inline const QString kSupplementary = QStringLiteral("补缴清册");
} // namespace picker

using PickerRows = QList<QStringList>;

enum class PickerLayout { List, Sealing, Supplementary, None };
PickerLayout PickerLayoutOf(const QString& business, bool multi, bool isZL);
// The lower list's header row (cell 0 blank); empty for PickerLayout::None.
QStringList PickerListHeaders(PickerLayout layout);

// Columns of the list layout (column 0 numbers the rows).
enum PickerListCol { kPkNo, kPkType, kPkUnit, kPkAccount, kPkName, kPkId, kPkBirth, kPkSex, kPkDeposit };

// What the picker shows for its business, set when it is shown.
struct PickerShow {
    QString windowCaption;
    QString processCaption; // both "处理" buttons
    bool wideProcess = false;
    QString idTitle;        // of the ID field and column
    QStringList statesIn;   // the business's state condition: hj_state one of these,
    QStringList statesNotIn; // and none of these
    bool importButtons = false;
    bool redNotice = false;
    bool selectAllHidden = false;
    bool keepSelection = false; // the selected row stays highlighted without the focus
    QStringList stateItems;     // the state drop-down
    QString hint;
};
// windowCaption is decided here too, so the import buttons' rule reads it from the result.
PickerShow PickerShowOf(const QString& business, bool multi, bool isZL, bool isPLZL);

// The picker's search: the typed conditions, then the business's state condition; no ORDER BY.
QString PickerSql(const UnsealFilter& filter, const QList<DeptLink>& depts, const QStringList& statesIn,
                  const QStringList& statesNotIn, zkw::db::Params& params);

// One staff account of the picker's grid, trimmed.
struct PickerPerson {
    QString zhlx, account, name, id, birthMonth, sex, monthPay, lastPayMonth, salary;
};
PickerPerson PickerPersonAt(const zkw::db::Query& staff, int row);
// The grid's rows in the order they were selected.
QList<PickerPerson> SelectedPersons(const zkw::db::Query& staff);

// "存入列表" in the list layout: people not yet in the list appended. With the retirement rule (a
// direct-connect pending close), people below the retirement age or whose birth date cannot be read from
// the ID are left out; their names are returned.
QStringList AddToPickerList(const QList<PickerPerson>& chosen, PickerRows& list, bool retirementRule,
                            const QString& today = {});
// The question asked when people were left out; OK exports them.
QString NotRetiredQuestion();
// The leave-out workbook: the save dialog, the overwrite question, "姓名"/"原因" and one row per name
// (names joined with "," and ending with one). False when nothing was written.
bool ExportNotRetired(const QString& names);
// The leave-out sheet itself.
namespace zkw::workbook {
class Sheet;
}
zkw::workbook::Sheet NotRetiredSheet(const QString& names);

// "存入列表" of the supplementary list: BJ reset and filled from the person; then, after the entry form
// closed with OK, the list row from BJ.
void FillBJOf(const PickerPerson& person);
QStringList SupplementaryRowOfBJ(const QString& id);

// "处理" step 1: the grid or the list must hold what the business acts on (with the message).
bool CheckPickerProcess(const QString& business, bool multi, bool gridHasRows, bool listHasPeople);

// The date rules of a direct-connect sealing; error gets the refusal.
bool CheckZLFC(const TFC_One& one, QString& error);

// The hand-overs of "处理"; each false after its refusal, with the records filled as far as they got.
bool PrepareUnsealing(const PickerPerson& person);
void PrepareWithdrawal(const PickerPerson& person);
// The list as the transfer form takes it (also for the pending-transfer stop).
QList<TZHY> TransferListOf(const PickerRows& list);
// A deferred-payment unit transfers one person at a time (with its notice).
bool CheckDeferredTransfer(int people);
void PrepareSalaryStop(const PickerPerson& person);
// The pre-processing sealing: the question, then FC joined from the list.
bool PrepareSealing(const PickerRows& list);
// FC emptied but for the unit's contact.
void ResetFC(TFC& fc);

// What later businesses put in: the direct-connect sealing's entry and processing and the pending-close
// stop. Empty ones tell the user the function is not open yet.
struct PickerHooksT {
    std::function<void()> sealingEntry;   // "存入列表" of the direct-connect sealing
    // Each leaves in the list the people still to be handled; true when it took any out.
    std::function<bool(PickerRows& list)> sealingProcess;
    std::function<bool(PickerRows& list)> pendingCloseProcess;
};
PickerHooksT& PickerHooks();

// What the supplementary-payment print reads of the open picker.
class StaffPickerList {
public:
    virtual ~StaffPickerList() = default;
    virtual PickerRows listRows() const = 0;
};
// The open picker; null while none is open.
extern StaffPickerList* fTJCX;

Q_DECLARE_METATYPE(TZHY)
