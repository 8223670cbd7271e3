#include "DataImport.h"

#include "DataModule.h"
#include "Records.h"
#include "SqlHelpers.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QtDebug>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

using zkw::db::Connection;
using zkw::db::Prepared;

// Where a kind keeps the date of its data.
struct TimeRow {
    DataFileKind kind;
    const char* paramId;
    const char* paramName;
    QString TSysInfo::*field;
};
const TimeRow kTimeRows[] = {
    {DataFileKind::DWZHNew, "9201TIME", "单位账户信息时间", &TSysInfo::DWXXTime},
    {DataFileKind::DWZHDetail, "9202TIME", "单位账户明细信息时间", &TSysInfo::DWMXTime},
    {DataFileKind::ZGZH, "9203TIME", "职工账户信息时间", &TSysInfo::ZGXXTime},
    {DataFileKind::ZGZHDetail, "9204TIME", "职工账户明细信息时间", &TSysInfo::ZGMXTime},
};

const TimeRow* timeRowOf(DataFileKind kind)
{
    for (const TimeRow& t : kTimeRows)
        if (t.kind == kind)
            return &t;
    return nullptr;
}

// What a kind empties before it writes; "?" takes the bounds of the date range.
struct Clearing {
    DataFileKind kind;
    const char* sql;
};
const Clearing kClearings[] = {
    {DataFileKind::DWZHNew, "delete from tb06_unit_basic"},
    {DataFileKind::DWZHNew, "delete from tb07_unit"},
    {DataFileKind::DWZHDetail, "delete from tb09_unit_detail0 where pay_date between ? and ?"},
    {DataFileKind::ZGZH, "delete from tb01_private_basic"},
    {DataFileKind::ZGZH, "delete from tb02_private"},
    {DataFileKind::ZGZHDetail, "delete from tb03_pri_detail where ctime between ? and ?"},
    {DataFileKind::ZLLogsHJ, "delete from ZLOperSerial_HJ_BG"},
    {DataFileKind::ZLLogsHJ_YQ, "delete from ZLOperSerial_HJ_BG_YQ"},
    {DataFileKind::ZLLogsBJ, "delete from ZLOperSerial_BJ_BG"},
    {DataFileKind::ZLLogsBJ, "delete from ZLOperSerial_BJ_Detail_BG"},
    {DataFileKind::JSTZList, "delete from tb02_private_JSTZ"},
};

QString quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// One prepared insert per section (its rows share their columns): a file of many records binds, it does
// not re-parse, and its texts are bound where they lie.
class RowWriter {
public:
    explicit RowWriter(Connection& conn) : conn_(conn) {}
    void insert(int section, const DataRowValues& row)
    {
        std::unique_ptr<Prepared>& st = statements_[section];
        if (!st) {
            QStringList cols, marks;
            for (const char* c : row.columns) {
                cols << quoted(QString::fromLatin1(c));
                marks << QStringLiteral("?");
            }
            st = std::make_unique<Prepared>(conn_, QStringLiteral("insert into %1 (%2) values (%3)")
                                                       .arg(quoted(QString::fromLatin1(row.table)),
                                                            cols.join(QStringLiteral(", ")),
                                                            marks.join(QStringLiteral(", "))));
        }
        for (size_t i = 0; i < row.values.size(); ++i) {
            const DataValue& v = row.values[i];
            const int n = int(i) + 1;
            switch (v.type) {
            case DataValue::Type::Text:
                st->bindText(n, v.text());
                break;
            case DataValue::Type::Integer:
                st->bindInteger(n, v.integer);
                break;
            case DataValue::Type::Real:
                st->bindReal(n, v.real);
                break;
            case DataValue::Type::Null:
                st->bindNull(n);
                break;
            }
        }
        st->run();
    }

private:
    Connection& conn_;
    std::map<int, std::unique_ptr<Prepared>> statements_;
};

// ID numbers compare without case: their letters (the check character "X") in capitals, written into
// `buffer` (as long as the ID).
QByteArrayView idKey(QByteArrayView id, char* buffer)
{
    for (qsizetype i = 0; i < id.size(); ++i)
        buffer[i] = id[i] >= 'a' && id[i] <= 'z' ? char(id[i] - 'a' + 'A') : id[i];
    return QByteArrayView(buffer, id.size());
}

