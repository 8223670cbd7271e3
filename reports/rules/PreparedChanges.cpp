/*
 * Lists the staff changes waiting in RPT_BG, decides which actions a row allows, deletes or
 * redates rows, and prepares their reports for printing again. List rows are read into PreparedRow
 * texts, and the action functions work from those. For a reprint, ReadyChangeReprint loads the
 * row's whole operation into the shared DM->aqDo, fills the global ZY, Out, FC or FC2 record and
 * returns the name of the form to open, or an empty name when there is none. Lookups made
 * meanwhile use DM->aqDo1, because aqDo still holds the rows.
 */
#include "PreparedChanges.h"

#include "AccountData.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "IdCard.h"
#include "Messages.h"
#include "Records.h"
#include "SqlHelpers.h"

using namespace Qt::StringLiterals;

namespace {

// Limits a statement to changes not marked direct. ifnull is needed because a null isZL would
// otherwise match neither value. The column has no table prefix, so this suits statements on
// RPT_BG alone.
const QString kPrepared = u"ifnull(isZL, '') in ('', '0')"_s;
// How the list names a pending-close stop, stored under the closing business.
const QString kPendingCloseText = u"职工待销户停缴"_s;

QString text(const zkw::db::Query& q, int row, const QString& field) { return q.value(row, field).toString().trimmed(); }

// The rows of one operation, in stored order, with the unit account of their account type.
zkw::db::Query& operationRows(const QString& operid, bool withSealing)
{
    // This is the shared query itself, not a copy: the caller closes it, and nothing may reopen it
    // while its rows are being read.
    zkw::db::Query& q = DM->aqDo;
    // RPT_FC is joined strictly, so a sealing without its RPT_FC row is left out. The unit is a
    // left join, so a row without a unit account stays, with an empty unit_code.
    OpenSql(q,
            withSealing
                ? u"select a.*, f.fcyy, f.TXTJDeadline as fc_deadline, u.unit_code from RPT_BG a "
                  "join RPT_FC f on f.operid = a.operid and f.pri_account = a.pri_account "
                  "left join tb07_unit u on u.zhlx = a.zhlx where a.operid = ? order by a.rowid"_s
                : u"select a.*, u.unit_code from RPT_BG a left join tb07_unit u on u.zhlx = a.zhlx "
                  "where a.operid = ? order by a.rowid"_s,
            {operid});
    return q;
}

QStringList listOf(const zkw::db::Query& q, const QString& field)
{
    // Empty values keep their place, so entry n of each joined list belongs to the same person.
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << text(q, r, field);
    return out;
}

// The unit's account the person's account belongs to: basic for an account with "205" at 10-12.
QString unitAccountOfPerson(const QString& account)
{
    // mid counts from 0, so 9 is the tenth character. A different or shorter account gets the
    // supplementary unit account.
    return account.mid(9, 3) == QLatin1String("205") ? SysInfo.Account : SuppAccountOf(SysInfo.Account);
}

QString sealingReason(const QString& code, const QStringList& list)
{
    return u'(' + code + u')' + TextOfCode(list, code);
}

void fillTransferLists(const zkw::db::Query& q)
{
    // The lists run in row order, one entry per person. The unit account is worked out from each
    // person's account, not taken from the unit_code of the query.
    ZY.Names = listOf(q, u"name"_s).join(u';');
    ZY.Accounts = listOf(q, u"pri_account"_s).join(u';');
    ZY.CardIDs = listOf(q, u"id_card_num"_s).join(u';');
    ZY.Moneys = listOf(q, u"yjce"_s).join(u';');
    QStringList units;
    for (const QString& account : listOf(q, u"pri_account"_s))
        units << unitAccountOfPerson(account);
    ZY.DWZHs = units.join(u';');
    ZY.Num = QString::number(q.recordCount());
}

QString reprintTransferOut(const zkw::db::Query& q)
{
    // The lists cover all rows, but the receiving unit, the date and the deadline come from the
    // last one. There must be at least one row, which ReadyChangeReprint checks before the call.
    fillTransferLists(q);
    ZY.ZHLX = listOf(q, u"zhlx"_s).join(u';');
    const int last = q.recordCount() - 1;
    // ZY is shared and may hold an earlier operation's unit; without an RPT_ZY row the unit must
    // print empty.
    ZY.CName.clear();
    ZY.CAccount.clear();
    zkw::db::Query& zy = DM->aqDo1;
    if (OpenSql(zy, u"select out_unit_name, out_unit_code from RPT_ZY where operid = ? and pri_account = ? "
                    "order by rowid limit 1"_s,
                {text(q, last, u"operid"_s), text(q, last, u"pri_account"_s)}) > 0) {
        ZY.CName = text(zy, 0, u"out_unit_name"_s);
        ZY.CAccount = text(zy, 0, u"out_unit_code"_s);
    }
    zy.close();
    // Only ywlx "5" with a unit account beginning with 209 goes through BasicAccountOf; other
    // accounts print as stored.
    if (text(q, last, u"ywlx"_s) == u"5" && ZY.CAccount.startsWith(u"209"_s))
        ZY.CAccount = BasicAccountOf(ZY.CAccount);
    ZY.Date = text(q, last, u"workdate"_s);
    // Transfers out and in return the same form name; zhytype tells them apart, 2 here and 1 in
    // reprintTransferIn.
    ZY.zhytype = 2;
    ZY.TJDeadline = text(q, last, u"TJDeadline"_s);
    // Here a stored deadline marks the pending transfer, while ReadyTransferOutEdit decides it by
    // the row's zy text.
    ZY.isDZC = !ZY.TJDeadline.isEmpty();
    return u"TfRptZC"_s;
}

QString reprintTransferIn(const zkw::db::Query& q)
{
    // Unlike a transfer out, the other unit is looked up for each person, as people may come from
    // different units. Unsealings are reprinted through this function too.
    fillTransferLists(q);
    QStringList names, codes;
    zkw::db::Query& zy = DM->aqDo1;
    for (int r = 0; r < q.recordCount(); ++r) {
        if (OpenSql(zy, u"select out_unit_name, out_unit_code from RPT_ZY where operid = ? and pri_account = ? "
                        "order by rowid limit 1"_s,
                    {text(q, r, u"operid"_s), text(q, r, u"pri_account"_s)}) > 0) {
            names << text(zy, 0, u"out_unit_name"_s);
            codes << text(zy, 0, u"out_unit_code"_s);
        } else {
            names = QStringList{QString()};
            codes = QStringList{QString()};
        }
    }
    zy.close();
    ZY.CName = names.join(u';');
    ZY.CAccount = codes.join(u';');
    ZY.Date = text(q, q.recordCount() - 1, u"workdate"_s);
    ZY.zhytype = 1;
    return u"TfRptZC"_s;
}

QString reprintPendingClose(const zkw::db::Query& q)
{
    Out.DXH_Names = listOf(q, u"name"_s).join(u';');
    Out.DXH_Accounts = listOf(q, u"pri_account"_s).join(u';');
    Out.DXH_IDNos = listOf(q, u"id_card_num"_s).join(u';');
    Out.DXH_ZHLX = listOf(q, u"zhlx"_s).join(u';');
    // The people are listed one by one, but the form gets a single reason, that of the last row.
    Out.DXHTJReason = text(q, q.recordCount() - 1, u"DXHTJReason"_s);
    return u"TfRptDXHTJ"_s;
}

// The caller says which item is first, because an empty list is no proof: an empty first item
// followed by "B" must give ";B" to keep the positions. The first item also replaces old content.
void appendItem(QString& list, const QString& item, bool first) { list = first ? item : list + u';' + item; }

QString reprintSealing(const zkw::db::Query& q)
{
    if (q.recordCount() == 0)
        return {};
    // The zy of the first row chooses the layout for the whole operation: 30 to 33 print one
    // person, 35 one person per account type, 34 a list of people. Other codes have no form.
    const QString zy = text(q, 0, u"zy"_s);
    const QStringList salaryStop{u"30"_s, u"31"_s, u"32"_s, u"33"_s};
    if (salaryStop.contains(zy)) {
        FC.sEmpNames = text(q, 0, u"name"_s);
        FC.sEmpAccos = text(q, 0, u"pri_account"_s);
        FC.sIDNos = text(q, 0, u"id_card_num"_s);
        FC.CAccount = text(q, 0, u"unit_code"_s);
        FC.ZkwTypes = text(q, 0, u"zhlx"_s);
        FC.Moneys = text(q, 0, u"yjce"_s);
        zkw::db::Query& unit = DM->aqDo1;
        if (OpenSql(unit, u"select unit_name from tb06_unit_basic where unit_code = ? limit 1"_s, {FC.CAccount}) > 0)
            FC.CName = text(unit, 0, u"unit_name"_s);
        unit.close();
        // In this branch sBirthdays carries the work date. The list for code 34 puts that date in
        // sFCNY and leaves sBirthdays empty.
        FC.sBirthdays = text(q, 0, u"workdate"_s);
        FC.sReasons = sealingReason(text(q, 0, u"fcyy"_s), CodeList109);
        return u"TfRPTNBFC"_s;
    }
    if (zy == u"35") {
        // An operation may have a row for just one of the two account types, so old values are
        // cleared first or they would show up for the other.
        for (TFC* fc : {&FC}) {
            fc->sEmpNames.clear();
            fc->sEmpAccos.clear();
            fc->sIDNos.clear();
            fc->CAccount.clear();
            fc->ZkwTypes.clear();
            fc->Moneys.clear();
            fc->sReasons.clear();
            fc->TXTJDeadline.clear();
        }
        // Copies the cleared record, so FC2 starts with the same empty fields and takes FC's
        // values for those not cleared above.
        FC2 = FC;
        for (int r = 0; r < q.recordCount(); ++r) {
            const QString zhlx = text(q, r, u"zhlx"_s);
            // Type 10 fills FC and type 20 fills FC2; rows of other types are passed over. With
            // two rows of one type the later one stays.
            TFC* fc = zhlx == u"10" ? &FC : zhlx == u"20" ? &FC2 : nullptr;
            if (!fc)
                continue;
            fc->sEmpNames = text(q, r, u"name"_s);
            fc->sEmpAccos = text(q, r, u"pri_account"_s);
            fc->sIDNos = text(q, r, u"id_card_num"_s);
            fc->CAccount = text(q, r, u"unit_code"_s);
            fc->ZkwTypes = zhlx;
            fc->Moneys = text(q, r, u"yjce"_s);
            fc->TXTJDeadline = text(q, r, u"fc_deadline"_s);
            fc->sReasons = sealingReason(text(q, r, u"fcyy"_s), CodeList109);
            if (fc == &FC2)
                FC2.TXTJ_With_bc = true;
        }
        return u"TfRPTNBFC"_s;
    }
    if (zy != u"34")
        return {};
    // Some of these lists, such as sSexs and sBirthdays, are not filled again below, so without
    // clearing they would keep values from an earlier print.
    for (QString* list : {&FC.sEmpNames, &FC.sEmpNamesJb, &FC.sEmpNamesBc, &FC.sEmpAccos, &FC.sEmpAccosJb,
                          &FC.sEmpAccosBc, &FC.sIDNos, &FC.sIDNosJb, &FC.sIDNosBc, &FC.Moneys, &FC.MoneysJb, &FC.MoneysBc,
                          &FC.sBirthdays, &FC.sBirthdaysJb, &FC.sBirthdaysBc, &FC.sSexs, &FC.sSexsJb, &FC.sSexsBc,
                          &FC.ZkwTypes, &FC.CAccount, &FC.sReasons, &FC.sFCNY})
        list->clear();
    FC.JbCount = 0;
    FC.BcCount = 0;
    FC.RecCount = q.recordCount();
    // Any account type other than this code is counted as supplementary below.
    const QString basic = ZhlxCode(u"0"_s);
    for (int r = 0; r < q.recordCount(); ++r) {
        const QString name = text(q, r, u"name"_s), account = text(q, r, u"pri_account"_s);
        const QString id = text(q, r, u"id_card_num"_s), money = text(q, r, u"yjce"_s);
        const bool first = r == 0;
        appendItem(FC.sEmpNames, name, first);
        appendItem(FC.sEmpAccos, account, first);
        appendItem(FC.sIDNos, id, first);
        appendItem(FC.ZkwTypes, text(q, r, u"zhlx"_s), first);
        appendItem(FC.Moneys, money, first);
        appendItem(FC.CAccount, text(q, r, u"unit_code"_s), first);
        // Reasons for code 34 are named from CodeList909, those of the other two layouts from
        // CodeList109.
        appendItem(FC.sReasons, sealingReason(text(q, r, u"fcyy"_s), CodeList909), first);
        appendItem(FC.sFCNY, text(q, r, u"workdate"_s), first);
        // Each person is in the full lists and in one of the two partial ones, so JbCount and
        // BcCount add up to RecCount. Rows of basic, supplementary and basic type give 2, 1 and 3.
        if (text(q, r, u"zhlx"_s) != basic) {
            // Each partial list needs its own first test: its first person may be at row 1 or
            // later, where the row number would put a stray ";" in front.
            const bool firstBc = FC.BcCount == 0;
            appendItem(FC.sEmpNamesBc, name, firstBc);
            appendItem(FC.sEmpAccosBc, account, firstBc);
            appendItem(FC.sIDNosBc, id, firstBc);
            appendItem(FC.MoneysBc, money, firstBc);
            ++FC.BcCount;
        } else {
            const bool firstJb = FC.JbCount == 0;
            appendItem(FC.sEmpNamesJb, name, firstJb);
            appendItem(FC.sEmpAccosJb, account, firstJb);
            appendItem(FC.sIDNosJb, id, firstJb);
            appendItem(FC.MoneysJb, money, firstJb);
            ++FC.JbCount;
        }
    }
    return u"TfRptFCRG"_s;
}

} // namespace

