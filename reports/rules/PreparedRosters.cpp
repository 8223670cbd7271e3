/*
 * Serves two stores of prepared business: withdrawals in RPT_TQ and account changes in RPT_BG, the
 * latter joined to RPT_FC for sealings. The withdrawal list is built as base SQL plus conditions;
 * its selected rows become keys for deletion, and a listed row can be copied into the TQ record.
 * The roster functions read through the shared query DM->aqTemp, copy what they need into a grid
 * or into FC3, and close it. They pass the result on through RptInfo, which holds the grid, the
 * record count and the page count. For sealings, FC carries one operation and FC3 a month, and the
 * PrintType that is not empty tells which was readied last.
 */
#include "PreparedRosters.h"

#include "AccountData.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "Messages.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "StaffFilter.h"
#include "StringGrid.h"

using namespace Qt::StringLiterals;

// ReadyMonthSealRoster sets this before it queries, so it is renewed even when the roster turns
// out empty.
QString SealRosterFromDate;

namespace {

// The same separator joins the lists in ReadyMonthSealRoster and splits them in fillSealGrid,
// which is what keeps one person at one position in all of them.
const QString kSep = u";"_s;
// Cells are addressed by these names, so a rename here must be made in the SetGridCell calls too.
// Birth, Sex and Beizhu get no value in fillSealGrid.
const QString kSealCaptions = u"ID;Name;Account;CardID;Birth;Sex;FCNY;Reason;Beizhu"_s;
// The names up to isZL take the row as stored, apart from the account, which is shortened. Those
// from memo1 to zlbj1 form the left half of the paper list, and those from account2 to zlbj2 the
// right half.
const QString kChangeCaptions = u"operid;workdate;zhlx;pri_account;name;id_card_num;yjce;ywlx;zy;isZL;"
                                "memo1;name1;idcard;account1;yjce1;salary;proportion;zlbj1;"
                                "account2;name2;memo2;yjce2;zlbj2"_s;

QString text(const zkw::db::Query& q, int row, const QString& field) { return q.value(row, field).toString().trimmed(); }

// Ten rows fill a page and a remainder opens another: 20 rows give 2 pages, 23 give 3, and 0 give
// 0.
int pages(int rows) { return rows / 10 + (rows % 10 > 0 ? 1 : 0); }

// The roster grid of one fund from `fc`'s lists: rows 1..count, the date and reason of the same position
// in the combined lists.
void fillSealGrid(const TFC& fc, bool basic, TStringGrid* grid)
{
    // The count decides how many rows are filled, not the length of the lists. A list that is too
    // short yields empty cells, because value(i) returns an empty string past the end.
    const int count = basic ? fc.JbCount : fc.BcCount;
    const QStringList names = (basic ? fc.sEmpNamesJb : fc.sEmpNamesBc).split(kSep);
    const QStringList accounts = (basic ? fc.sEmpAccosJb : fc.sEmpAccosBc).split(kSep);
    const QStringList ids = (basic ? fc.sIDNosJb : fc.sIDNosBc).split(kSep);
    const QStringList dates = fc.sFCNY.split(kSep), reasons = fc.sReasons.split(kSep);
    // The grid is sized for the larger of the two counts, while RptInfo below gets the count of
    // this fund alone, so paging follows the filled rows.
    ResetInputGrid(kSealCaptions, std::max(fc.RecCount, count), grid);
    for (int i = 0; i < count; ++i) {
        const int row = i + 1;
        SetGridCell(grid, u"ID"_s, row, QString::number(row));
        SetGridCell(grid, u"Name"_s, row, names.value(i));
        SetGridCell(grid, u"Account"_s, row, accounts.value(i));
        SetGridCell(grid, u"CardID"_s, row, ids.value(i));
        SetGridCell(grid, u"FCNY"_s, row, dates.value(i));
        SetGridCell(grid, u"Reason"_s, row, reasons.value(i));
    }
    RptInfo.RptGrid = grid;
    RptInfo.TotalRecord = count;
    RptInfo.TotalNum = pages(count);
    RptInfo.NowNum = 1;
}

// Returns false so that a caller can show the message and leave in one statement.
bool nobody(bool basic)
{
    ShowError(basic ? u"没有基本记录！"_s : u"没有补充记录！"_s);
    return false;
}

} // namespace

// The left joins keep a withdrawal whose person is no longer in the roster; the name then falls
// back to the one stored with the withdrawal. The closing "where 1 = 1" lets WithdrawalConditions
// be appended directly.
QString WithdrawalsBaseSql()
{
    return u"select a.operid, a.workdate, a.zhlx, a.pri_account, a.id_card_num, a.wtr_id, a.tqbj, a.tqyy, a.tqfs, "
           "a.zrzh, ifnull(b.name, a.name) as name, e.empid, ifnull(e.alias, '') as alias, d.deptid "
           "from RPT_TQ a left join tb01_private_basic b on b.id_card_num = a.id_card_num "
           "and b.pri_account = a.pri_account "
           "left join employee e on e.pri_account = a.pri_account left join deptemp d on d.empid = e.empid "
           "where 1 = 1"_s;
}