// Persons opened locally under a simulated basic account with a staff number, by ID number; the staff
// file's persons of those ID numbers give them their real accounts.
class SimulatedAccounts {
public:
    explicit SimulatedAccounts(Connection& conn)
    {
        zkw::db::Query q(&conn);
        q.open(QStringLiteral("select empid, id_card_num from tb_anolog where zhlx = '10' and trim(empid) <> '' "
                              "order by rowid"));
        for (q.first(); !q.eof(); q.next()) {
            QByteArray id = q.field(1).asString().toUtf8();
            idKey(id, id.data());
            empidsById_[id] << q.field(0).asString().toUtf8();
        }
    }
    void person(QByteArrayView account, QByteArrayView id)
    {
        if (empidsById_.isEmpty())
            return;
        char small[32];
        QByteArray large(id.size() > qsizetype(sizeof small) ? id.size() : 0, Qt::Uninitialized);
        const QByteArrayView key = idKey(id, large.isEmpty() ? small : large.data());
        const auto it = empidsById_.constFind(QByteArray::fromRawData(key.data(), key.size()));
        if (it == empidsById_.constEnd())
            return;
        for (const QByteArray& empid : *it)
            if (!real_.contains(empid))
                real_.insert(empid, account.toByteArray());
        empidsById_.erase(it);
    }
    // The real account a staff number takes, or nothing.
    const QByteArray* realAccountOf(QByteArrayView empid) const
    {
        if (real_.isEmpty())
            return nullptr;
        const auto it = real_.constFind(empid.toByteArray());
        return it == real_.constEnd() ? nullptr : &*it;
    }

private:
    QHash<QByteArray, QByteArrayList> empidsById_;
    QHash<QByteArray, QByteArray> real_; // staff number -> real account
};

QStringList tableColumns(Connection& conn, const QString& table)
{
    zkw::db::Query q(&conn);
    q.open(QStringLiteral("select name from pragma_table_info(?)"), {table});
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.field(0).asString();
    return names;
}

