#pragma once

// The direct-connect supplementary payment of missed months: one person picked from the staff with a
// period, or a workbook of up to 180 persons. Every person is checked, the list goes to the centre as
// JSON for its assessment, and the confirmation of the payment form sends the order. Nothing is stored
// locally; the batch file stays in upload/.

#include "BusinessRecords.h"
#include "ImportRunner.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zkw::workbook {
class Sheet;
}

// The batch grid: row 0 the headers, then one row per person, then the totals row. Column 0 is empty.
enum PlbjCol { kPlType = 1, kPlAccount, kPlName, kPlStart, kPlEnd, kPlMonthly, kPlSubtotal, kPlColumns };
using PlbjRows = QList<QStringList>; // the rows after the headers
QStringList PlbjHeaders();
// The imported workbook's column that takes a refused row's reason (H).
inline constexpr int kPlbjReasonCol = 7;
// The persons one import may bring.
inline constexpr int kPlbjMaxPersons = 180;

// Fen of a money text; nothing for a text that is not a number or too large to hold.
std::optional<qint64> PlbjFenOf(const QString& text);

// The code of the reason "漏缴补缴" in the reason list.
QString LateSupplementaryCourse();

// Monthly amount times the months from `from` to `to`, both counted; 0 when `to` is before `from`.
qint64 BjblSubtotal(qint64 monthlyFen, const QString& from, const QString& to);

// The JSON the centre assesses: {"zlbjList":[{account, subtotal, start, end} per person]}.
QString getPLBJJson(const PlbjRows& persons);

// One person's checks before the assessment; every refusal names the person and is shown as an error.
// The end month is held against the unit's last remitted month of ZLHBJInfo.sZHLX.
bool CanBJ(const TBJ& bj);

// The single person as "办理" reads the form.
struct BjblEntry {
    QString name, account;
    QString from, to; // "yyyymm"
    qint64 monthly = 0; // fen
};
// "办理": the form's checks (shown as information), BJ and the request filled, CanBJ, then the centre's
// assessment. True when the confirmation is to be shown.
bool SubmitSingleBJ(const BjblEntry& entry);

// The staff as listed in the staff grid: an import row must name a listed person.
using PlbjStaffLookup = std::function<bool(const QString& account, const QString& name)>;

// One import run's rows, in sheet order. A refused row gets its reason in column H; an illegal character
// stops the run, as does a 181st person.
class PlbjRowReader {
public:
    PlbjRowReader(QString zhlx, PlbjStaffLookup staff);
    ImportRunnerOptions::Row read(zkw::workbook::Sheet& sheet, int row);

    const PlbjRows& persons() const { return persons_; }
    int failed() const { return failed_; }
    bool illegal() const { return illegal_; }
    bool full() const { return full_; }
    // The persons and their totals row, as the grid shows a good import.
    PlbjRows withTotals() const;

private:
    ImportRunnerOptions::Row refuse(zkw::workbook::Sheet& sheet, int row, const QString& reason);

    QString zhlx_;
    PlbjStaffLookup staff_;
    QHash<QString, int> seen_; // B+C+D+E of earlier rows, with their row number
    PlbjRows persons_;
    qint64 totalFen_ = 0;
    int failed_ = 0;
    bool illegal_ = false;
    bool full_ = false;
};

// "批量导入": the format help, the open dialog (file empty) or the given file, the rows, then the grid or
// the failure workbook beside the source. `grid` holds the persons and the totals row after a good import
// and is emptied otherwise (a cancelled dialog leaves it as it was). True after a good import.
bool ImportZLPLBJ(const QString& zhlx, const PlbjStaffLookup& staff, PlbjRows& grid, const QString& file = {},
                  const std::function<void(int, int)>& progress = {});

// The batch file's path for the account type and day.
QString ZlplbjFilePath(const QString& zhlx, const QDate& day);
// "办理" of the batch: the persons checked, the JSON written as the file's only line and uploaded for
// "补缴核定". True when the centre assessed it (the confirmation is to be shown).
bool SubmitZLPLBJ(const PlbjRows& grid);