QString WithdrawalConditions(const WithdrawalFilter& f, zkw::db::Params& params)
{
    // Each condition is added together with its value, so the values in params stand in the order
    // of the question marks. The finished text must therefore be run with this same params.
    SqlConditions where(params);
    if (!f.zhlx.isEmpty())
        where.add(u"a.zhlx = ?"_s, {f.zhlx});
    if (const QString v = f.account.trimmed(); !v.isEmpty())
        where.add(u"a.pri_account like ? escape '\\'"_s, {LikeContains(v)});
    // Searches the same expression the list shows as name, so a person is found under the
    // displayed name even when it differs from the one stored in RPT_TQ.
    if (const QString v = f.name.trimmed(); !v.isEmpty())
        where.add(u"ifnull(b.name, a.name) like ? escape '\\'"_s, {LikeContains(v)});
    if (const QString v = f.id.trimmed(); !v.isEmpty())
        where.add(u"upper(a.id_card_num) = upper(?)"_s, {v});
    // Goes through a subquery on the account instead of the joined e.empid, so all staff rows of a
    // matching account stay in the list.
    if (const QString v = f.empid.trimmed(); !v.isEmpty())
        where.add(u"a.pri_account in (select pri_account from employee where empid like ? escape '\\')"_s,
                  {LikeContains(v)});
    if (!f.alias.isEmpty())
        where.add(u"e.alias = ?"_s, {f.alias});
    // "000" stands for the whole unit and adds no condition, just as an empty value does.
    if (const QString v = f.deptid.trimmed(); !v.isEmpty() && v != u"000")
        where.add(u"d.deptid = ?"_s, {v});
    return where.sql();
}

QList<WithdrawalKey> WithdrawalKeysToDelete(const zkw::db::Query& list, bool multi)
{
    QList<WithdrawalKey> keys;
    const auto keyAt = [&](int r) { return WithdrawalKey{text(list, r, u"operid"_s), text(list, r, u"pri_account"_s)}; };
    if (multi) {
        for (int r = 0; r < list.recordCount(); ++r)
            if (list.isRowSelected(r))
                keys << keyAt(r);
    } else if (list.recNo() > 0) {
        // recNo counts from 1 and is 0 without a current row, while the row index counts from 0:
        // record 3 is read at index 2.
        keys << keyAt(list.recNo() - 1);
    }
    return keys;
}

void DeleteWithdrawals(const QList<WithdrawalKey>& keys)
{
    // The commit is reached only after the last delete, so an exception on the way leaves before
    // it. A key that occurs twice deletes nothing the second time, and an empty list commits no
    // change.
    zkw::db::Transaction t(DM->Conn);
    for (const WithdrawalKey& k : keys)
        DM->Conn.exec(u"delete from RPT_TQ where operid = ? and pri_account = ?"_s, {k.first, k.second});
    t.commit();
}

void FillWithdrawalRecord(const zkw::db::Query& q, int r)
{
    TQ.Name = text(q, r, u"name"_s);
    TQ.Account = text(q, r, u"pri_account"_s);
    TQ.CardId = text(q, r, u"id_card_num"_s);
    TQ.Date = text(q, r, u"workdate"_s);
    TQ.WT_ID = text(q, r, u"wtr_id"_s);
    TQ.Course = u'(' + text(q, r, u"tqyy"_s) + u')';
    // tqbj serves as both flag and amount. "0" means the full balance, with JE "0"; otherwise its
    // text is the amount, but only when there is a wtr_id. So "1500" with a wtr_id gives JE
    // "1500", and without one "0".
    if (text(q, r, u"tqbj"_s) == u"0") {
        TQ.QE = true;
        TQ.JE = u"0"_s;
    } else {
        TQ.QE = false;
        TQ.JE = TQ.WT_ID.isEmpty() ? u"0"_s : text(q, r, u"tqbj"_s);
    }
    const QString transfer = text(q, r, u"zrzh"_s);
    // Without a receiving account in zrzh the withdrawal counts as paid in money.
    TQ.isMoney = transfer.isEmpty();
    TQ.zAccount = transfer;
    TQ.isZkw = text(q, r, u"zhlx"_s) == ZhlxCode(u"0"_s);
}