// The statement ends inside its where clause, so further conditions must be joined with "and". The
// two CodeTab joins on type and business are strict and drop a row whose code has no entry. The
// joins on employee and department are left joins, so a person missing there stays listed with
// empty fields.
QString PreparedChangesBaseSql()
{
    // The closing business is renamed to the pending-close text here, and ButtonsForChange and
    // ReadyChangeReprint compare ywlx_cn with that same constant. The zy_cn texts are compared in
    // the code as well, so a change of wording must be made in both places.
    return u"select a.operid, t.dmqz as zhlx_cn, a.zhlx, a.isZL, "
           "case when a.isZL = '1' then '直联' else '非直联' end as isZL_cn, "
           "substr(a.workdate, 1, 4) || '-' || substr(a.workdate, 5, 2) || '-' || substr(a.workdate, 7, 2) "
           "as workdate_cn, a.workdate, a.pri_account, "
           "case when d.deptid is null then '' else '(' || d.deptid || ')' || ifnull(p.deptname, '') end as dept, "
           "e.empid, a.name, ifnull(e.alias, '') as alias, a.id_card_num, a.yjce, "
           "case when b.dmqz = '%1' then '%2' else b.dmqz end as ywlx_cn, a.ywlx, a.zy, "
           "case when a.zy in ('30', '31', '32', '33', '35') then '停薪停缴' when a.zy = '34' then '外封' "
           "when a.zy = '1' then '待转出停缴' else '' end as zy_cn, "
           "a.flag, a.salary, a.proportion, a.TJDeadline, "
           "case when ifnull(a.TJDeadline, '') = '' then '' else a.TJDeadline || '个月' end as TJDeadline_CN, "
           "a.DXHTJReason, ifnull(case when a.zy = '35' then r1.dmqz else r2.dmqz end, '') as DXHTJReason_CN "
           "from RPT_BG a "
           "join CodeTab t on t.flm = '103' and t.dm = a.zhlx "
           "join CodeTab b on b.flm = '205' and b.dm = a.ywlx "
           "left join employee e on e.pri_account = a.pri_account "
           "left join deptemp d on d.empid = e.empid "
           "left join department p on p.deptid = d.deptid "
           "left join CodeTab r1 on r1.flm = '109' and r1.dm = a.DXHTJReason and a.DXHTJReason <> '' "
           "left join CodeTab r2 on r2.flm = '913' and r2.dm = a.DXHTJReason and a.DXHTJReason <> '' "
           "where ifnull(a.isZL, '') in ('', '0')"_s.arg(kChangeClosingText, kPendingCloseText);
}

