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
        if (!existing.contains(c.toLower()))
            continue;
        cols << c;
        marks << u"?"_s;
        ins.fields << i;
    }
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
    struct Remove {
        QString file;
        ~Remove() { QFile::remove(file); }
    } remove{fileName};
    QString reason;
    QByteArray bytes;
    if (!ReadDataFileBytes(fileName, bytes, reason)) {
        if (error)
            *error = reason;
        return false;
    }
    const QString text = DecodeLocalText(bytes);
    zkw::db::Connection& conn = DM->Conn;
    try {
        zkw::db::Transaction tx(conn);
        conn.exec(u"delete from tb10_day_flow where substr(happen_date, 1, 4) = ?"_s, {year});
        conn.exec(u"delete from TB13_PRI_MODIFY where substr(happen_date, 1, 4) = ?"_s, {year});
        const DataLayout& flow = DataLayoutOf(DataLayoutId::DayFlow);
        const DataLayout& change = DataLayoutOf(DataLayoutId::StaffChange);
        const Insert flowInsert = insertOf(conn, u"tb10_day_flow"_s, flow, true);
        const Insert changeInsert = insertOf(conn, u"TB13_PRI_MODIFY"_s, change, false);
        zkw::db::Prepared flowStmt(conn, flowInsert.sql);
        zkw::db::Prepared changeStmt(conn, changeInsert.sql);
        const QString logTime = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
        bool changes = false;
        int lineNo = 0;
        for (const QStringView line : SplitTextLines(text)) {
            ++lineNo;
            if (!changes && line.trimmed() == u"--") {
                changes = true;
                continue;
            }
            if (IsBlankLine(line))
                continue;
            const DataLayout& layout = changes ? change : flow;
            const Insert& ins = changes ? changeInsert : flowInsert;
            QStringList fields;
            if (!CutDataRecord(layout, line, lineNo, fields, reason))
                throw std::runtime_error(reason.toStdString());
            QVariantList values;
            for (int i : ins.fields)
                values << (layout.fields[i].type == DataFieldType::Number ? NumberValue(fields[i]) : QVariant(fields[i]));
            if (!changes)
                values << logTime;
            (changes ? changeStmt : flowStmt).exec(values);
        }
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
    for (int year = firstYear; year <= lastYear; ++year)
        if (!DownloadDayFlow(QString::number(year), status))
            return false;
    return true;
}