// The unit row before it is replaced, with the time of the copy.
void keepUnitHistory(Connection& conn)
{
    const QStringList history = tableColumns(conn, QStringLiteral("tb06_unit_basic_his"));
    QStringList cols;
    for (const QString& c : tableColumns(conn, QStringLiteral("tb06_unit_basic")))
        if (history.contains(c, Qt::CaseInsensitive) && c.compare(QLatin1String("his"), Qt::CaseInsensitive) != 0)
            cols << quoted(c);
    conn.exec(QStringLiteral("insert into tb06_unit_basic_his (%1, his) select %1, ? from tb06_unit_basic")
                  .arg(cols.join(QStringLiteral(", "))),
              {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}

QByteArrayView valueOf(const DataRowValues& row, const char* column)
{
    for (size_t i = 0; i < row.columns.size(); ++i)
        if (std::strcmp(row.columns[i], column) == 0)
            return row.values[i].text();
    return {};
}

// A staff-log record is new unless the log holds its trace number for the same ID number already; the
// lookup is prepared once for the file (found by the index on the trace number).
class StaffLogLookup {
public:
    explicit StaffLogLookup(Connection& conn)
        : q_(conn, QStringLiteral("select count(*) from ZLOperSerial where operid = ? and id_card_num = ? collate nocase"))
    {
    }
    bool known(const DataRowValues& row)
    {
        q_.bindText(1, valueOf(row, "operid"));
        q_.bindText(2, valueOf(row, "id_card_num"));
        const bool found = q_.next() && q_.integerColumn(0) > 0;
        while (q_.next()) {
        }
        return found;
    }

private:
    zkw::db::Prepared q_;
};

std::string_view bytesOf(QByteArrayView v) { return {v.data(), size_t(v.size())}; }

// Characters of UTF-8 text, as SQLite's length() counts them.
qsizetype characters(QByteArrayView utf8)
{
    return std::count_if(utf8.begin(), utf8.end(), [](char c) { return (uchar(c) & 0xC0) != 0x80; });
}

void deleteRows(Connection& conn, const char* table, const std::vector<qint64>& rowids)
{
    Prepared remove(conn, QStringLiteral("delete from %1 where rowid = ?").arg(QLatin1String(table)));
    for (const qint64 rowid : rowids) {
        remove.bindInteger(1, rowid);
        remove.run();
    }
}

// The roster brought into line with the staff accounts just written, in the order the rules give:
// simulated accounts take their real ones; staff numbers whose 12-character account is gone leave, and
// their department links with them; a new account gets a row with empty staff number and alias; a
// simulated account that is a real one now leaves the map. The accounts are those of the file, so each
// roster table is read once instead of being matched against the staff table statement by statement.
class Roster {
public:
    // A staff account as it is written, in file order.
    void account(QByteArrayView account)
    {
        // Every value is false until sync(), so emplacing a repeated account changes nothing.
        const qsizetype before = held_.size();
        held_.emplace(Key(account), false);
        if (held_.size() != before)
            order_.push_back(account);
    }

    void sync(Connection& conn, const SimulatedAccounts& simulated, const ImportProgress& progress)
    {
        int step = 0;
        const auto done = [&] {
            if (progress)
                progress(ImportStage::Roster, ++step, 5);
        };
        // The department links by staff number first: the one pass over the staff table then tells which
        // stay.
        std::unordered_map<std::string, std::vector<qint64>> linksOf;
        std::vector<qint64> allLinks;
        Prepared links(conn, QStringLiteral("select rowid, empid from deptemp"));
        while (links.next()) {
            allLinks.push_back(links.integerColumn(0));
            if (!links.isNull(1))
                linksOf[std::string(bytesOf(links.textColumn(1)))].push_back(links.integerColumn(0));
        }

        std::vector<std::pair<qint64, QByteArray>> madeReal;
        std::vector<qint64> gone;
        bool anyStaffNumber = false;
        Prepared staff(conn, QStringLiteral("select rowid, empid, pri_account from employee"));
        while (staff.next()) {
            const qint64 rowid = staff.integerColumn(0);
            bool hasAccount = !staff.isNull(2);
            QByteArrayView account = staff.textColumn(2);
            const QByteArray* real = staff.isNull(1) ? nullptr : simulated.realAccountOf(staff.textColumn(1));
            if (real && !(hasAccount && characters(account) == 12)) {
                madeReal.emplace_back(rowid, *real);
                hasAccount = true;
                account = *real;
            }
            const auto accountOfFile = hasAccount ? held_.find(Key(account)) : held_.end();
            if (hasAccount && characters(account) == 12 && accountOfFile == held_.end()) {
                gone.push_back(rowid);
                continue;
            }
            if (!staff.isNull(1)) {
                anyStaffNumber = true;
                linksOf.erase(std::string(bytesOf(staff.textColumn(1))));
            }
            if (accountOfFile != held_.end())
                *accountOfFile = true;
        }
        Prepared makeReal(conn, QStringLiteral("update employee set pri_account = ? where rowid = ?"));
        for (const auto& [rowid, real] : madeReal) {
            makeReal.bindText(1, real);
            makeReal.bindInteger(2, rowid);
            makeReal.run();
        }
        done();
        deleteRows(conn, "employee", gone);
        done();

        // With no staff number left at all every link goes: "not in" an empty list holds for any value.
        gone.clear();
        if (!anyStaffNumber)
            gone = allLinks;
        else
            for (const auto& [empid, rowids] : linksOf)
                gone.insert(gone.end(), rowids.begin(), rowids.end());
        std::sort(gone.begin(), gone.end());
        deleteRows(conn, "deptemp", gone);
        done();

        Prepared add(conn, QStringLiteral("insert into employee (empid, pri_account, alias) values ('', ?, '')"));
        for (const QByteArrayView account : order_)
            if (!held_.value(Key(account))) {
                add.bindText(1, account);
                add.run();
            }
        done();

        gone.clear();
        Prepared simulatedRows(conn, QStringLiteral("select rowid, anolog_account from tb_anolog"));
        while (simulatedRows.next()) {
            const QByteArrayView account = simulatedRows.textColumn(1);
            if (!simulatedRows.isNull(1) && characters(account) == 12 &&
                held_.contains(Key(account)))
                gone.push_back(simulatedRows.integerColumn(0));
        }
        deleteRows(conn, "tb_anolog", gone);
        done();
    }

private:
    // An account copied into its key (an account is short enough to stay inside the string): a lookup
    // compares the bytes beside the entry instead of reaching back into the mapped file.
    struct Key {
        std::string bytes;
        explicit Key(QByteArrayView v) : bytes(v.data(), size_t(v.size())) {}
        friend bool operator==(const Key& a, const Key& b) { return a.bytes == b.bytes; }
        friend size_t qHash(const Key& k, size_t seed = 0) noexcept
        {
            return qHash(QByteArrayView(k.bytes.data(), qsizetype(k.bytes.size())), seed);
        }
    };
    QHash<Key, bool> held_; // the file's accounts: held by a staff row?
    std::vector<QByteArrayView> order_;
};

} // namespace

bool ImportDataFile(DataFileKind kind, const QString& file, const QString& range, const ImportProgress& progress,
                    QString& error)
{
    // The file is mapped, not copied: records are bound where they lie.
    QFile data(file);
    QByteArrayView bytes;
    if (!MapDataFile(data, bytes, error))
        return false;
    if (!DM || !DM->Conn.isOpen()) {
        error = QStringLiteral("数据库未连接");
        return false;
    }
    Connection& conn = DM->Conn;
    const TimeRow* time = timeRowOf(kind);
    DataFileScan scan;
    try {
        zkw::db::Transaction tx(conn);
        if (kind == DataFileKind::DWZHNew)
            keepUnitHistory(conn);
        for (const Clearing& c : kClearings)
            if (c.kind == kind)
                conn.exec(QString::fromLatin1(c.sql),
                          QString::fromLatin1(c.sql).contains(u'?') ? zkw::db::Params{range.left(8), range.mid(8, 8)}
                                                                    : zkw::db::Params{});
        // Records go to their tables as they are read; a file that turns out bad is rolled back whole.
        RowWriter writer(conn);
        std::optional<StaffLogLookup> staffLog;
        if (kind == DataFileKind::ZLLogs)
            staffLog.emplace(conn);
        SimulatedAccounts simulated(conn);
        Roster roster;
        DataRowValues row;
        QString bad;
        const bool read = ScanDataFile(
            bytes, kind,
            [&](const DataRecordView& r) {
                if (kind == DataFileKind::ZGZH && r.section == 0)
                    simulated.person(r.fields[0], r.fields[1]);
                if (DataRecordValues(kind, r.section, r.index, r.fields, row) &&
                    !(staffLog && staffLog->known(row))) {
                    writer.insert(r.section, row);
                    if (kind == DataFileKind::ZGZH && r.section > 0)
                        roster.account(valueOf(row, "pri_account"));
                }
                if (progress)
                    progress(ImportStage::Rows, r.line, scan.lineCount);
            },
            scan, bad);
        if (!read)
            throw std::runtime_error(bad.toStdString());
        if (!scan.endSeen)
            throw std::runtime_error(QStringLiteral("数据文件不完整：没有结束行").toStdString());
        if (time)
            SaveSysParam(QString::fromLatin1(time->paramId), QString::fromUtf8(time->paramName), scan.dataTime);
        // The day alone cannot tell a business of the download's own day from the download.
        if (kind == DataFileKind::ZGZH)
            SaveSysParam(QString::fromLatin1(kStaffDownloadMomentParam), QStringLiteral("职工账户信息下载时刻"),
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        if (kind == DataFileKind::ZGZH)
            roster.sync(conn, simulated, progress);
        if (progress)
            progress(ImportStage::Commit, scan.lineCount, scan.lineCount);
        tx.commit();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return false;
    }
    if (time)
        SysInfo.*(time->field) = scan.dataTime;
    return true;
}

std::function<bool()>& FileImportWindowHook()
{
    static std::function<bool()> hook;
    return hook;
}

bool ImportCurrentFile(const ImportProgress& progress, QString& error)
{
    const auto kind = DataFileKindOf(SysInfo.LoadOp);
    if (!kind) {
        error = QStringLiteral("未知的导入类型：") + SysInfo.LoadOp;
        return false;
    }
    return ImportDataFile(*kind, FtpParams.LocalFile, SysInfo.Params, progress, error);
}

bool RunFileImport()
{
    bool ok = false;
    if (FileImportWindowHook()) {
        ok = FileImportWindowHook()();
    } else {
        QString error;
        ok = ImportCurrentFile({}, error);
        if (!ok)
            qWarning().noquote() << "data import failed:" << error;
    }
    if (!ok)
        FtpParams.ErrorMsg = QStringLiteral("数据导入失败！");
    return ok;
}