QString PreparedChangeConditions(const PreparedChangeFilter& f, const QList<DeptLink>& depts, zkw::db::Params& params)
{
    // The values go into the caller's params in the order of the conditions, so the returned text
    // has to be run with that same object. A blank filter field adds no condition.
    SqlConditions where(params);
    if (!f.zhlx.isEmpty())
        where.add(u"a.zhlx = ?"_s, {f.zhlx});
    if (!f.ywlx.isEmpty())
        where.add(u"a.ywlx = ?"_s, {f.ywlx});
    const struct {
        const QString& value;
        const char* field;
    } contains[] = {{f.account, "a.pri_account"}, {f.name, "a.name"}, {f.alias, "e.alias"}};
    // The escape clause lets a backslash turn "%" and "_" into plain characters of the pattern
    // that LikeContains builds.
    for (const auto& c : contains)
        if (const QString v = c.value.trimmed(); !v.isEmpty())
            where.add(QString::fromLatin1(c.field) + u" like ? escape '\\'"_s, {LikeContains(v)});
    // The number is matched whole, in the typed form and in its other form. Upper case on both
    // sides makes a final "x" equal "X".
    if (const QString id = f.id.trimmed(); !id.isEmpty())
        where.add(u"upper(a.id_card_num) in (upper(?), upper(?))"_s, {id, OtherIdForm(id)});
    if (const QString v = f.empid.trimmed(); !v.isEmpty())
        where.add(u"e.empid like ? escape '\\'"_s, {LikeContains(v)});
    AddDeptTreeCondition(where, u"d.deptid"_s, f.deptid.trimmed(), depts);
    return where.sql();
}

