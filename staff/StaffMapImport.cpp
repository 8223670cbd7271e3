#include "StaffMap.h"

#include "Amounts.h"
#include "Messages.h"
#include "Workbook.h"

#include <QHash>
#include <QSet>

#include <sqlite3.h>

using zkw::db::Connection;
using zkw::db::Prepared;
using zkw::db::Transaction;

namespace {

QString dropApostrophe(QString text)
{
    if (text.startsWith(u'\''))
        text.remove(0, 1);
    return text;
}

} // namespace

namespace {

// One record's cells as the import takes them: trimmed, a leading apostrophe dropped, a 9-digit account
// completed to the basic account, the account as number when the option says so.
struct MapRecord {
    QString dept;
    QString typedEmpid; // column B as typed, for its length check
    QString empid;
    QString account;
};

MapRecord mapRecord(const zkw::workbook::Sheet& sheet, int row, bool accountAsNumber)
{
    MapRecord r{sheet.text(row, 0).trimmed(), dropApostrophe(sheet.text(row, 1).trimmed()), {},
                dropApostrophe(sheet.text(row, 2).trimmed())};
    if (r.account.size() == 9 && !r.account.startsWith(QLatin1String("209")))
        r.account += QLatin1String("205");
    r.empid = accountAsNumber ? r.account : r.typedEmpid;
    return r;
}

// The records from row 1 down to the first without an account, read once.
QList<MapRecord> mapRecords(const zkw::workbook::Sheet& sheet, bool accountAsNumber)
{
    QList<MapRecord> records;
    for (int row = 1;; ++row) {
        MapRecord r = mapRecord(sheet, row, accountAsNumber);
        if (r.account.isEmpty())
            return records;
        records << std::move(r);
    }
}

QByteArray rawKey(QByteArrayView text) { return QByteArray::fromRawData(text.data(), text.size()); }

// What the import needs of the roster: the rows of the file's accounts (and their twins) and of its staff
// numbers, read in one pass, so that each record costs a few writes by rowid and no table scan (the tables
// have no index on staff number or account).
struct Roster {
    QHash<QString, QList<qint64>> rowsOfAccount; // employee rows by account
    QHash<QString, QString> empidOfAccount;
    QHash<QString, QSet<QString>> accountsOfEmpid;
    QHash<QString, QList<qint64>> linksOfEmpid; // deptemp rows by staff number
    QSet<QString> departments;
    qint64 lastOrder = 0;

    Roster(Connection& conn, const QSet<QByteArray>& accounts, const QSet<QByteArray>& empids)
    {
        Prepared emp(conn, QStringLiteral("select rowid, coalesce(empid, ''), coalesce(pri_account, '') from employee"));
        while (emp.next()) {
            if (!accounts.contains(rawKey(emp.textColumn(2))) && !empids.contains(rawKey(emp.textColumn(1))))
                continue;
            const QString empid = QString::fromUtf8(emp.textColumn(1));
            const QString account = QString::fromUtf8(emp.textColumn(2));
            rowsOfAccount[account] << emp.integerColumn(0);
            empidOfAccount.insert(account, empid);
            accountsOfEmpid[empid].insert(account);
        }
        Prepared links(conn, QStringLiteral("select rowid, coalesce(empid, '') from deptemp"));
        while (links.next())
            if (empids.contains(rawKey(links.textColumn(1))))
                linksOfEmpid[QString::fromUtf8(links.textColumn(1))] << links.integerColumn(0);
        Prepared depts(conn, QStringLiteral("select deptid from department"));
        while (depts.next())
            departments.insert(QString::fromUtf8(depts.textColumn(0)));
        lastOrder = conn.scalar(QStringLiteral("select coalesce(max(orderid), 0) from deptemp")).toLongLong();
    }

    bool heldByOthers(const QString& empid, const QString& basic, const QString& twin) const
    {
        const auto it = accountsOfEmpid.constFind(empid);
        if (it == accountsOfEmpid.cend())
            return false;
        for (const QString& account : *it)
            if (account != basic && account != twin)
                return true;
        return false;
    }

    void numberTaken(const QString& account, const QString& empid)
    {
        auto old = accountsOfEmpid.find(empidOfAccount.value(account));
        if (old != accountsOfEmpid.end())
            old->remove(account);
        empidOfAccount.insert(account, empid);
        accountsOfEmpid[empid].insert(account);
    }
};

class MapImport {
public:
    MapImport(Connection& conn, zkw::workbook::Sheet& sheet, const QList<MapRecord>& records, int& unknown)
        : unknown_(unknown), conn_(conn), sheet_(sheet), records_(records),
          roster_(conn, keysOf(records, true), keysOf(records, false)),
          linkDept_(conn, QStringLiteral("update deptemp set deptid = ? where rowid = ?")),
          addLink_(conn, QStringLiteral("insert into deptemp (deptid, empid, orderid) values (?, ?, ?)")),
          setNumber_(conn, QStringLiteral("update employee set empid = ? where rowid = ?"))
    {
    }

