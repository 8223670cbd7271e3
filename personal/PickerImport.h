#pragma once

// The staff picker's workbook imports: a direct-connect sealing list, a transfer-out list, the people of a
// pending transfer or pending close (matched, then put in through "存入列表") and the supplementary-payment
// list. A refused row gets its message in its own cell and the run goes on; the marked workbook is saved
// beside the imported one as "失败反馈" for the user to mend and import again.

#include "ImportRunner.h"
#include "StaffPicker.h"

#include <QHash>
#include <QVariant>

#include <functional>
#include <vector>
#include <QList>
#include <QSet>
#include <QString>

namespace zkw::workbook {
class Sheet;
}

enum class PickerImportKind { Sealing, TransferOut, List, Supplementary };

// The date rules of a direct-connect sealing against the unit's last paid month of the person's fund.
bool CheckSealingDates(const TFC_One& one, const QString& unitMonth, QString& error);

// The picker's grid as the import reads it. `column` and `at`, when given, read by position: the field
// positions are resolved once, which matters for the account index over a grid of 100,000 rows.
struct PickerStaff {
    int count = 0;
    std::function<QVariant(int row, const QString& field)> value;
    std::function<int(const QString& field)> column{}; // -1 when unknown
    std::function<QVariant(int row, int column)> at{};
};
PickerStaff PickerStaffOf(const zkw::db::Query& staff);

// What one run of the rows needs besides the sheet and the staff.
struct PickerImportContext {
    PickerImportKind kind = PickerImportKind::List;
    QString business;
    bool retirementRule = false; // a direct-connect pending close
    QString today;               // "yyyyMMdd"; empty: the current date
    QString unitAccount;
    QString sealingReason;            // the text of code "1" of list 105
    QStringList supplementaryReasons; // list 204, its title first
    std::function<QString(const QString& zhlx)> unitMonth; // the unit's last paid month of the fund
};
PickerImportKind PickerImportKindOf(const QString& business);

// The columns a refusal is written in (0-based).
inline constexpr int kSealingMsgCol = 10;  // K
inline constexpr int kListMsgCol = 14;     // O
inline constexpr int kListMatchMsgCol = 5; // F

// One run's rows: checked against the staff of the picker's grid (indexed by account) and added to the list.
class PickerRowReader {
public:
    PickerRowReader(PickerImportContext context, PickerStaff staff, PickerRows& list);
    ImportRunnerOptions::Row read(zkw::workbook::Sheet& sheet, int row);

    int failed() const { return failed_; }
    // The grid rows a pending transfer or pending close matched, in sheet order.
    const QList<int>& matched() const { return matched_; }

private:
    ImportRunnerOptions::Row refuse(zkw::workbook::Sheet& sheet, int row, int col, const QString& text);
    ImportRunnerOptions::Row sealingRow(zkw::workbook::Sheet& sheet, int row);
    ImportRunnerOptions::Row transferRow(zkw::workbook::Sheet& sheet, int row);
    ImportRunnerOptions::Row listRow(zkw::workbook::Sheet& sheet, int row);
    ImportRunnerOptions::Row supplementaryRow(zkw::workbook::Sheet& sheet, int row);
    // The grid row of the same person: account, name and ID (either form); -1 when there is none.
    int find(const QString& account, const QString& name, const QString& id) const;
    bool listed(int col, const QString& account) const;

    // The grid's fields the rows read.
    enum Field { Account, Name, Id, LastPayMonth, MonthPay, SurplusDef, SurplusLiv, Sex, BirthMonth, FieldCount };
    static QString fieldName(Field field);
    QVariant value(int row, Field field) const;
    QString text(int row, Field field) const;

    PickerImportContext c_;
    PickerStaff staff_;
    PickerRows& list_;
    int columns_[FieldCount];
    // The first grid row of each account; next_[r] the following row of r's account, -1 after the last.
    QHash<QString, int> byAccount_;
    std::vector<int> next_;
    QSet<int> taken_;
    QList<int> matched_;
    int failed_ = 0;
};

// The whole import of the picker's business: the help, the open dialog (file empty) or the given file, the
// checks, the rows, then the closing step (the feedback workbook beside the source when rows failed).
// gridRows: the picker's grid has rows. Returns true when every row was taken.
struct PickerImportRun {
    PickerImportKind kind = PickerImportKind::List;
    QString business;
    bool retirementRule = false;
    const zkw::db::Query* staff = nullptr;
    PickerRows* list = nullptr;
    std::function<void(int, int)> progress{};
    // Before the first row is read (the list import re-runs the grid's query on the business's states).
    std::function<void()> beforeRows{};
    // Pending transfer and pending close: called with the matched grid rows when every row was good.
    std::function<void(const QList<int>& rows)> putIn{};
};
bool ImportIntoPicker(const PickerImportRun& run, const QString& file = {});

// The feedback workbook's name beside the source.
QString FeedbackFileOf(const QString& source);