QString RosterAccount(const QString& account, bool basic)
{
    // A basic account loses the suffix: "123456789205" becomes "123456789". A supplementary one
    // loses the prefix and anything after nine further characters: "209123456789" also becomes
    // "123456789". Other forms pass through unchanged.
    if (basic)
        return account.endsWith(u"205"_s) ? account.left(9) : account;
    return account.startsWith(u"209"_s) ? account.mid(3, 9) : account;
}

// Reads the month's rows once and walks them twice, first for the counts and sums in RptInfo, then
// for the grid. RptInfo's date, fund and totals are already changed when the function returns
// false.
bool GetChangeRoster(bool basic, const QDate& month, TStringGrid* grid)
{
    RptInfo.Date = month.toString(u"yyyyMM"_s);
    RptInfo.IsJBZkw = basic;
    const QString zhlx = ZhlxCode(basic ? u"0"_s : u"1"_s);
    const QString ym = RptInfo.Date.left(6);
    // The business codes are looked up by their texts in CodeList205, so both sets follow the code
    // list. The set of decreases decides the sums here and the side of the paper list further
    // down.
    const QStringList in = CodesOfTexts(CodeList205, {kChangeTransferInText, kChangeUnsealingText});
    const QStringList out = CodesOfTexts(CodeList205, kDecreaseChangeTexts);
    zkw::db::Query& q = DM->aqTemp;
    const int n = OpenSql(q,
                          u"select operid, workdate, zhlx, pri_account, name, id_card_num, yjce, ywlx, zy, isZL, "
                          "salary, proportion from RPT_BG where zhlx = ? and substr(workdate, 1, 6) = ? "
                          "order by workdate"_s,
                          {zhlx, ym});
    // The counters are global and added to below, so without this reset a second print would
    // include the first. QF, FC and XH are zeroed but not counted here.
    RptInfo.NumKH = RptInfo.NumZR = RptInfo.NumZC = RptInfo.NumQF = RptInfo.NumFC = RptInfo.NumXH = 0;
    RptInfo.TotalKH = RptInfo.TotalZR = RptInfo.TotalZC = RptInfo.TotalQF = RptInfo.TotalFC = RptInfo.TotalXH = 0;
    for (int r = 0; r < n; ++r) {
        const QString ywlx = text(q, r, u"ywlx"_s);
        // Sums are kept in whole fen as integers, so adding many amounts brings no rounding error.
        qint64 fen = 0;
        zkw::db::toFen(q.value(r, u"yjce"_s), fen);
        if (ywlx == u"1") {
            ++RptInfo.NumKH;
            RptInfo.TotalKH += fen;
        }
        if (in.contains(ywlx)) {
            ++RptInfo.NumZR;
            RptInfo.TotalZR += fen;
        }
        if (out.contains(ywlx)) {
            ++RptInfo.NumZC;
            RptInfo.TotalZC += fen;
        }
    }
    // Leaves before the grid is reset, so the grid and the page data in RptInfo stay as they were.
    if (n == 0) {
        q.close();
        ShowError(u"没有数据!不能出报表!"_s);
        return false;
    }
    ResetInputGrid(kChangeCaptions, n, grid);
    for (int r = 0; r < n; ++r) {
        const int row = r + 1;
        for (const QString& f : {u"operid"_s, u"workdate"_s, u"zhlx"_s, u"name"_s, u"id_card_num"_s, u"yjce"_s,
                                 u"ywlx"_s, u"zy"_s, u"isZL"_s})
            SetGridCell(grid, f, row, text(q, r, f));
        const QString account = RosterAccount(text(q, r, u"pri_account"_s), basic);
        SetGridCell(grid, u"pri_account"_s, row, account);
        // The paper list reads a decrease on its right-hand side and anything else on its left.
        const QString ywlx = text(q, r, u"ywlx"_s), zl = text(q, r, u"isZL"_s) == u"1" ? u"是"_s : u"否"_s;
        // A decrease fills only the right-hand columns, which have no place for the ID number,
        // salary or proportion; the left-hand ones get nothing for that row.
        if (out.contains(ywlx)) {
            SetGridCell(grid, u"memo2"_s, row, ywlx);
            SetGridCell(grid, u"name2"_s, row, text(q, r, u"name"_s));
            SetGridCell(grid, u"account2"_s, row, account);
            SetGridCell(grid, u"yjce2"_s, row, text(q, r, u"yjce"_s));
            SetGridCell(grid, u"zlbj2"_s, row, zl);
        } else {
            SetGridCell(grid, u"memo1"_s, row, ywlx);
            SetGridCell(grid, u"name1"_s, row, text(q, r, u"name"_s));
            SetGridCell(grid, u"idcard"_s, row, text(q, r, u"id_card_num"_s));
            SetGridCell(grid, u"account1"_s, row, account);
            SetGridCell(grid, u"yjce1"_s, row, text(q, r, u"yjce"_s));
            SetGridCell(grid, u"salary"_s, row, text(q, r, u"salary"_s));
            SetGridCell(grid, u"proportion"_s, row, text(q, r, u"proportion"_s));
            SetGridCell(grid, u"zlbj1"_s, row, zl);
        }
    }
    q.close();
    RptInfo.RptGrid = grid;
    RptInfo.TotalRecord = n;
    RptInfo.TotalNum = pages(n);
    RptInfo.NowNum = 1;
    return true;
}

