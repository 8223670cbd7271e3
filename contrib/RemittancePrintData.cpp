/*
 * Fills the global print records RptHJS and RptInfo for three printouts, combining local tables
 * with a change list fetched from the centre. The remittance slip and the change list both go
 * through fetchChangeList, which downloads the file, has it parsed and yields nothing once an
 * error has been shown. The supplementary slip and list need no download and read RPT_BJ through
 * the shared query DM->aqTemp. The two list functions also lay out a caller-owned grid and leave a
 * pointer to it in RptInfo, so that grid must outlive the printing. A false result can leave these
 * globals partly overwritten, so callers must not print after it.
 */
#include "RemittancePrintData.h"

#include "AccountData.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "Catalogue.h"
#include "ChangeListFile.h"
#include "DataModule.h"
#include "Messages.h"
#include "Records.h"
#include "RemittanceBook.h"
#include "SqlHelpers.h"
#include "StringGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The grid has two independent halves: the columns up to account2 take increases or decreases by
// their own row counters, and cells are addressed by these names, so a renamed column must change
// in PrepareChangeList too.
const QString kChangeColumns =
    u"memo1;name1;idcard;account1;yjce1;salary;proportion;zlbj1;account2;name2;memo2;yjce2;zlbj2;"_s;

QString zhlxOf(bool basic) { return ZhlxCode(basic ? u"0"_s : u"1"_s); }

// These names serve both as grid columns and as result fields of the query in
// PrepareSupplementaryList, so each one needs a matching column or alias in its select.
const QString kListColumns = u"operid;name;id_card_num;workdate;zhlx;pri_account;bjyy;datefrom1;dateto1;jcbl1;ybje1;"
                              "bjhj1;datefrom2;dateto2;jcbl2;ybje2;bjhj2;bjhe;"_s;

// Ten rows go on a page and a partial page counts as one: 0 rows give 0 pages, 10 give 1 and 11
// give 2.
int pagesOf(int rows) { return rows / 10 + (rows % 10 > 0 ? 1 : 0); }

// The month's list read from the centre; nothing after its message.
std::optional<ChangeListFile> fetchChangeList(const QString& month)
{
    const QString file = DownloadChangeList(month);
    // The download has already told the user about its failure, so only a parse failure needs a
    // message below.
    if (file.isEmpty())
        return std::nullopt;
    QString reason;
    auto list = ReadChangeListFile(file, reason);
    if (!list)
        ShowError(reason);
    return list;
}

// Dividing by 100 turns the parsed amount, held in ten-thousandths of a yuan, into fen: 12.34 yuan
// is 123400 there and 1234 here. Text that does not parse counts as 0.
qint64 fenOrZero(const QString& text) { return CurrencyOfTextOpt(text).value_or(0) / 100; }

} // namespace

QString DownloadChangeList(const QString& month)
{
    const QString file = SysInfo.AppPath + u"download/9401.bz2"_s;
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The transfer reports back through these globals. Clearing them first keeps an earlier
    // success from being taken for this one, and makes an unset download hook end as a failure.
    FtpParams.isSuccess = 0;
    FtpParams.ErrorMsg.clear();
    FtpParams.LocalFile.clear();
    {
        // The busy state lasts only for this block, so it is over before an error message opens.
        zkw::ui::BusyScope busy;
        if (ConnectionHooks().ftpDownloadFile)
            ConnectionHooks().ftpDownloadFile(u"/DownloadServlet"_s, u"?opcode=777&date="_s + month, file);
    }
    // The packed download goes; the unpacked file is deleted by its reader.
    const bool ok = FtpParams.isSuccess == 1 && !FtpParams.LocalFile.isEmpty();
    if (!ok && !FtpParams.LocalFile.isEmpty())
        QFile::remove(FtpParams.LocalFile);
    // After a failure both files go. After a success the download goes only if LocalFile names
    // another file; when the two are the same, it is the result and must stay.
    if (!ok || FtpParams.LocalFile != file)
        QFile::remove(file);
    if (!ok) {
        ShowError(u"下载变更清册数据失败！"_s);
        return {};
    }
    return FtpParams.LocalFile;
}

