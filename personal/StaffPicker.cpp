/*
 * Decides what a staff selection window shows for the business it serves, searches the staff, and
 * hands the chosen people to that business. The texts and state conditions from PickerShowOf feed
 * PickerSql; the grid rows the user selects become PickerPerson values, which either go straight
 * into a hand-over or are first collected in a lower list of text rows. The hand-overs write
 * shared records (BJ, QF_INFO, TQ, FC and FC2) that the business forms read afterwards, so each
 * must run before its form opens. The database lookups share DM->aqTemp, so a result has to be
 * copied out before the next query is opened.
 */
#include "StaffPicker.h"

#include "AccountData.h"
#include "Amounts.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DateRules.h"
#include "GridExport.h"
#include "IdCard.h"
#include "Messages.h"
#include "PickerImport.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "Workbook.h"

#include <QDate>

using namespace picker;

StaffPickerList* fTJCX = nullptr;

namespace {

const QString kUnsealStates[] = {QStringLiteral("9906"), QStringLiteral("9907"), QStringLiteral("9908"), QStringLiteral("990d")};
const QString kNormal = QStringLiteral("010");

// A value that cannot be read as an amount is shown as its own trimmed text instead of becoming
// zero.
QString moneyText(const QVariant& value)
{
    qint64 fen = 0;
    return zkw::db::toFen(value, fen) ? FenShortText(fen) : value.toString().trimmed();
}

// Type "10" belongs to the unit's own account; every other type gets the supplementary account
// derived from it.
QString unitAccountOf(const QString& zhlx)
{
    return zhlx == QLatin1String("10") ? SysInfo.Account : SuppAccountOf(SysInfo.Account);
}

// The birth date of an ID as a date; invalid when the number does not hold one.
QDate birthDateOf(const QString& id)
{
    const QString birth = IdBirthDate(id.trimmed());
    // The length test refuses a missing or partial date, and QDate refuses an impossible one:
    // "19900231" has eight digits but still comes back invalid.
    return birth.size() == 8 ? QDate::fromString(birth, QStringLiteral("yyyyMMdd")) : QDate();
}

} // namespace

PickerLayout PickerLayoutOf(const QString& business, bool multi, bool isZL)
{
    // The multi-person flag is tested first, so a direct-connect sealing with multi set gets the
    // plain list and reaches the Sealing layout only without it.
    if (multi)
        return PickerLayout::List;
    if (business == kSealing && isZL)
        return PickerLayout::Sealing;
    if (business == kSupplementary)
        return PickerLayout::Supplementary;
    return PickerLayout::None;
}

QStringList PickerListHeaders(PickerLayout layout)
{
    switch (layout) {
    case PickerLayout::List:
        return {QString(), QStringLiteral("账户类型"), QStringLiteral("单位账号"), QStringLiteral("公积金账号"), QStringLiteral("姓名"),
                QStringLiteral("身份证号"), QStringLiteral("出生年月"), QStringLiteral("性别"), QStringLiteral("月缴存额")};
    case PickerLayout::Sealing:
        return {QString(), QStringLiteral("账户类型"), QStringLiteral("职工账号"), QStringLiteral("姓名"), QStringLiteral("证件号码"),
                QStringLiteral("个人手机号码"), QStringLiteral("封存原因"), QStringLiteral("末次汇缴年月"), QStringLiteral("封存年月"),
                QStringLiteral("录用日期"), QStringLiteral("退工日期"), QStringLiteral("月缴存额"), QStringLiteral("封存金额"),
                QStringLiteral("性别")};
    case PickerLayout::Supplementary: {
        QStringList h{QString(), QStringLiteral("账户类型"), QStringLiteral("职工账号"), QStringLiteral("姓名"), QStringLiteral("身份证号"),
                      QStringLiteral("补缴原因")};
        // Two periods of five columns each: "起始时间1" to "补缴金额小计1", then the same with 2. With the
        // six cells before and the total after, that makes 17, matching cell for cell the row
        // built by SupplementaryRowOfBJ. Change both together.
        for (const char* n : {"1", "2"})
            for (const char* t : {"起始时间", "结束时间", "缴存比例", "月补缴金额", "补缴金额小计"})
                h << QString::fromUtf8(t) + QLatin1String(n);
        h << QStringLiteral("补缴金额合计");
        return h;
    }
    case PickerLayout::None:
        break;
    }
    return {};
}

