/*
 * Checks the ledger's month and year texts and keeps a local copy of each year's postings, filled
 * from downloaded files. DownloadLedgerYears takes the years one by one. For each, DownloadDayFlow
 * has the installed hook fetch the file and reads the outcome from the shared FtpParams, then
 * passes the local file to ImportDayFlow. The import stamps the postings with logtime, which
 * DayFlowIsFresh later reads to tell whether a year was loaded lately.
 */
#include "LedgerBook.h"

#include "Catalogue.h"
#include "DataFiles.h"
#include "DataModule.h"
#include "DateRules.h"
#include "NetworkTest.h"
#include "Records.h"
#include "Statements.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Exactly six ASCII digits, so full-width digits fail. The fixed width is what lets
// CheckLedgerMonths compare months as plain text.
bool isMonthText(const QString& t)
{
    return t.size() == 6 && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The columns of the table, to leave out fields a table of an older layout has no column for.
QStringList columnsOf(zkw::db::Connection& conn, const QString& table)
{
    zkw::db::Query q(&conn);
    q.open(u"pragma table_info("_s + table + u')');
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.fieldByName(u"name"_s).asString().toLower();
    return out;
}

// An insert statement and the layout index behind each placeholder. If the table lacks the column
// of layout field 1, fields is {0, 2}, and the second mark takes field 2.
struct Insert {
    QString sql;
    QList<int> fields; // layout field of each bound value
};

Insert insertOf(zkw::db::Connection& conn, const QString& table, const DataLayout& layout, bool withLogTime)
{
    const QStringList existing = columnsOf(conn, table);
    Insert ins;
    QStringList cols, marks;
    for (int i = 0; i < int(layout.fields.size()); ++i) {
        const QString c = QString::fromLatin1(layout.fields[i].column);
        // Both sides are lower case because SQLite column names ignore case.
        if (!existing.contains(c.toLower()))
            continue;
        cols << c;
        marks << u"?"_s;
        ins.fields << i;
    }
    // logtime comes last, so the caller must append its value after the layout fields.
    if (withLogTime) {
        cols << u"logtime"_s;
        marks << u"?"_s;
    }
    ins.sql = u"insert into "_s + table + u" ("_s + cols.join(u", "_s) + u") values ("_s + marks.join(u", "_s) + u')';
    return ins;
}

} // namespace

LedgerCheck CheckLedgerMonths(const QString& startText, const QString& endText, const QDate& today)
{
    const QString start = startText.trimmed(), end = endText.trimmed();
    if (!isMonthText(start))
        return {u"起始年月输入错误！"_s, u"start"_s};
    if (!isMonthText(end))
        return {u"截止年月输入错误！"_s, u"end"_s};
    if (end < start)
        return {u"截止年月不能小于起始年月！"_s, u"start"_s};
    // The current month itself passes: in May 2024 "202405" is accepted and "202406" refused.
    if (end > today.toString(u"yyyyMM"_s))
        return {u"截止年月不允许大于当前年月!"_s, u"end"_s};
    return {};
}

QString CheckLedgerYear(const QString& text, const QDate& today)
{
    const QString year = text.trimmed();
    if (year.isEmpty() || !IsYearText(year))
        return u"年度输入错误！"_s;
    if (year.toInt() > today.year())
        return u"所填年度不允许大于当前年度!"_s;
    return {};
}

// One recent posting makes the whole year fresh, and a year without postings is not fresh. The
// limit keeps the time of day: at 2024-05-10 09:00:00 a row must be later than 2024-05-08
// 09:00:00.
bool DayFlowIsFresh(const QString& year, const QDateTime& now)
{
    // logtime is local "yyyy-MM-dd hh:mm:ss", so text order is time order.
    return DM->Conn
               .scalar(u"select count(*) from tb10_day_flow where substr(happen_date, 1, 4) = ? and logtime > ?"_s,
                       {year, now.addDays(-2).toString(u"yyyy-MM-dd hh:mm:ss"_s)})
               .toInt() > 0;
}

bool ImportDayFlow(const QString& fileName, const QString& year, QString* error)
{
    // Deletes the file on leaving the function by any path, a failed read or an exception
    // included.
    struct Remove {
        QString file;
        ~Remove() { QFile::remove(file); }
    } remove{fileName};
    QString reason;
    QByteArray bytes;
    // The whole file is in memory before the transaction starts, so an unreadable file does not
    // touch the tables.
    if (!ReadDataFileBytes(fileName, bytes, reason)) {
        if (error)
            *error = reason;
        return false;
    }
    zkw::db::Connection& conn = DM->Conn;
    try {
        zkw::db::Transaction tx(conn);
        conn.exec(u"delete from tb10_day_flow where substr(happen_date, 1, 4) = ?"_s, {year});
        conn.exec(u"delete from TB13_PRI_MODIFY where substr(happen_date, 1, 4) = ?"_s, {year});
        // The position here is the section number that ScanLedgerFile passes to the callback: 0
        // for postings, 1 for staff changes. layouts and inserts must keep the same order.
        const DataLayout* layouts[] = {&DataLayoutOf(DataLayoutId::DayFlow), &DataLayoutOf(DataLayoutId::StaffChange)};
        const Insert inserts[] = {insertOf(conn, u"tb10_day_flow"_s, *layouts[0], true),
                                  insertOf(conn, u"TB13_PRI_MODIFY"_s, *layouts[1], false)};
        zkw::db::Prepared flowStmt(conn, inserts[0].sql);
        zkw::db::Prepared changeStmt(conn, inserts[1].sql);
        // Taken once, so all postings of one import carry the same logtime.
        const QString logTime = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
        QVariantList values;
        const bool read = ScanLedgerFile(
            bytes,
            [&](int section, int, const QStringList& fields) {
                const DataLayout& layout = *layouts[section];
                values.clear();
                for (int i : inserts[section].fields)
                    values << (layout.fields[i].type == DataFieldType::Number ? NumberValue(fields[i])
                                                                              : QVariant(fields[i]));
                if (section == 0)
                    values << logTime;
                (section == 0 ? flowStmt : changeStmt).exec(values);
            },
            reason);
        // Throwing skips the commit and brings the scan's message to the same handler as database
        // errors.
        if (!read)
            throw std::runtime_error(reason.toStdString());
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
}

bool DownloadDayFlow(const QString& year, const std::function<void(const QString&)>& status)
{
    if (!CheckJY())
        return false;
    const auto& download = ConnectionHooks().ftpDownloadFile;
    // A hook that was not installed is a setup error, so it throws instead of reporting a failed
    // download.
    if (!download)
        throw std::logic_error("file download not installed");
    download(u"/DownloadServlet"_s, u"?opcode=801&date="_s + year, SysInfo.AppPath + u"download/9304.bz2"_s);
    if (FtpParams.isSuccess != 1) {
        status(u"下载数据失败，请重试。"_s);
        return false;
    }
    if (!ImportDayFlow(FtpParams.LocalFile, year)) {
        status(u"导入数据失败！"_s);
        return false;
    }
    return true;
}

bool DownloadLedgerYears(int firstYear, int lastYear, const std::function<void(const QString&)>& status)
{
    // Each year has its own transaction, so years imported before a failing one stay. A firstYear
    // after lastYear does nothing and returns true.
    for (int year = firstYear; year <= lastYear; ++year)
        if (!DownloadDayFlow(QString::number(year), status))
            return false;
    return true;
}
