/*
 * Prepares a batch sealing in the local database and turns it into a printable register or a disk
 * workbook. The batch lives in the global FC as parallel lists joined by semicolons, where one
 * index means one person. CheckSealing has to run first, since it fills the reason, date and
 * remark lists that SaveSealing, the register and the disk read. Stored rows can later be read
 * back for the month: ReadyMonthSealingList rebuilds them into FC3, and SealingDiskPersons queries
 * them directly. The basic flag selects type 10, otherwise type 20.
 */
#include "CentralSealing.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DateRules.h"
#include "IdCard.h"
#include "Messages.h"
#include "OfficeTemplates.h"
#include "PersonalReprints.h"
#include "PreparedSave.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "Workbook.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kSep = u";"_s;

// An item x taken 3 times gives x;x;x, and 0 times gives an empty string.
QString repeated(const QString& item, int times)
{
    QStringList items;
    for (int i = 0; i < times; ++i)
        items << item;
    return items.join(kSep);
}

// Splitting an empty string yields one empty item, not an empty list. Loops therefore take their
// bounds from the stored counts, and value(i) gives an empty string past the end.
QStringList items(const QString& list) { return list.split(kSep); }

// The change rows of a sealing are found by the code they are stored with.
QString sealingYwlx() { return CodeOfText(CodeList205, kChangeSealingText); }

// The result is false in both cases, so callers can show the message and refuse in one expression.
bool nobody(bool basic)
{
    ShowError(basic ? u"没有基本记录！"_s : u"没有补充记录！"_s);
    return false;
}

// Row grid of a register: the persons of the fund from `fc`'s lists, with its dates, reasons and remarks.
int fillRegister(const TFC& fc, bool basic)
{
    PersonLists persons{items(fc.sEmpNames), items(fc.sEmpAccos), items(fc.sIDNos), items(fc.ZkwTypes)};
    const QStringList births = items(fc.sBirthdays), sexes = items(fc.sSexs);
    const QStringList dates = items(fc.sFCNY), reasons = items(fc.sReasons), notes = items(fc.sNotes);
    return FillFundRows(persons, basic, {u"ID"_s, u"Name"_s, u"Account"_s, u"CardID"_s, u"Birth"_s, u"Sex"_s, u"FCNY"_s,
                                         u"Reason"_s, u"Beizhu"_s},
                        [&](int i, int row) {
                            // Names and accounts are read at i, but dates, reasons and notes at
                            // the position within the printed rows. The two may differ, which does
                            // no harm because those three lists repeat one item for the whole
                            // batch.
                            const int n = row - 1;
                            return QStringList{QString::number(row), persons.names.value(i), persons.accounts.value(i),
                                               persons.ids.value(i), births.value(i), sexes.value(i), dates.value(n),
                                               reasons.value(n), notes.value(n)};
                        });
}

} // namespace

QStringList SealingReasonItems()
{
    QStringList out;
    for (const QString& item : CodeList105)
        if (!CodeOf(item).isEmpty())
            out << u'(' + CodeOf(item) + u')' + TextOf(item);
    // The prompt goes last and is the exact text CheckSealing compares with to tell that no reason
    // was chosen.
    out << kChooseSealingReason;
    return out;
}

CheckResult CheckSealing(const QString& reasonItem, const QString& depositBranch, const QString& remark,
                         const QDate& date)
{
    // Both refusals come before FC is touched, so a failed check leaves the earlier lists in
    // place. Each names the control at fault.
    if (reasonItem == kChooseSealingReason)
        return RefuseWith(ShowError, u"请选择封存原因！"_s, u"ComboBox1"_s);
    if (depositBranch.trimmed().isEmpty())
        return RefuseWith(ShowError, u"请输入缴存网点！"_s, u"edtJCWD"_s);
    FC.sNotes = repeated(remark.trimmed(), FC.RecCount);
    FC.sReasons = repeated(reasonItem, FC.RecCount);
    // For 3 persons and 20 May 2024 this gives 20240520;20240520;20240520.
    FC.sFCNY = repeated(date.toString(u"yyyyMMdd"_s), FC.RecCount);
    return CheckResult::pass();
}

