#include "DataImport.h"

#include "DataModule.h"
#include "Records.h"
#include "SqlHelpers.h"

#include <QDateTime>
#include <QHash>
#include <QtDebug>

#include <map>
#include <memory>
#include <stdexcept>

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

// The roster statements after the simulated accounts have taken their real ones, in order: leavers'
// staff numbers and department links go, new accounts get an empty staff number, simulated accounts
// that are real now leave the map.
const char* const kRosterSql[] = {
    "delete from employee where length(pri_account) = 12 and pri_account not in "
    "(select pri_account from tb02_private where pri_account is not null)",
    "delete from deptemp where empid not in (select empid from employee where empid is not null)",
    "insert into employee (empid, pri_account, alias) select distinct '', pri_account, '' from tb02_private "
    "where pri_account not in (select pri_account from employee where pri_account is not null)",
    "delete from tb_anolog where length(anolog_account) = 12 and anolog_account in "
    "(select pri_account from tb02_private where pri_account is not null)",
};

QString quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// One prepared insert per table and column list: a file of many records binds, it does not re-parse.
class RowWriter {
public:
    explicit RowWriter(Connection& conn) : conn_(conn) {}
    void insert(const DataRow& row)
    {
        const QString key = row.table + u'|' + row.columns.join(u',');
        auto it = statements_.find(key);
        if (it == statements_.end()) {
            QStringList cols, marks;
            for (const QString& c : row.columns) {
                cols << quoted(c);
                marks << QStringLiteral("?");
            }
            const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                                    .arg(quoted(row.table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            it = statements_.emplace(key, std::make_unique<Prepared>(conn_, sql)).first;
        }
        it->second->exec(row.values);
    }

private:
    Connection& conn_;
    std::map<QString, std::unique_ptr<Prepared>> statements_;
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

// A staff-log record is new unless the log holds its trace number for the same ID number already.
bool staffLogKnown(Connection& conn, const DataRow& row)
{
    const QVariant operid = row.values.value(row.columns.indexOf(QLatin1String("operid")));
    const QVariant id = row.values.value(row.columns.indexOf(QLatin1String("id_card_num")));
    return conn.scalar(QStringLiteral("select count(*) from ZLOperSerial where operid = ? and "
                                      "id_card_num = ? collate nocase"),
                       {operid, id})
               .toInt() > 0;
}

// A person opened locally under a simulated account with a staff number, now known to the centre by
// the same ID number, keeps the staff number on the real basic account.
void giveSimulatedAccountsTheirRealOnes(Connection& conn, const QList<DataRecord>& persons)
{
    QHash<QString, QString> realById;
    for (const DataRecord& p : persons) {
        const QString id = p.fields.value(1).toUpper();
        if (!realById.contains(id))
            realById.insert(id, p.fields.value(0));
    }
    zkw::db::Query q(&conn);
    q.open(QStringLiteral("select empid, id_card_num from tb_anolog where zhlx = '10' and trim(empid) <> '' "
                          "order by rowid"));
    Prepared update(conn, QStringLiteral("update employee set pri_account = ? where empid = ? and "
                                         "(pri_account is null or length(pri_account) <> 12)"));
    for (q.first(); !q.eof(); q.next()) {
        const auto real = realById.constFind(q.field(1).asString().toUpper());
        if (real != realById.constEnd())
            update.exec({*real, q.field(0).value()});
    }
}

void syncRoster(Connection& conn, const QList<DataRecord>& persons, const ImportProgress& progress)
{
    const int total = int(std::size(kRosterSql)) + 1;
    giveSimulatedAccountsTheirRealOnes(conn, persons);
    if (progress)
        progress(ImportStage::Roster, 1, total);
    int done = 1;
    for (const char* sql : kRosterSql) {
        conn.exec(QString::fromLatin1(sql));
        if (progress)
            progress(ImportStage::Roster, ++done, total);
    }
}

void writeRecords(Connection& conn, DataFileKind kind, const DataFileContents& contents,
                  const ImportProgress& progress)
{
    RowWriter writer(conn);
    for (int s = 0; s < contents.sections.size(); ++s) {
        const QList<DataRecord>& records = contents.sections[s];
        for (int i = 0; i < records.size(); ++i) {
            const auto row = DataRecordRow(kind, s, i, records[i].fields);
            if (row && !(kind == DataFileKind::ZLLogs && staffLogKnown(conn, *row)))
                writer.insert(*row);
            if (progress)
                progress(ImportStage::Rows, records[i].line, contents.lineCount);
        }
    }
}

} // namespace

bool ImportDataFile(DataFileKind kind, const QString& file, const QString& range, const ImportProgress& progress,
                    QString& error)
{
    DataFileContents contents;
    if (!ReadDataFile(file, kind, contents, error))
        return false;
    if (!contents.endSeen) {
        error = QStringLiteral("数据文件不完整：没有结束行");
        return false;
    }
    if (!DM || !DM->Conn.isOpen()) {
        error = QStringLiteral("数据库未连接");
        return false;
    }
    Connection& conn = DM->Conn;
    const TimeRow* time = timeRowOf(kind);
    try {
        zkw::db::Transaction tx(conn);
        if (kind == DataFileKind::DWZHNew)
            keepUnitHistory(conn);
        for (const Clearing& c : kClearings)
            if (c.kind == kind)
                conn.exec(QString::fromLatin1(c.sql),
                          QString::fromLatin1(c.sql).contains(u'?') ? zkw::db::Params{range.left(8), range.mid(8, 8)}
                                                                    : zkw::db::Params{});
        writeRecords(conn, kind, contents, progress);
        if (time)
            SaveSysParam(QString::fromLatin1(time->paramId), QString::fromUtf8(time->paramName), contents.dataTime);
        if (kind == DataFileKind::ZGZH)
            syncRoster(conn, contents.sections.value(0), progress);
        if (progress)
            progress(ImportStage::Commit, contents.lineCount, contents.lineCount);
        tx.commit();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return false;
    }
    if (time)
        SysInfo.*(time->field) = contents.dataTime;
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