QList<PreparedDept> LoadPreparedDepts()
{
    QList<PreparedDept> out;
    zkw::db::Query& q = DM->aqTemp;
    OpenSql(q, u"select deptid, deptname, masterid from department where deptid <> '000' order by rowid"_s);
    for (int r = 0; r < q.recordCount(); ++r)
        out.append({text(q, r, u"deptid"_s), text(q, r, u"deptname"_s), text(q, r, u"masterid"_s)});
    q.close();
    return out;
}

PreparedRow PreparedRowAt(const zkw::db::Query& q, int r)
{
    // The values fill PreparedRow by position, so this order must follow its fields; two swapped
    // texts would still compile. The query must have the ywlx_cn and zy_cn columns, which
    // PreparedChangesBaseSql supplies. Rows count from 0.
    return {text(q, r, u"operid"_s),      text(q, r, u"zhlx"_s),        text(q, r, u"isZL"_s),
            text(q, r, u"workdate"_s),    text(q, r, u"pri_account"_s), text(q, r, u"name"_s),
            text(q, r, u"id_card_num"_s), text(q, r, u"yjce"_s),        text(q, r, u"ywlx"_s),
            text(q, r, u"ywlx_cn"_s),     text(q, r, u"zy"_s),          text(q, r, u"zy_cn"_s),
            text(q, r, u"TJDeadline"_s)};
}