bool PrepareSlipFigures(bool basic, bool remittance, const QString& month, const QDate& payDate)
{
    // Starting from an empty record keeps figures of the previous slip out of fields that the
    // chosen branch does not set.
    RptHJS = TRptHJS();
    const QString zhlx = zhlxOf(basic);
    RptHJS.sTitle = basic ? u"岷安市公积金汇缴书"_s : u"岷安市补充住房公积金汇缴书"_s;
    zkw::db::Query& unit = DM->aqTemp1;
    const bool hasUnit = OpenSql(unit, u"select unit_code, premon_pay_num, premon_pay_amount from tb07_unit "
                                       "where zhlx = ? order by rowid"_s,
                                 {zhlx}) > 0;
    if (hasUnit)
        RptHJS.sCmpAcco = unit.fieldByName(u"unit_code"_s).asString();
    if (!remittance) {
        RptHJS.sIsBJ = u"1"_s;
        RptHJS.sIsHJ = u"0"_s;
        zkw::db::Query& q = DM->aqTemp;
        // Workdates are compared as text on their first eight characters, which orders yyyymmdd
        // values correctly and includes both end days whatever time follows.
        OpenSql(q, u"select count(*) as n, sum(bjhe) as total from RPT_BJ where Flag_ZL = '1' and zhlx = ? "
                   "and substr(workdate, 1, 8) >= ? and substr(workdate, 1, 8) <= ?"_s,
                {zhlx, BasicLastPayDate(), payDate.toString(u"yyyyMMdd"_s)});
        const int count = q.fieldByName(u"n"_s).asString().toInt();
        if (count == 0) {
            ShowError(u"没有数据！"_s);
            return false;
        }
        RptHJS.sBJCount = QString::number(count);
        RptHJS.sThisMonSum = FenShortText(fenOrZero(q.fieldByName(u"total"_s).asString()));
        return true;
    }
    RptHJS.sIsHJ = u"1"_s;
    RptHJS.sIsBJ = u"0"_s;
    qint64 lastCount = 0, lastFen = 0;
    // For April, such as "202404", the opening count and sum are taken from the rows of
    // tb02_private_JSTZ instead of the unit's stored previous-month figures. In other months a
    // missing unit row leaves both at 0.
    if (month.mid(4, 2) == u"04") {
        zkw::db::Query& q = DM->aqTemp;
        OpenSql(q, u"select count(*) as n, sum(month_pay_afterJSTZ) as total from tb02_private_JSTZ where zhlx = ?"_s,
                {zhlx});
        lastCount = q.fieldByName(u"n"_s).asString().toLongLong();
        lastFen = fenOrZero(q.fieldByName(u"total"_s).asString());
    } else if (hasUnit) {
        lastCount = unit.fieldByName(u"premon_pay_num"_s).asString().trimmed().toLongLong();
        lastFen = fenOrZero(unit.fieldByName(u"premon_pay_amount"_s).asString());
    }
    const auto list = fetchChangeList(month);
    // The summary holds four values for each fund, and the supplementary ones are read up to index
    // 7, so any other size is refused before indexing.
    if (!list || list->summary.size() != 8) {
        ShowError(u"获取增加减少的人数和金额失败"_s);
        return false;
    }
    // Each group of four is increase count, increase sum, decrease count, decrease sum; the basic
    // group starts at 0 and the supplementary group at 4.
    const int at = basic ? 0 : 4;
    const QStringList& s = list->summary;
    const qint64 incCount = s[at].toLongLong(), decCount = s[at + 2].toLongLong();
    const qint64 incFen = fenOrZero(s[at + 1]), decFen = fenOrZero(s[at + 3]);
    RptHJS.sLastMonCount = QString::number(lastCount);
    RptHJS.sLastMonSum = FenShortText(lastFen);
    RptHJS.sMonIncCount = QString::number(incCount);
    RptHJS.sMonIncSum = FenShortText(incFen);
    RptHJS.sMonDecCount = QString::number(decCount);
    RptHJS.sMonDecSum = FenShortText(decFen);
    // With 100 people last month, 5 added and 2 removed, the slip shows 103. The sum follows the
    // same rule in whole fen, so no rounding enters.
    RptHJS.sThisMonCount = QString::number(lastCount + incCount - decCount);
    RptHJS.sThisMonSum = FenShortText(lastFen + incFen - decFen);
    return true;
}

bool PrepareChangeList(bool basic, const QString& month, TStringGrid* grid)
{
    const auto list = fetchChangeList(month);
    if (!list)
        return false;
    const QList<ChangeListRecord>& records = basic ? list->basic : list->supplementary;
    // Sized by the records of both funds together, an upper bound, since neither half can need
    // more rows than its own fund has records.
    ResetInputGrid(kChangeColumns, int(list->basic.size() + list->supplementary.size()), grid);
    RptInfo.RptGrid = grid;
    RptInfo.NumKH = RptInfo.NumZC = 0;
    RptInfo.TotalKH = RptInfo.TotalZC = 0;
    for (const ChangeListRecord& r : records) {
        const qint64 fen = fenOrZero(r.deposit);
        if (r.code == u"1" || r.code == u"3") {
            // The running count doubles as the row number, so the first entry lands in row 1 and
            // each half fills without gaps. Records with a code outside the two groups are neither
            // shown nor counted.
            const int row = ++RptInfo.NumKH;
            RptInfo.TotalKH += fen;
            SetGridCell(grid, u"memo1"_s, row, r.code);
            SetGridCell(grid, u"name1"_s, row, r.name);
            // The supplementary fund shows the person's basic account here for code 1 and leaves
            // the cell blank for code 3.
            SetGridCell(grid, u"idcard"_s, row,
                        basic ? r.idCard : (r.code == u"1" ? BasicAccountOf(r.account) : QString()));
            SetGridCell(grid, u"account1"_s, row, ChangeListAccount(r.account, basic));
            SetGridCell(grid, u"yjce1"_s, row, r.deposit);
            SetGridCell(grid, u"salary"_s, row, r.salary);
            SetGridCell(grid, u"proportion"_s, row, r.ratio);
        } else if (r.code == u"4" || r.code == u"5" || r.code == u"6") {
            const int row = ++RptInfo.NumZC;
            RptInfo.TotalZC += fen;
            SetGridCell(grid, u"memo2"_s, row, r.code);
            SetGridCell(grid, u"name2"_s, row, r.name);
            SetGridCell(grid, u"account2"_s, row, ChangeListAccount(r.account, basic));
            SetGridCell(grid, u"yjce2"_s, row, r.deposit);
        }
    }
    // The halves print side by side, so the longer one sets the length: 12 entries on the left and
    // 3 on the right make 12 rows and 2 pages.
    RptInfo.TotalRecord = std::max(RptInfo.NumKH, RptInfo.NumZC);
    if (RptInfo.TotalRecord == 0) {
        ShowError(u"没有变更记录！"_s);
        return false;
    }
    RptInfo.TotalNum = pagesOf(RptInfo.TotalRecord);
    RptInfo.NowNum = 1;
    return true;
}

