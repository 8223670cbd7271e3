#pragma once

// The centre's fixed-width data files: UTF-8 text (byte-order mark optional), one record per line, fields
// cut by width in UTF-16 units and trimmed of codes below 33. Each kind of file is a list of sections
// with a layout each, separated by a marker line, and ends with its end line. The reader returns the
// records by section; the import decides what to do with a file whose end line never came.

#include <QByteArrayView>
#include <QFile>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <span>
#include <vector>

enum class DataFieldType : quint8 { Text, Number };

struct DataField {
    int width;
    DataFieldType type;
    const char* column; // the local table's column; nullptr for a field that is read but not stored
};

enum class DataLayoutId {
    UnitBasic,     // unit file, line 1
    UnitAccount,   // unit file, lines 2 and 3
    UnitDetail,    // unit transactions
    StaffPerson,   // staff file, section 1
    StaffAccount,  // staff file, sections 2 and 3
    StaffDetail,   // staff transactions
    RemitLog,      // remittance logs (also of deferred-payment units)
    SuppLog,       // supplementary-payment log, payment records
    SuppLogDetail, // supplementary-payment log, per-person details
    StaffLog,      // staff business log
    JstzList,      // base-adjustment list
    YearStatement, // yearly balance statement (no end line)
    DayFlow,       // ledger file: the unit account's postings
    StaffChange,   // ledger file after the "--" line: personal account changes
};

struct DataLayout {
    DataLayoutId id;
    const char* name;
    std::span<const DataField> fields;
    int recordLength() const;
};

const DataLayout& DataLayoutOf(DataLayoutId id);

// The kinds the import window takes from SysInfo.LoadOp.
enum class DataFileKind {
    DWZHNew,
    DWZHDetail,
    ZGZH,
    ZGZHDetail,
    ZLLogsHJ,
    ZLLogsBJ,
    ZLLogsHJ_YQ,
    ZLLogs,
    JSTZList
};

std::optional<DataFileKind> DataFileKindOf(const QString& loadOp);
QString DataFileKindName(DataFileKind kind);
// The layouts of the kind's sections, in file order.
QList<DataLayoutId> DataFileSections(DataFileKind kind);

struct DataRecord {
    int line = 0;       // 1-based line of the file
    QStringList fields; // trimmed; an empty number field reads "0"
};

struct DataFileContents {
    QList<QList<DataRecord>> sections; // one list per section of the kind, empty when the file has none
    bool endSeen = false;              // the kind's end line came (DATATIME or EOF)
    QString dataTime;                  // characters 9-16 of the DATATIME line
    int lineCount = 0;                 // lines of the file, for a progress bar
};

// Files larger than this are refused before they are read.
constexpr qint64 kMaxDataFileBytes = 128 * 1024 * 1024;

// False with a reason for input that breaks the line rules: text that is not UTF-8, a number field that
// is no decimal, a separator or a record where the kind has no room for it. A missing end line is no
// error here: `endSeen` stays false. A blank line is no record; lines after the end line are not read.
bool ParseDataFile(QByteArrayView bytes, DataFileKind kind, DataFileContents& out, QString& error);
bool ReadDataFile(const QString& path, DataFileKind kind, DataFileContents& out, QString& error);
// The file's bytes (at most kMaxDataFileBytes); false with the reason.
bool ReadDataFileBytes(const QString& path, QByteArray& bytes, QString& error);
// The same without a copy: the file mapped, the bytes valid while `file` stays open.
bool MapDataFile(QFile& file, QByteArrayView& bytes, QString& error);

// A record as the scanner hands it on: its fields as UTF-8 views into the file's bytes (trimmed, a number
// field checked and "0" when empty), valid only during the call.
struct DataRecordView {
    int line = 0;    // 1-based line of the file
    int section = 0;
    int index = 0;   // counts the records of the section from 0
    std::span<const QByteArrayView> fields;
};
struct DataFileScan {
    bool endSeen = false;
    QString dataTime;
    int lineCount = 0;
};
// The records of the file one by one, none kept: the line rules and errors of ParseDataFile. The
// widths count UTF-16 units; a character outside the BMP never splits, it stays with the field it begins
// in. `record` may throw to stop the scan.
bool ScanDataFile(QByteArrayView bytes, DataFileKind kind, const std::function<void(const DataRecordView&)>& record,
                  DataFileScan& out, QString& error);