PickerShow PickerShowOf(const QString& business, bool multi, bool isZL, bool isPLZL)
{
    PickerShow s;
    // The supplementary list is the one business whose caption carries no mode suffix. This must
    // be set before listImports, which searches the finished caption for the pre-processing words.
    s.windowCaption = business == kSupplementary ? business
                                                 : business + (isZL ? QStringLiteral("（直联业务）") : QStringLiteral("（预处理业务）"));
    s.wideProcess = business.contains(QStringLiteral("停薪停缴"));
    // The business text of the salary stop also holds a remark in brackets; the button shows the
    // short form.
    s.processCaption = s.wideProcess ? QStringLiteral("停薪停缴") : business;
    s.idTitle = QStringLiteral("身份证号");
    s.keepSelection = s.selectAllHidden = business == kWithdraw || business == kSupplementary || business == kSalaryStop;
    // For the two pending stops the import buttons appear in pre-processing, or in direct-connect
    // when isPLZL is set. With isZL true and isPLZL false the caption lacks the searched words and
    // the buttons stay hidden.
    const bool listImports = s.windowCaption.contains(QStringLiteral("预处理业务")) || isPLZL;
    if (business == kUnseal) {
        s.statesIn = {std::begin(kUnsealStates), std::end(kUnsealStates)};
        s.idTitle = QStringLiteral("证件号码");
        s.selectAllHidden = true;
        s.redNotice = true;
    } else if (business == kTransferOut) {
        s.statesNotIn = {QStringLiteral("053")};
        s.importButtons = true;
    } else if (business == kPendingTransfer || business == kPendingClose) {
        s.statesIn = {kNormal};
        s.importButtons = listImports;
    } else if (business == kSealing) {
        s.idTitle = QStringLiteral("证件号码");
        // Direct-connect sealing accepts normal accounts only, while the pre-processing one takes
        // every state but the two named below.
        if (isZL) {
            s.statesIn = {kNormal};
            s.importButtons = true;
        } else {
            s.statesNotIn = {QStringLiteral("053"), QStringLiteral("9908")};
        }
    } else if (business == kSalaryStop) {
        s.statesIn = {kNormal};
    } else if (business == kSupplementary) {
        s.importButtons = true;
    }
    // A salary stop searches normal accounts only, so its drop-down offers just the entry with
    // code "0" and no "全部". The other businesses get "全部" and every entry that has a code.
    if (business == kSalaryStop) {
        for (const QString& item : CodeList201)
            if (CodeOf(item) == QLatin1String("0"))
                s.stateItems << item;
    } else {
        s.stateItems << QStringLiteral("全部");
        for (const QString& item : CodeList201)
            if (!CodeOf(item).isEmpty())
                s.stateItems << item;
    }
    const QString click = QStringLiteral("通过鼠标\"单击\"选择行");
    s.hint = multi ? QStringLiteral("提示: \r\n") + click + QStringLiteral(",\r\n通过鼠标\"再次单击\"选择行可消对该行的选择.")
                   : QStringLiteral("提示: \r\n") + click + u'.';
    return s;
}

QString PickerSql(const UnsealFilter& filter, const QList<DeptLink>& depts, const QStringList& statesIn,
                  const QStringList& statesNotIn, zkw::db::Params& params)
{
    // The grid orders a "_cn" column by the field without the suffix; the birth month's text stands in.
    QString sql = QStringLiteral(
        "select zhlx, pri_account, deptid, empid, name, alias, id_card_num, hj_state, salary, month_pay, birth_month_cn, "
        "sex, last_pay_month, last_pay_month_cn, surplus_def, surplus_liv, birth_month_cn as birth_month "
        "from v_zhxx_new where 1 = 1");
    // Parameters are positional: the filter adds its own first, then the "in" states, then the
    // "not in" states. The SQL pieces must be appended in that same order.
    sql += StaffFilterConditions(filter, depts, params);
    const auto states = [&](const QStringList& list, const char* op) {
        // An empty list means no restriction; without this return it would produce an empty "in
        // ()" condition.
        if (list.isEmpty())
            return;
        sql += QStringLiteral(" and hj_state ") + QLatin1String(op) + QStringLiteral(" (") + InPlaceholders(int(list.size())) + u')';
        for (const QString& s : list)
            params.positional.append(s);
    };
    states(statesIn, "in");
    states(statesNotIn, "not in");
    return sql;
}