ChangeButtons ButtonsForChange(const PreparedRow& row, const QString& thisMonth)
{
    // The rules run in order and later ones overrule earlier ones, so moving a block can change
    // the result.
    ChangeButtons b;
    if (row.ywlx == u"1") {
        b.report = false;
        if (row.workdate.left(6) != thisMonth)
            b.edit = false;
    }
    if (row.ywlxText == kChangeUnsealingText) {
        b.edit = false;
        b.report = false;
    }
    // Sets edit either way, whatever the rules above decided: it can stay on only for a transfer
    // out that is not a pending one.
    if (row.ywlxText != kChangeTransferOutText)
        b.edit = false;
    else
        b.edit = row.zyText != u"待转出停缴";
    if (row.ywlxText == kChangeSealingText)
        b.edit = false;
    // Turns the report back on for a pending close, even where an earlier rule turned it off.
    if (row.ywlxText == kPendingCloseText) {
        b.edit = false;
        b.report = true;
    }
    // A direct row allows no action at all, so this comes last.
    if (row.isZL == u"1")
        b = {false, false, false, false};
    return b;
}

QList<PreparedRow> ChosenPreparedRows(const zkw::db::Query& list, bool multi)
{
    QList<PreparedRow> rows;
    if (multi) {
        for (int r = 0; r < list.recordCount(); ++r)
            if (list.isRowSelected(r))
                rows << PreparedRowAt(list, r);
    } else if (list.recNo() > 0) {
        // recNo counts from 1 and the rows from 0. With no current row it is not above 0, and the
        // result is empty.
        rows << PreparedRowAt(list, list.recNo() - 1);
    }
    return rows;
}

