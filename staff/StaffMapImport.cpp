#include "StaffMap.h"

#include "Amounts.h"
#include "Messages.h"
#include "Workbook.h"

#include <QSet>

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

// What the import checks against and writes to, through the indexes on staff number and account (upgrade
// step ZKW_LOOKUP_INDEXES): each record costs a few index probes and writes, and reads back what earlier
// records of the same import wrote.
class MapImport {
public:
    MapImport(Connection& conn, zkw::workbook::Sheet& sheet, const QList<MapRecord>& records, int& unknown)
        : unknown_(unknown), sheet_(sheet), records_(records),
          heldByOthers_(conn, QStringLiteral("select exists (select 1 from employee where empid = ?"
                                             " and coalesce(pri_account, '') not in (?, ?))")),
          linkDept_(conn, QStringLiteral("update deptemp set deptid = ? where empid = ?")),
          addLink_(conn, QStringLiteral("insert into deptemp (deptid, empid, orderid) values (?, ?, ?)")),
          setNumber_(conn, QStringLiteral("update employee set empid = ? where pri_account in (?, ?)"))
    {
        Prepared depts(conn, QStringLiteral("select deptid from department"));
        while (depts.next())
            departments_.insert(QString::fromUtf8(depts.textColumn(0)));
        lastOrder_ = conn.scalar(QStringLiteral("select coalesce(max(orderid), 0) from deptemp")).toLongLong();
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
        else if (!departments_.contains(r.dept))
            return QStringLiteral("Excel中第%1条记录的部门编号不存在！\n请先到\"部门设定\"中添加编号为%2的部门后再进行导入！")
                .arg(no, r.dept);
        const QByteArray empid = r.empid.toUtf8();
        link(r.dept.toUtf8(), empid);
        const QByteArray account = r.account.toUtf8();
        const QByteArray twin = SuppAccountOf(r.account).toUtf8();
        heldByOthers_.bindText(1, empid);
        heldByOthers_.bindText(2, account);
        heldByOthers_.bindText(3, twin);
        const bool held = heldByOthers_.next() && heldByOthers_.integerColumn(0) != 0;
        while (heldByOthers_.next()) {
        }
        if (held)
            return QStringLiteral("Excel中第%1条记录的工号%2已存在，请更正后重试！").arg(no, r.empid);
        setNumber_.bindText(1, empid);
        setNumber_.bindText(2, account);
        setNumber_.bindText(3, twin);
        if (setNumber_.run() == 0) {
            sheet_.setText(row, 5, QStringLiteral("公积金账号不存在！"));
            ++unknown_;
        }
        return {};
    }

private:
    // The number's links take the department; a number without one gets a link at the end of the order.
    void link(const QByteArray& dept, const QByteArray& empid)
    {
        linkDept_.bindText(1, dept);
        linkDept_.bindText(2, empid);
        if (linkDept_.run() > 0)
            return;
        addLink_.bindText(1, dept);
        addLink_.bindText(2, empid);
        addLink_.bindInteger(3, ++lastOrder_);
        addLink_.run();
    }

    int& unknown_;
    zkw::workbook::Sheet& sheet_;
    const QList<MapRecord>& records_;
    QSet<QString> departments_;
    qint64 lastOrder_ = 0;
    Prepared heldByOthers_, linkDept_, addLink_, setNumber_;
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
        outcome.markedFileWritten = zkw::workbook::rewriteWorkbook(*sheet, fileName, &writeError);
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