PickerPerson PickerPersonAt(const zkw::db::Query& q, int row)
{
    const auto text = [&](const char* field) { return q.value(row, QLatin1String(field)).toString().trimmed(); };
    // The values fill PickerPerson by position, so this order must follow the member order of the
    // struct.
    return {text("zhlx"),           text("pri_account"),    text("name"),
            text("id_card_num"),    text("birth_month_cn"), text("sex"),
            moneyText(q.value(row, QStringLiteral("month_pay"))), text("last_pay_month"),
            moneyText(q.value(row, QStringLiteral("salary")))};
}

QList<PickerPerson> SelectedPersons(const zkw::db::Query& q)
{
    QList<PickerPerson> out;
    // A query that is not open counts as nothing selected.
    if (!q.active())
        return out;
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.isRowSelected(r))
            out.append(PickerPersonAt(q, r));
    return out;
}

QStringList AddToPickerList(const QList<PickerPerson>& chosen, PickerRows& list, bool retirementRule, const QString& today)
{
    QStringList leftOut;
    // Passing a date makes the age rule repeatable; left empty, the current day is used.
    const QString now = today.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) : today;
    for (const PickerPerson& p : chosen) {
        bool listed = false;
        // The comparison runs against the growing list, so an account that occurs twice in chosen
        // is also added just once.
        for (const QStringList& r : list)
            listed = listed || r.value(kPkAccount).trimmed() == p.account;
        // Skipped before the age rule, so somebody already listed is not reported as left out.
        if (listed)
            continue;
        // An ID without a readable birth date cannot show the person has reached the age: left out too.
        if (retirementRule && (!birthDateOf(p.id).isValid() || IsBelowRetireAge(p.id, now))) {
            leftOut << p.name;
            continue;
        }
        // The cells follow PickerListCol, and later steps read them by those positions. The number
        // is the size before the append plus one: the fourth person gets "4". Type and sex are
        // stored as display text and have to be turned back into codes by the hand-overs.
        list.append({QString::number(list.size() + 1), p.zhlx == QLatin1String("10") ? kBasicName : kSuppName,
                     unitAccountOf(p.zhlx), p.account, p.name, p.id, p.birthMonth, SexNameOfDigit(p.sex), p.monthPay});
    }
    return leftOut;
}

QString NotRetiredQuestion()
{
    return QStringLiteral("目前仅对符合法定退休年龄的职工（男60足岁、女50足岁）开放\"待销户停缴\"直联模式。\n\n"
                          "是否导出本次所选职工中不符合条件的人员名单？");
}

zkw::workbook::Sheet NotRetiredSheet(const QString& names)
{
    zkw::workbook::Sheet sheet;
    sheet.setText(0, 0, QStringLiteral("姓名"));
    sheet.setText(0, 1, QStringLiteral("原因"));
    QStringList list = names.split(u',');
    // The names end with a comma, so "A,B," splits into "A", "B" and an empty part, which is
    // dropped. An empty text leaves the header row alone.
    if (!list.isEmpty() && list.last().isEmpty())
        list.removeLast();
    for (int i = 0; i < list.size(); ++i) {
        // Row 0 holds the headers, so name i goes to row i + 1.
        sheet.setText(i + 1, 0, list[i]);
        sheet.setText(i + 1, 1, QStringLiteral("未到退休年龄"));
    }
    sheet.setColumnWidth(1, 4000);
    return sheet;
}