bool DeletePreparedChanges(const QList<PreparedRow>& rows)
{
    // The result tells whether direct rows were left out, not whether the deletion worked.
    // Database errors are not caught here and reach the caller, unlike in RedatePreparedChanges.
    bool skipped = false;
    zkw::db::Connection& conn = DM->Conn;
    zkw::db::Transaction t(conn);
    zkw::db::Query q(&conn);
    for (const PreparedRow& row : rows) {
        if (row.isZL == u"1") {
            skipped = true;
            continue;
        }
        // Looks for a direct row of the same account and business. RPT_BJ, RPT_ZY and tb_anolog
        // are cleared by account alone, so when such a row exists their data is kept for it.
        const bool direct = OpenSql(q, u"select 1 from RPT_BG where isZL = '1' and ywlx = ? and pri_account = ? limit 1"_s,
                                    {row.ywlx, row.account}) > 0;
        q.close();
        if (row.ywlx == u"1" && !direct)
            conn.exec(u"delete from tb_anolog where anolog_account = ?"_s, {row.account});
        // A change with zy "35" can have one row for each account type under one operation. The
        // person's accounts differ there, so the delete by account below would miss the other row;
        // deleting by operid takes both.
        if (row.zy == u"35")
            conn.exec(u"delete from RPT_BG where operid = ? and "_s + kPrepared + u" and ywlx = ?"_s,
                      {row.operid, row.ywlx});
        // Goes by account and business, not by operation, so other waiting rows of the same
        // business for this account are removed too.
        conn.exec(u"delete from RPT_BG where pri_account = ? and "_s + kPrepared + u" and ywlx = ?"_s,
                  {row.account, row.ywlx});
        if (!direct) {
            conn.exec(u"delete from RPT_BJ where pri_account = ?"_s, {row.account});
            conn.exec(u"delete from RPT_ZY where pri_account = ?"_s, {row.account});
        }
    }
    t.commit();
    return skipped;
}