// The lines of a text broken at CR LF, LF or CR; a break at the very end opens no further line.
QList<QStringView> SplitTextLines(QStringView text);
// A line of nothing but codes below 33: no record.
bool IsBlankLine(QStringView line);

// One line cut by the layout; false with a reason naming the line, the field and its text when a number
// field is no decimal.
bool CutDataRecord(const DataLayout& layout, QStringView line, int lineNo, QStringList& fields,
                   QString& error);

// Conversions of the logs and the staff file.
QString AccountTypeFromLog(const QString& code); // "1" -> "10", anything else "20"
QString ResultFromLog(const QString& code);      // "0000" -> "1", anything else "0"
QString SuppReasonFromLog(const QString& code);  // "50" -> "1", anything else as it is
QString BusinessTypeFromLog(const QString& code, const QString& receivingUnit, const QString& sendingUnit);
QString PaymentStateOf(const QString& workdate, const QString& result, const QString& rawState);

// An optional sign, digits with an optional decimal part (or a decimal part alone); no exponent.
bool IsDecimalText(QStringView text);
// The value a number field is bound as: a whole number as qint64, otherwise a double; empty counts as 0.
// An invalid QVariant for a text that is no decimal.
QVariant NumberValue(const QString& text);
// The unit transaction's amount: each amount rounded to whole ten-thousandths (ties to even), added, in
// its shortest decimal form. Nothing for an amount that is no decimal.
std::optional<QString> UnitDetailAmount(const QString& first, const QString& second);

// A value of a row: UTF-8 text (a view into the record's bytes or its own), a number, or null for a
// number field that is no decimal.
struct DataValue {
    enum class Type : quint8 { Text, Integer, Real, Null };
    Type type = Type::Text;
    QByteArrayView view;
    QByteArray owned; // a text the row made itself
    qint64 integer = 0;
    double real = 0;
    QByteArrayView text() const { return owned.isNull() ? view : QByteArrayView(owned); }
};
struct DataRowValues {
    const char* table = nullptr;
    std::vector<const char*> columns;
    std::vector<DataValue> values;
};
// The row of a record as DataRecordRow makes it, without copying its texts; false for a record that is
// not stored. The row's vectors are reused from call to call.
bool DataRecordValues(DataFileKind kind, int section, int index, std::span<const QByteArrayView> fields,
                      DataRowValues& row);

// The row a record makes in its local table, values in `columns` order (numbers as NumberValue);
// nothing for a record that is not stored (a section-3 staff record without account, a base-adjustment
// record whose remittance state is not "010"). `index` counts the records of the section from 0.
struct DataRow {
    QString table;
    QStringList columns;
    QVariantList values;
};
std::optional<DataRow> DataRecordRow(DataFileKind kind, int section, int index, const QStringList& fields);

// One record as the program writes it: each value padded with blanks to its width, a longer one cut to
// it without splitting a surrogate pair; missing values are blank.
QString FormatDataRecord(const DataLayout& layout, const QStringList& values);
QString DataTimeLine(const QDate& date);
// UTF-8 with a byte-order mark, lines ended by CR LF; the file appears only when complete.
bool WriteDataFile(const QString& path, const QStringList& lines, QString& error);

// A local text file's text: by its byte-order mark, else UTF-8 when it is valid, else GB18030.
QString DecodeLocalText(const QByteArray& bytes);

// The ledger file of a calendar year, decoded as DecodeLocalText: day-flow records up to the first line that
// trims to "--", staff-change records after it (section 0 and 1); blank lines are no records. `record`
// gets each record cut by its layout and may throw to stop. False with the reason of CutDataRecord.
bool ScanLedgerFile(const QByteArray& bytes,
                    const std::function<void(int section, int line, const QStringList& fields)>& record,
                    QString& error);