bool ExportNotRetired(const QString& names)
{
    const QString file = ChooseExportFile(true, true, QStringLiteral("Excel文件 (*.xls);;Excel文件 (*.xlsx)"));
    // No file chosen ends the export without a message; a failed write does show one.
    if (file.isEmpty())
        return false;
    QString error;
    if (!zkw::workbook::writeWorkbook(NotRetiredSheet(names), file, &error)) {
        ShowError(QStringLiteral("导出失败！") + error);
        return false;
    }
    ShowInfo(QStringLiteral("导出成功！"));
    return true;
}

void FillBJOf(const PickerPerson& p)
{
    // The full reset keeps the periods, ratios and sums of the previous person out of the new
    // entry.
    BJ = TBJ{};
    BJ.Name = p.name;
    BJ.Account = p.account;
    BJ.Currency = p.monthPay;
    BJ.ZHLX = p.zhlx;
}

QStringList SupplementaryRowOfBJ(const QString& id)
{
    // The ID is passed in because FillBJOf does not put it into BJ. The first cell stays blank, as
    // in the header row, and any type other than "10" is shown as supplementary.
    return {QString(), BJ.ZHLX == QLatin1String("10") ? QStringLiteral("基本") : QStringLiteral("补充"),
            BJ.Account, BJ.Name, id, BJ.Course, BJ.BJbgdate1, BJ.BJeddate1, BJ.BJBL1, BJ.YBJE1, BJ.BJXJ1,
            BJ.BJbgdate2, BJ.BJeddate2, BJ.BJBL2, BJ.YBJE2, BJ.BJXJ2, BJ.BJhj};
}

bool CheckPickerProcess(const QString& business, bool multi, bool gridHasRows, bool listHasPeople)
{
    // A single-person business acts on the grid's row, a multi-person one on the lower list; the
    // other flag is ignored in each case.
    if (!multi) {
        if (!gridHasRows)
            ShowError(QStringLiteral("请选择要处理的信息！"));
        return gridHasRows;
    }
    if (!listHasPeople)
        ShowError(QStringLiteral("请先把需要") + business + QStringLiteral("的人员存放到下面的列表中！"));
    return listHasPeople;
}

// The last paid month is looked up for the account type of this sealing, so basic and
// supplementary accounts are each measured against their own month.
bool CheckZLFC(const TFC_One& one, QString& error) { return CheckSealingDates(one, LastPayMonthOf(one.sZHLX), error); }

bool PrepareUnsealing(const PickerPerson& p)
{
    zkw::db::Query& q = DM->aqTemp;
    // The unit's "first" account row: the lowest account type.
    if (OpenSql(q, QStringLiteral("select last_pay_month from tb07_unit order by zhlx limit 1")) == 0) {
        ShowError(QStringLiteral("获取单位末次汇缴月份失败"));
        return false;
    }
    // Copied into a string now because the queries below reuse q.
    const QString unitMonth = q.value(0, QStringLiteral("last_pay_month")).toString().trimmed();
    // A text comparison is enough, since six-digit year-month values sort by time: "202406" is
    // later than "202405" and is refused, while an equal month passes.
    if (p.lastPayMonth > unitMonth) {
        ShowError(QStringLiteral("职工末次汇缴月份（") + p.lastPayMonth + QStringLiteral("）超过单位末次汇缴月份（") + unitMonth +
                  QStringLiteral("），为不影响正常汇缴，暂不允许启封！\n\r请单位完成") + unitMonth +
                  QStringLiteral("月份汇缴后再办理该职工的启封！"));
        return false;
    }
    // The record is reset only after the month check, so a refusal above leaves QF_INFO as it was.
    // The refusals below leave it already filled with this person.
    QF_INFO = TQF_INFO{};
    QF_INFO.Account = p.account;
    QF_INFO.Name = p.name;
    QF_INFO.yjce = p.monthPay;
    QF_INFO.id = p.id;
    QF_INFO.ZHLX = p.zhlx;
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    // A duplicate is a row of ywlx '3' for the same ID and account type in the current month. The
    // ifnull makes a row without an isZL value count as prepared too; rows marked '1' do not
    // block.
    if (OpenSql(q,
                QStringLiteral("select 1 from RPT_BG where id_card_num = ? and zhlx = ? and ywlx = '3' and "
                               "substr(cast(workdate as text), 1, 6) = ? and ifnull(isZL, '') <> '1' limit 1"),
                {p.id, p.zhlx, month}) > 0) {
        ShowError(QStringLiteral("操作失败！在预处理业务管理中有重复记录，请先删除!"));
        return false;
    }
    // A supplementary account takes its salary from the person's basic account, which must be in
    // state '010'; otherwise the unsealing is refused. For a basic account salary keeps the value
    // the reset gave it.
    if (p.zhlx == QLatin1String("20")) {
        if (OpenSql(q, QStringLiteral("select salary from v_zhxx_new where pri_account = ? and zhlx = '10' and hj_state = '010'"),
                    {BasicAccountOf(p.account)}) == 0) {
            ShowError(QStringLiteral("未查询到该公积金账户信息，请重新下载职工账户信息后，确认该职工基本公积金账户已在单位内且状态正常！"));
            return false;
        }
        QF_INFO.salary = moneyText(q.value(0, QStringLiteral("salary")));
    }
    QF_INFO.isPLQF = false;
    return true;
}