bool SaveSealing(const QString& depositBranch)
{
    const QString since = BasicLastPayDate();
    const QString ywlx = sealingYwlx();
    const QStringList accounts = items(FC.sEmpAccos);
    zkw::db::Query q(&DM->Conn);
    // The whole batch is checked before the first insert, so one person with a prepared sealing
    // stops the save with nothing written. Rows with isZL 1, which a direct sealing stores, do not
    // count, and a null isZL is treated as not direct.
    for (int i = 0; i < FC.RecCount; ++i) {
        if (OpenSql(q,
                    u"select 1 from RPT_BG where pri_account = ? and workdate >= ? and ywlx = ? and zy = '34' "
                    "and ifnull(isZL, '') <> '1' limit 1"_s,
                    {accounts.value(i), since, ywlx}) > 0) {
            ShowError(u"操作失败!下方列表中第"_s + QString::number(i + 1) + u"条记录(账号为："_s + accounts.value(i) +
                      u")在本月已存在变更记录，请先在预处理业务管理中做相应处理！"_s);
            return false;
        }
    }
    const QStringList names = items(FC.sEmpNames), ids = items(FC.sIDNos), types = items(FC.ZkwTypes);
    const QStringList moneys = items(FC.Moneys), reasons = items(FC.sReasons), dates = items(FC.sFCNY);
    const QString opertype = CodeOfText(CodeList104, kFormStopSealingText);
    const auto memoOf = [&accounts](int i) { return u"公积金账号:"_s + accounts.value(i) + u"集中封存"_s; };
    // SavePreparedBusiness calls this with the connection, the id and the time to use. The lambda
    // captures by reference, so it relies on the lists above still being alive when it runs.
    const auto rows = [&](zkw::db::Connection& conn, const QString& operId, const QDateTime& now) {
        zkw::db::Query state(&conn);
        for (int i = 0; i < FC.RecCount; ++i) {
            // The reason code is kept in this table alone; the month's disk finds it again by
            // joining on operid and account.
            conn.exec(u"insert into RPT_FC (operid, workdate, zhlx, pri_account, fcyy, huijiaowangdian) "
                      "values (?, ?, ?, ?, ?, ?)"_s,
                      {operId, dates.value(i), types.value(i), accounts.value(i), CodeOf(reasons.value(i)),
                       depositBranch});
            // The first person's row of this type takes the business's id (written last); every other its own.
            if (i > 0)
                LogOperationOn(conn, opertype, memoOf(i), now);
            // This second log entry is written for the first person too. Three persons give three
            // entries of code 46 here and two of opertype from the branch above.
            LogOperationOn(conn, u"46"_s, memoOf(i), now);
            OpenSql(state, u"select hj_state from tb02_private where pri_account = ? limit 1"_s, {accounts.value(i)});
            const QString hj = state.isEmpty() ? QString() : state.value(0, 0).toString().trimmed();
            // One of these states stores flag 0. Any other state, or an account without a row,
            // stores flag 1.
            const bool sealed = QStringList{u"021"_s, u"9906"_s, u"9907"_s, u"9908"_s, u"990d"_s}.contains(hj);
            // The month's register, the month's disk and the check at the top of this method find
            // these rows by ywlx and zy 34, so both values must stay in step with those queries.
            conn.exec(u"insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, yjce, ywlx, zy, "
                      "flag, isZL) values (?, ?, ?, ?, ?, ?, ?, ?, '34', ?, '0')"_s,
                      {operId, dates.value(i), types.value(i), accounts.value(i), names.value(i), ids.value(i),
                       moneys.value(i).toDouble(), ywlx, sealed ? u"0"_s : u"1"_s});
        }
    };
    return SavePreparedBusiness(rows, opertype, memoOf(0), u"保存成功！"_s);
}

// The message is shown only when the count is not positive, since || skips nobody() otherwise.
bool SealingFundPresent(bool basic) { return (basic ? FC.JbCount : FC.BcCount) > 0 || nobody(basic); }

void ReadySealingList(bool basic)
{
    // The persons of the fund in list order; their dates, reasons and remarks are all the same.
    fillRegister(FC, basic);
    // One of FC and FC3 gets a print type and the other is cleared, which marks the source of the
    // register; ReadyMonthSealingList does the reverse.
    FC.PrintType = basic ? u"0"_s : u"1"_s;
    FC3.PrintType.clear();
}