bool RedatePreparedChanges(const QList<PreparedRow>& rows, const QString& workdate)
{
    try {
        zkw::db::Connection& conn = DM->Conn;
        zkw::db::Transaction t(conn);
        for (const PreparedRow& row : rows) {
            // The business is not part of the condition: all waiting changes of the account get
            // the new date, not just the chosen one.
            conn.exec(u"update RPT_BG set workdate = ? where pri_account = ? and "_s + kPrepared, {workdate, row.account});
            conn.exec(u"update RPT_BJ set workdate = ? where pri_account = ?"_s, {workdate, row.account});
            conn.exec(u"update RPT_ZY set workdate = ? where pri_account = ?"_s, {workdate, row.account});
        }
        // Committed once after the loop, so the people are redated together or, when a statement
        // fails, not at all.
        t.commit();
        return true;
    } catch (const zkw::db::Error&) {
        return false;
    }
}

void ReadyTransferOutEdit(const PreparedRow& row)
{
    // Marks ZY as an edit of an existing change. The fields then take this one person, where a
    // reprint would fill ";" lists.
    ZY.isUpdate = true;
    ZY.Names = row.name;
    ZY.Accounts = row.account;
    ZY.CardIDs = row.idNumber;
    ZY.Moneys = row.yjce;
    ZY.DWZHs = unitAccountOfPerson(row.account);
    ZY.CName.clear();
    ZY.CAccount.clear();
    zkw::db::Query& zy = DM->aqDo1;
    // Found by account alone, without the operation; with several rows the earliest stored one is
    // taken.
    if (OpenSql(zy, u"select out_unit_name, out_unit_code from RPT_ZY where pri_account = ? order by rowid limit 1"_s,
                {row.account}) > 0) {
        ZY.CName = text(zy, 0, u"out_unit_name"_s);
        ZY.CAccount = text(zy, 0, u"out_unit_code"_s);
    }
    zy.close();
    // Relies on the exact text that PreparedChangesBaseSql gives for zy "1"; the caption follows
    // from it.
    ZY.isDZC = row.zyText == u"待转出停缴";
    DBFormInfo.FormCaption = ZY.isDZC ? u"待转出停缴"_s : u"转出"_s;
    ZY.zhytype = 2;
    ZY.Num = u"1"_s;
}

QString ReadyChangeReprint(const PreparedRow& row)
{
    const QString& kind = row.ywlxText;
    if (kind == kChangeSealingText) {
        // Loads all people of the operation, not just the chosen row, with their RPT_FC data for
        // the reason and the deadline.
        const QString form = reprintSealing(operationRows(row.operid, true));
        DM->aqDo.close();
        return form;
    }
    const bool known = kind == kPendingCloseText || kind == kChangeTransferOutText || kind == kChangeTransferInText ||
                       kind == kChangeUnsealingText;
    // Tested before the query is opened, so a kind without a report gives the message and leaves
    // aqDo alone.
    if (!known) {
        ShowInfo(u'"' + kind + u"\"信息不能出报表!"_s);
        return {};
    }
    zkw::db::Query& q = operationRows(row.operid, false);
    QString form;
    // The helpers read the last row, so an operation without rows skips them and returns an empty
    // form name.
    if (q.recordCount() > 0) {
        if (kind == kPendingCloseText)
            form = reprintPendingClose(q);
        else if (kind == kChangeTransferOutText)
            form = reprintTransferOut(q);
        else
            form = reprintTransferIn(q);
    }
    // Closed only now, because the helpers read their rows from this shared query.
    q.close();
    return form;
}

int ChangeRowTone(const QString& ywlx, const QString& ywlxText)
{
    // Openings and transfers in give 1, transfers out and sealings 2, the rest 0. A pending close
    // falls under 0 unless its ywlx is "1", since that code is tested first.
    if (ywlx == u"1" || ywlxText == kChangeTransferInText)
        return 1;
    if (ywlxText == kChangeTransferOutText || ywlxText == kChangeSealingText)
        return 2;
    return 0;
}