void PrepareWithdrawal(const PickerPerson& p)
{
    TQ.Name = p.name;
    TQ.Account = p.account;
    TQ.CardId = p.id;
    // Exactly type "10" sets this flag. The fields of TQ not assigned here keep their values.
    TQ.isZkw = p.zhlx == QLatin1String("10");
}

QList<TZHY> TransferListOf(const PickerRows& list)
{
    QList<TZHY> out;
    for (const QStringList& r : list) {
        TZHY z;
        z.Name = r.value(kPkName).trimmed();
        z.Account = r.value(kPkAccount).trimmed();
        z.CardId = r.value(kPkId).trimmed();
        z.monthPay = r.value(kPkDeposit).trimmed();
        // The list holds the type as display text, while the transfer code compares and stores the
        // code.
        z.ZHLX = ZhlxOfName(r.value(kPkType).trimmed());
        out.append(z);
    }
    return out;
}

bool CheckDeferredTransfer(int people)
{
    if (!SysInfo.isYQHJSQ)
        return true;
    // Several people are refused outright; a single one passes, but with a notice to settle
    // arrears first.
    if (people > 1) {
        ShowError(QStringLiteral("目前，该业务一次只能办理一人，暂不支持批量办理。"));
        return false;
    }
    ShowInfo(QStringLiteral("贵单位已办理住房公积金缓缴，请确认该职工公积金缴存情况。如存在欠缴少缴等情况的，请先为该职工办理补缴，"
                            "待补缴金额到账后，再为其办理个人账户转出。"));
    return true;
}

void ResetFC(TFC& fc)
{
    // Copying the two contact fields into a fresh record and assigning it back also clears fields
    // that are later added to TFC.
    TFC fresh;
    fresh.manager = fc.manager;
    fresh.Telephone = fc.Telephone;
    fc = fresh;
}

void PrepareSalaryStop(const PickerPerson& p)
{
    // Both records are emptied first because either may stay unused: a supplementary person fills
    // FC2 alone, and a basic person without a supplementary account fills FC alone.
    ResetFC(FC);
    ResetFC(FC2);
    zkw::db::Query& q = DM->aqTemp;
    // The view carries no unit account: the account table holds it.
    OpenSql(q, QStringLiteral("select unit_code from tb02_private where pri_account = ?"), {p.account});
    // An account that is not found gives an empty unit code, and the preparation goes on.
    const QString unit = q.isEmpty() ? QString() : q.value(0, QStringLiteral("unit_code")).toString().trimmed();
    const auto fill = [](TFC& fc, const QString& name, const QString& account, const QString& id, const QString& unitCode,
                         const QString& zhlx, const QString& money) {
        fc.sEmpNames = name;
        fc.sEmpAccos = account;
        fc.sIDNos = id;
        fc.CAccount = unitCode;
        fc.ZkwTypes = zhlx;
        fc.Moneys = money;
    };
    if (p.zhlx != QLatin1String("10")) {
        fill(FC2, p.name, p.account, p.id, unit, p.zhlx, p.monthPay);
        return;
    }
    fill(FC, p.name, p.account, p.id, unit, p.zhlx, p.monthPay);
    // The person's normal supplementary account is found by ID, since the two accounts have
    // different numbers. The join over pri_account1 leads to the row holding the ID, and upper()
    // lets a final "x" match "X".
    if (OpenSql(q,
                QStringLiteral("select a.name, a.pri_account, b.id_card_num, a.unit_code, a.zhlx, a.month_pay from tb02_private a "
                               "join tb01_private_basic b on b.pri_account = a.pri_account1 "
                               "where a.hj_state = '010' and a.zhlx = '20' and upper(b.id_card_num) = upper(?) limit 1"),
                {p.id}) > 0)
        fill(FC2, q.value(0, 0).toString().trimmed(), q.value(0, 1).toString().trimmed(), q.value(0, 2).toString().trimmed(),
             q.value(0, 3).toString().trimmed(), q.value(0, 4).toString().trimmed(), moneyText(q.value(0, 5)));
}