bool PrepareSupplementaryList(bool basic, const QDate& payDate, TStringGrid* grid)
{
    const QString from = BasicLastPayDate();
    // The start date is a bound of a text comparison, so anything but eight digits stops here
    // without a message.
    if (from.size() != 8 || !std::all_of(from.begin(), from.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    const QString zhlx = zhlxOf(basic);
    const QString to = payDate.toString(u"yyyyMMdd"_s);
    // Both queries share this condition and so bind the same three values in the same order:
    // account type, start, end. It relies on the alias r.
    const QString period = u" from RPT_BJ r where r.Flag_ZL = '1' and ifnull(r.Operid_ZL, '') = '' and r.zhlx = ? "
                           "and substr(r.workdate, 1, 8) >= ? and substr(r.workdate, 1, 8) <= ?"_s;
    const QString reasons = basic ? u"('1')"_s : u"('1', '2')"_s;
    zkw::db::Query& q = DM->aqTemp;
    // One pass gives the sum for reasons 1 and 2 and the number of entries with another or no
    // reason. Entries of 100, 50 and 30 yuan with reasons 1, 2 and 3 give 150 and 1, so the
    // question below is asked.
    OpenSql(q, u"select sum(case when r.bjyy in ('1', '2') then r.bjhe else 0 end) as total, "
               "sum(case when r.bjyy in ('1', '2') then 0 else 1 end) as others"_s + period,
            {zhlx, from, to});
    RptInfo.TotalBJ = fenOrZero(q.fieldByName(u"total"_s).asString());
    if (q.fieldByName(u"others"_s).asString().toInt() > 0
        && AskOkCancel(u"直联补缴只允许操作补缴原因为\"漏缴\"的记录，是否继续？"_s) != IDOK)
        return false;
    // The person's name and ID: of the basic account (a supplementary person's through its basic twin),
    // or of the simulated account.
    const QString basicOf = basic ? u"r.pri_account"_s
                                  : u"(select p.pri_account1 from tb02_private p where p.pri_account = r.pri_account "
                                    "order by p.rowid limit 1)"_s;
    // Column names cannot be bound as parameters, so the field is put into the SQL text; pass only
    // fixed names. The rowid order makes the choice repeatable when several rows match.
    const auto person = [&](const char* field) {
        return u"ifnull((select b.%1 from tb01_private_basic b where b.pri_account = %2 order by b.rowid limit 1), "
               "(select a.%1 from tb_anolog a where a.anolog_account = r.pri_account order by a.rowid limit 1))"_s
            .arg(QLatin1String(field), basicOf);
    };
    // The last arg applies only to the final literal, which holds the reason list. Accounts found
    // in tb_anolog are listed whatever their reason.
    const QString sql =
        u"select r.operid, %1 as name, %2 as id_card_num, r.workdate, r.zhlx, r.pri_account, r.bjyy, r.datefrom1, "
        "r.dateto1, r.jcbl1, r.ybje1, r.bjhj1, r.datefrom2, r.dateto2, r.jcbl2, r.ybje2, r.bjhj2, r.bjhe"_s
            .arg(person("name"), person("id_card_num"))
        + period + u" and (r.bjyy in %1 or r.pri_account in (select anolog_account from tb_anolog)) "
                   "order by r.workdate"_s.arg(reasons);
    const int count = OpenSql(q, sql, {zhlx, from, to});
    ResetInputGrid(kListColumns, count, grid);
    // The list ends in a semicolon, so empty parts are skipped to avoid a column without a name.
    const QStringList columns = kListColumns.split(u';', Qt::SkipEmptyParts);
    int row = 1;
    for (q.first(); !q.eof(); q.next(), ++row)
        for (const QString& c : columns) {
            const QString value = q.fieldByName(c).asString();
            SetGridCell(grid, c, row, c == u"pri_account"_s ? ChangeListAccount(value, basic) : value);
        }
    if (count == 0) {
        ShowError(u"没有数据!"_s);
        return false;
    }
    RptInfo.RptGrid = grid;
    RptInfo.TotalRecord = count;
    RptInfo.TotalNum = pagesOf(count);
    RptInfo.NowNum = 1;
    return true;
}