bool ReadyMonthSealingList(bool basic, const QString& remark, const QString& reasonItem, const QDate& date)
{
    // Cleared before the query, so a month without rows leaves no earlier register behind in FC3.
    FC3 = TFC{};
    const QString zhlx = basic ? u"10"_s : u"20"_s;
    zkw::db::Query q(&DM->Conn);
    // The left join keeps persons who have no basic record, with an empty sex. There is no test on
    // isZL, so direct sealings of the period are listed as well.
    const int n = OpenSql(q,
                          u"select a.name, a.pri_account, a.id_card_num, a.yjce, b.sex from RPT_BG a "
                          "left join tb01_private_basic b on b.id_card_num = a.id_card_num "
                          "where a.zhlx = ? and a.workdate >= ? and a.ywlx = ? and a.zy = '34' order by a.rowid"_s,
                          {zhlx, BasicLastPayDate(), sealingYwlx()});
    if (n == 0)
        return nobody(basic);
    const QString unit = basic ? SysInfo.Account : SuppAccountOf(SysInfo.Account);
    QStringList units, names, accounts, ids, types, moneys, births, sexes;
    for (int r = 0; r < n; ++r) {
        const QString id = q.value(r, 2).toString().trimmed();
        units << unit;
        names << q.value(r, 0).toString().trimmed();
        accounts << q.value(r, 1).toString().trimmed();
        ids << id;
        types << zhlx;
        moneys << q.value(r, 3).toString();
        // Drops the first two characters: a birth date of 19800512 becomes 800512.
        births << IdBirthDate(id).mid(2, 6);
        sexes << SexCodeOfDigit(q.value(r, 4).toString().trimmed());
    }
    // The list holds a single fund, so the total and that fund's count are equal, and the fund's
    // own lists further down are plain copies of the general ones.
    FC3.RecCount = n;
    (basic ? FC3.JbCount : FC3.BcCount) = n;
    FC3.CAccount = units.join(kSep);
    FC3.sEmpNames = names.join(kSep);
    FC3.sEmpAccos = accounts.join(kSep);
    FC3.sIDNos = ids.join(kSep);
    FC3.ZkwTypes = types.join(kSep);
    FC3.Moneys = moneys.join(kSep);
    FC3.sBirthdays = births.join(kSep);
    FC3.sSexs = sexes.join(kSep);
    (basic ? FC3.sEmpNamesJb : FC3.sEmpNamesBc) = FC3.sEmpNames;
    (basic ? FC3.sEmpAccosJb : FC3.sEmpAccosBc) = FC3.sEmpAccos;
    (basic ? FC3.sIDNosJb : FC3.sIDNosBc) = FC3.sIDNos;
    (basic ? FC3.MoneysJb : FC3.MoneysBc) = FC3.Moneys;
    (basic ? FC3.sBirthdaysJb : FC3.sBirthdaysBc) = FC3.sBirthdays;
    (basic ? FC3.sSexsJb : FC3.sSexsBc) = FC3.sSexs;
    FC3.sNotes = repeated(remark.trimmed(), n);
    FC3.sReasons = repeated(reasonItem, n);
    FC3.sFCNY = repeated(date.toString(u"yyyyMMdd"_s), n);
    // Has to follow the three repeated lists, because the row grid is built from them.
    fillRegister(FC3, basic);
    FC3.PrintType = basic ? u"0"_s : u"1"_s;
    FC.PrintType.clear();
    return true;
}

bool CheckSealingDiskContact(const QString& contact, const QString& phone)
{
    const QString who = contact.trimmed();
    if (who.size() < 4 || std::any_of(who.begin(), who.end(), [](QChar c) { return c.isDigit(); })) {
        ShowInfo(u"联系人信息不符合规范，请修改！"_s);
        return false;
    }
    const QString tel = phone.trimmed();
    // Digits, * and - are accepted, so 138****0000 passes while a plus sign or an inner space is
    // refused. An empty phone has no character to fail on and passes.
    if (std::any_of(tel.begin(), tel.end(),
                    [](QChar c) { return !(c >= u'0' && c <= u'9') && c != u'*' && c != u'-'; })) {
        ShowInfo(u"联系电话信息不符合规范，请及时通过修改信息更正！"_s);
        return false;
    }
    return true;
}