// Of several sealings on the latest date, the one with the highest rowid is taken.
QString LatestDepositBranch()
{
    zkw::db::Query& q = DM->aqTemp;
    QString branch;
    if (OpenSql(q, u"select huijiaowangdian from RPT_FC order by workdate desc, rowid desc limit 1"_s) > 0)
        branch = text(q, 0, u"huijiaowangdian"_s);
    q.close();
    return branch;
}

bool ReadyOperationSealRoster(bool basic, TStringGrid* grid)
{
    if ((basic ? FC.JbCount : FC.BcCount) == 0)
        return nobody(basic);
    fillSealGrid(FC, basic, grid);
    // Marks FC as the record to print and clears the mark on FC3; ReadyMonthSealRoster does the
    // reverse. Without the clearing both would look ready.
    FC.PrintType = basic ? u"0"_s : u"1"_s;
    FC3.PrintType.clear();
    return true;
}

bool ReadyMonthSealRoster(bool basic, const QDate& printDate, TStringGrid* grid)
{
    SealRosterFromDate = BasicLastPayDate();
    // Starts from an empty record, so nothing of an earlier month's print, such as the other
    // fund's lists, is left in it.
    FC3 = TFC{};
    const QString zhlx = basic ? u"10"_s : u"20"_s;
    zkw::db::Query& q = DM->aqTemp;
    // The inner join keeps a change only if RPT_FC has a row with the same operation and account,
    // since the reason comes from there. The start date itself is included.
    const int n = OpenSql(q,
                          u"select a.name, a.pri_account, a.id_card_num, a.yjce, f.fcyy from RPT_BG a "
                          "join RPT_FC f on f.operid = a.operid and f.pri_account = a.pri_account "
                          "where a.zhlx = ? and a.workdate >= ? and a.ywlx = '6' and a.zy = '34' order by a.rowid"_s,
                          {zhlx, SealRosterFromDate});
    if (n == 0) {
        q.close();
        return nobody(basic);
    }
    const QString unit = basic ? SysInfo.Account : SuppAccountOf(SysInfo.Account);
    const QString day = printDate.toString(u"yyyyMMdd"_s);
    // These lists run in parallel: every row appends one item to each, even an empty one, because
    // fillSealGrid finds a person by position. Three empty notes are joined as ";;" and so still
    // count as three.
    QStringList names, accounts, ids, moneys, units, types, reasons, notes, dates;
    for (int r = 0; r < n; ++r) {
        names << text(q, r, u"name"_s);
        accounts << text(q, r, u"pri_account"_s);
        ids << text(q, r, u"id_card_num"_s);
        moneys << text(q, r, u"yjce"_s);
        units << unit;
        types << zhlx;
        const QString reason = text(q, r, u"fcyy"_s);
        reasons << u'(' + reason + u')' + TextOfCode(CodeList909, reason);
        notes << QString();
        // All persons carry the print date here, not the work date of their change.
        dates << day;
    }
    FC3.sEmpNames = names.join(kSep);
    FC3.sEmpAccos = accounts.join(kSep);
    FC3.sIDNos = ids.join(kSep);
    FC3.CAccount = units.join(kSep);
    FC3.ZkwTypes = types.join(kSep);
    FC3.sReasons = reasons.join(kSep);
    FC3.sNotes = notes.join(kSep);
    FC3.sFCNY = dates.join(kSep);
    (basic ? FC3.sEmpNamesJb : FC3.sEmpNamesBc) = FC3.sEmpNames;
    (basic ? FC3.sEmpAccosJb : FC3.sEmpAccosBc) = FC3.sEmpAccos;
    (basic ? FC3.sIDNosJb : FC3.sIDNosBc) = FC3.sIDNos;
    (basic ? FC3.MoneysJb : FC3.MoneysBc) = moneys.join(kSep);
    q.close();
    // One fund makes up the whole roster here, so the combined lists equal the fund's own and both
    // counts are n.
    FC3.RecCount = n;
    (basic ? FC3.JbCount : FC3.BcCount) = n;
    fillSealGrid(FC3, basic, grid);
    FC3.PrintType = basic ? u"0"_s : u"1"_s;
    FC.PrintType.clear();
    return true;
}