    // The record's refusal, empty when it went in.
    QString record(int n, int row)
    {
        MapRecord r = records_[n - 1];
        const QString no = QString::number(n);
        if (r.typedEmpid.size() > 20)
            return QStringLiteral("Excel文件的第%1条数据中的工号超过20位,请修改后重新导入！").arg(no);
        if (r.account.startsWith(QLatin1String("209")))
            return QStringLiteral("Excel文件的第%1条数据中的个人账号为补充账号,请改成相应的基本账号后再进行导入！").arg(no);
        if (r.dept.isEmpty())
            r.dept = QStringLiteral("000");
        else if (!roster_.departments.contains(r.dept))
            return QStringLiteral("Excel中第%1条记录的部门编号不存在！\n请先到\"部门设定\"中添加编号为%2的部门后再进行导入！")
                .arg(no, r.dept);
        const QByteArray empid = r.empid.toUtf8();
        link(r.dept, r.empid, empid);
        const QString twin = SuppAccountOf(r.account);
        if (roster_.heldByOthers(r.empid, r.account, twin))
            return QStringLiteral("Excel中第%1条记录的工号%2已存在，请更正后重试！").arg(no, r.empid);
        bool taken = false;
        for (const QString& a : {r.account, twin}) {
            const auto rows = roster_.rowsOfAccount.value(a);
            for (qint64 rowid : rows) {
                setNumber_.bindText(1, empid);
                setNumber_.bindInteger(2, rowid);
                setNumber_.run();
            }
            if (!rows.isEmpty()) {
                roster_.numberTaken(a, r.empid);
                taken = true;
            }
        }
        if (!taken) {
            sheet_.setText(row, 5, QStringLiteral("公积金账号不存在！"));
            ++unknown_;
        }
        return {};
    }

private:
    // The accounts (with their twins) or the staff numbers of the records, as UTF-8.
    static QSet<QByteArray> keysOf(const QList<MapRecord>& records, bool accounts)
    {
        QSet<QByteArray> keys;
        for (const MapRecord& r : records) {
            if (accounts) {
                keys.insert(r.account.toUtf8());
                keys.insert(SuppAccountOf(r.account).toUtf8());
            } else {
                keys.insert(r.empid.toUtf8());
            }
        }
        return keys;
    }

    void link(const QString& dept, const QString& empid, const QByteArray& empidUtf8)
    {
        const QByteArray deptUtf8 = dept.toUtf8();
        auto it = roster_.linksOfEmpid.find(empid);
        if (it != roster_.linksOfEmpid.end() && !it->isEmpty()) {
            for (qint64 rowid : *it) {
                linkDept_.bindText(1, deptUtf8);
                linkDept_.bindInteger(2, rowid);
                linkDept_.run();
            }
            return;
        }
        addLink_.bindText(1, deptUtf8);
        addLink_.bindText(2, empidUtf8);
        addLink_.bindInteger(3, ++roster_.lastOrder);
        addLink_.run();
        roster_.linksOfEmpid[empid] << sqlite3_last_insert_rowid(conn_.handle());
    }

    int& unknown_;
    Connection& conn_;
    zkw::workbook::Sheet& sheet_;
    const QList<MapRecord>& records_;
    Roster roster_;
    Prepared linkDept_, addLink_, setNumber_;
};

bool headerIsMap(const zkw::workbook::Sheet& sheet)
{
    static const char16_t* const titles[] = {u"部门编号", u"工号", u"个人账号"};
    for (int c = 0; c < 3; ++c)
        if (sheet.text(0, c).trimmed() != QString::fromUtf16(titles[c]))
            return false;
    return true;
}

} // namespace

StaffMapImportOutcome ImportStaffMap(Connection& conn, const QString& fileName, bool accountAsNumber,
                                     const QString& optionCaption, const std::function<void(int, int)>& progress)
{
    StaffMapImportOutcome outcome;
    QString why;
    std::optional<zkw::workbook::Sheet> sheet = zkw::workbook::readWorkbook(fileName, &why);
    if (!sheet) {
        ShowError(QStringLiteral("导入数据失败！") + (why.isEmpty() ? QString() : u'\n' + why));
        return outcome;
    }
    if (!headerIsMap(*sheet)) {
        ShowError(QStringLiteral("文件格式错误！"));
        return outcome;
    }
    const QList<MapRecord> list = mapRecords(*sheet, accountAsNumber);
    const int records = int(list.size());
    if (!accountAsNumber)
        for (int n = 1; n <= records; ++n)
            if (list[n - 1].empid.isEmpty()) {
                ShowError(QStringLiteral("Excel文件的第%1条记录中的工号为空！\n请为该员工添加工号或选择'%2'选项后再进行导入！")
                              .arg(n)
                              .arg(optionCaption));
                return outcome;
            }

    QString refusal;
    bool failed = false;
    int unknown = 0;
    try {
        Transaction tx(conn);
        MapImport import(conn, *sheet, list, unknown);
        for (int n = 1; n <= records && refusal.isEmpty(); ++n) {
            refusal = import.record(n, n);
            if (progress)
                progress(n, records);
        }
        if (refusal.isEmpty()) {
            tx.commit();
            outcome.imported = true;
            outcome.unknownAccounts = unknown;
        }
    } catch (const std::exception&) {
        failed = true;
    }

    // The marks are the import's answer on unknown accounts; a file without one is left as it was (a
    // written workbook keeps only its first sheet).
    QString writeError;
    if (unknown > 0)
        outcome.markedFileWritten = zkw::workbook::writeWorkbook(*sheet, fileName, &writeError);
    if (failed)
        ShowError(QStringLiteral("导入出错！请检查文件"));
    else if (!refusal.isEmpty())
        ShowError(refusal);
    else
        ShowInfo(QStringLiteral("导入成功！")
                 + (unknown ? QStringLiteral("（有%1条导入数据的公积金账号不存在，详情请打开导入文件查看）").arg(unknown)
                            : QString()));
    if (unknown > 0 && !outcome.markedFileWritten)
        ShowError(QStringLiteral("导入文件写回失败，未能标出不存在的公积金账号！\n") + writeError);
    return outcome;
}