QString SealingDiskFileName(bool basic)
{
    return u"封存盘片"_s + (basic ? u"（基本）"_s : u"（补充）"_s) + u".xls"_s;
}

std::optional<QList<SealingDiskPerson>> SealingDiskPersons(bool basic, bool month)
{
    QList<SealingDiskPerson> out;
    if (!month) {
        const int count = basic ? FC.JbCount : FC.BcCount;
        const QStringList accounts = items(basic ? FC.sEmpAccosJb : FC.sEmpAccosBc);
        const QStringList ids = items(basic ? FC.sIDNosJb : FC.sIDNosBc);
        // Accounts and ids come from the fund's own lists but reasons from the list of the whole
        // batch. The index still fits, as CheckSealing gave everyone the same reason.
        const QStringList reasons = items(FC.sReasons);
        for (int i = 0; i < count; ++i)
            out.append({accounts.value(i), ids.value(i), CodeOf(reasons.value(i))});
        return out;
    }
    zkw::db::Query q(&DM->Conn);
    // The inner join drops changes that have no RPT_FC row with the same operid and account, and
    // the date test is on that row. Its fcyy is already a bare code, so no CodeOf is needed as in
    // the branch above.
    const int n = OpenSql(q,
                          u"select a.pri_account, a.id_card_num, b.fcyy from RPT_BG a "
                          "join RPT_FC b on b.operid = a.operid and b.pri_account = a.pri_account "
                          "where a.zhlx = ? and b.workdate >= ? and a.ywlx = ? and a.zy = '34' order by a.rowid"_s,
                          {basic ? u"10"_s : u"20"_s, BasicLastPayDate(), sealingYwlx()});
    if (n == 0) {
        nobody(basic);
        return std::nullopt;
    }
    for (int r = 0; r < n; ++r)
        out.append({q.value(r, 0).toString().trimmed(), q.value(r, 1).toString().trimmed(),
                    q.value(r, 2).toString().trimmed()});
    return out;
}

bool ExportSealingDisk(bool basic, bool month, const QString& contact, const QString& phone,
                       const QString& fileName)
{
    const QString path = zkw::office::templatePath(SysInfo.AppPath, zkw::office::kSealingDiskTemplate);
    // Our sheet template stands where the office program stood: missing or unreadable, nothing can be
    // written, and no program the user might install would help.
    std::optional<zkw::workbook::Sheet> sheet;
    if (QFileInfo::exists(path))
        sheet = zkw::office::loadSheetTemplate(path);
    if (!sheet) {
        ShowError(u"导出模版打开失败！"_s);
        return false;
    }
    const std::optional<QList<SealingDiskPerson>> persons = SealingDiskPersons(basic, month);
    // SealingDiskPersons has already shown the message. An empty list is not a refusal and goes on
    // to write a disk with a count of 0.
    if (!persons)
        return false;
    // Rows and columns count from 0 here, so these three cells are B1, D1 and F1.
    sheet->setText(0, 1, contact.trimmed());
    sheet->setText(0, 3, phone.trimmed());
    sheet->setNumber(0, 5, double(persons->size()));
    for (int n = 1; n <= persons->size(); ++n) {
        const SealingDiskPerson& p = (*persons)[n - 1];
        // The first person has n = 1 and index 28, which is row 29 as the sheet shows it.
        const int row = 27 + n; // sheet row 28 + n
        sheet->setNumber(row, 0, n);
        sheet->setText(row, 1, p.account);
        sheet->setText(row, 2, u"A"_s);
        sheet->setText(row, 3, p.id.size() == 15 ? Id15To18(p.id) : p.id);
        // A reason code of 11 is written as 011.
        sheet->setText(row, 4, u"0"_s + p.reasonCode);
    }
    if (!zkw::workbook::writeWorkbook(*sheet, fileName)) {
        ShowError(u"导出文件未保存！"_s);
        return false;
    }
    ShowInfo(u"导出盘片成功！"_s);
    return true;
}