bool PrepareSealing(const PickerRows& list)
{
    // This runs before the question, so cancelling leaves FC emptied apart from the contact.
    ResetFC(FC);
    if (AskOkCancel(QStringLiteral("将下方列表中的人员全部封存，确定吗？")) != IDOK)
        return false;
    FC.RecCount = int(list.size());
    QStringList caccount, names, accounts, ids, moneys, births, sexes, types;
    QStringList jb[6], bc[6];
    for (const QStringList& r : list) {
        // Drops the century: "19900307" becomes "900307". A text too short to hold a birth date
        // gives a shorter or empty entry, which still keeps its place in the list.
        const QString birth = IdBirthDate(r.value(kPkId).trimmed()).mid(2, 6);
        const QString sex = r.value(kPkSex).trimmed() == QStringLiteral("男") ? QStringLiteral("1") : QStringLiteral("0");
        // This order (name, account, deposit, ID, birth, sex) is shared by jb, bc and the two
        // pointer tables below; a change in one place needs the same change in the others.
        const QString values[6] = {r.value(kPkName).trimmed(), r.value(kPkAccount).trimmed(), r.value(kPkDeposit).trimmed(),
                                   r.value(kPkId).trimmed(), birth, sex};
        caccount << r.value(kPkUnit).trimmed();
        names << values[0];
        accounts << values[1];
        moneys << values[2];
        ids << values[3];
        births << values[4];
        sexes << values[5];
        const bool basic = r.value(kPkType).trimmed() == kBasicName;
        types << (basic ? QStringLiteral("10") : QStringLiteral("20"));
        // Each person goes into the overall lists and also into the lists of one fund, so JbCount
        // and BcCount together add up to RecCount.
        for (int i = 0; i < 6; ++i)
            (basic ? jb : bc)[i] << values[i];
        ++(basic ? FC.JbCount : FC.BcCount);
    }
    // Joined with ";" between the entries (no final one).
    const QString sep = QStringLiteral(";");
    // Entry n of every joined text belongs to the same person, so no list may skip an empty value.
    FC.CAccount = caccount.join(sep);
    FC.sEmpNames = names.join(sep);
    FC.sEmpAccos = accounts.join(sep);
    FC.sIDNos = ids.join(sep);
    FC.Moneys = moneys.join(sep);
    FC.sBirthdays = births.join(sep);
    FC.sSexs = sexes.join(sep);
    FC.ZkwTypes = types.join(sep);
    QString* jbFields[6] = {&FC.sEmpNamesJb, &FC.sEmpAccosJb, &FC.MoneysJb, &FC.sIDNosJb, &FC.sBirthdaysJb, &FC.sSexsJb};
    QString* bcFields[6] = {&FC.sEmpNamesBc, &FC.sEmpAccosBc, &FC.MoneysBc, &FC.sIDNosBc, &FC.sBirthdaysBc, &FC.sSexsBc};
    for (int i = 0; i < 6; ++i) {
        *jbFields[i] = jb[i].join(sep);
        *bcFields[i] = bc[i].join(sep);
    }
    return true;
}

PickerHooksT& PickerHooks()
{
    // Created at the first call and shared from then on, so hooks set through the returned
    // reference are seen by all later callers.
    static PickerHooksT hooks;
    return hooks;
}
