/*
 * Builds, checks and submits the list of sealed accounts to be unsealed. Rows come from a chosen
 * candidate by way of the global QF_INFO and its dialog, or from a workbook matched against the
 * open candidate query; both give string lists in kUn column order. FetchUnsealSalaries can fill
 * in supplementary salaries, and CheckUnsealList refuses the list while a salary is blank.
 * SubmitBatchUnsealing runs the checks, the download guard and the confirmation in that order,
 * then prepares one upload per account type. Amounts stay text in the list and become fen when an
 * upload is built.
 */
#include "BatchUnsealing.h"

#include "GridExport.h"
#include "AccountData.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "DataModule.h"
#include "DateRules.h"
#include "IdCard.h"
#include "ImportRunner.h"
#include "Interaction.h"
#include "Messages.h"
#include "OpeningRules.h"
#include "OpeningSubmit.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "TextUtils.h"
#include "Unsealing.h"
#include "Workbook.h"
#include "YJCECal.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <stdexcept>

using zkw::workbook::Sheet;

namespace {

// The grid orders a shown "_cn" column by the field without the suffix; the view has no such field for
// the birth month and the opening date, so their shown texts (which sort alike) stand in under that name.
const QString kCandidateColumns = QStringLiteral(
    "select zhlx, pri_account, deptid, empid, name, alias, id_card_num, hj_state, salary, month_pay, surplus_def, "
    "surplus_liv, birth_month_cn, sex, ljje, last_pay_month_cn, total_late_pay, total_draw, open_date_cn, "
    "last_pay_month, birth_month_cn as birth_month, open_date_cn as open_date from v_zhxx_new "
    "where hj_state in ('9906', '9907', '9908', '990d')");

// Only the list's side is trimmed here, so the caller must pass an account that is already
// trimmed, as CandidateAt delivers it.
bool listHolds(const UnsealRows& list, const QString& account)
{
    for (const QStringList& r : list)
        if (r.value(kUnAccount).trimmed() == account)
            return true;
    return false;
}

QString moneyText(const QVariant& value)
{
    qint64 fen = 0;
    // A value that cannot be converted is shown as its own trimmed text and not as zero.
    return zkw::db::toFen(value, fen) ? FenShortText(fen) : value.toString().trimmed();
}

// The order fixes the layout of both exports: each row given to saveWorkbook must hold its seven
// cells in this sequence.
const char* const kSheetHeaders[] = {"账户类型", "公积金账号", "姓名", "身份证号", "工资基数", "缴存比例", "填表日期"};

// The save dialog, the overwrite question and the workbook of the import's layout with the given rows.
void saveWorkbook(const QList<QStringList>& rows)
{
    Sheet sheet;
    for (int c = 0; c < 7; ++c)
        sheet.setText(0, c, QString::fromUtf8(kSheetHeaders[c]));
    // value(c) gives an empty text past the end of a short row, and empty texts leave their cell
    // unset.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 7; ++c)
            if (!rows[r].value(c).isEmpty())
                sheet.setText(r + 1, c, rows[r].value(c));
    SaveSheetAs(sheet, QStringLiteral("保存成功!"));
}

UnsealPerson personOf(const QStringList& r)
{
    const auto fen = [](const QString& text) {
        // FenOfText throws on text it cannot read, which counts as 0 here so that one cell does
        // not abort the whole upload. The salary has already been through CheckUnsealList when
        // SubmitBatchUnsealing gets this far.
        try {
            return FenOfText(text.trimmed());
        } catch (const std::invalid_argument&) {
            return qint64(0);
        }
    };
    // Filled by position, so the order must match the fields of UnsealPerson.
    return {ZhlxOfName(r.value(kUnType).trimmed()),
            r.value(kUnAccount).trimmed(), r.value(kUnName).trimmed(), r.value(kUnId).trimmed(),
            r.value(kUnRatio).trimmed(), fen(r.value(kUnSalary)), fen(r.value(kUnDeposit))};
}

} // namespace

QStringList UnsealListHeaders()
{
    return {QString(), QStringLiteral("账户类型"), QStringLiteral("个人账号"), QStringLiteral("姓名"), QStringLiteral("证件号码"),
            QStringLiteral("工资"), QStringLiteral("缴存比例"), QStringLiteral("月缴存额"), QStringLiteral("填表日期")};
}

QString UnsealCandidatesSql(const UnsealFilter& f, const QList<DeptLink>& depts, zkw::db::Params& params)
{
    // The fixed text already ends inside its where clause, so the filter's conditions extend that
    // clause and narrow the four sealed states further.
    return kCandidateColumns + StaffFilterConditions(f, depts, params);
}

UnsealCandidate CandidateAt(const zkw::db::Query& q, int row)
{
    const auto text = [&](const char* field) { return q.value(row, QLatin1String(field)).toString().trimmed(); };
    // Filled by position in the order of UnsealCandidate. The monthly deposit goes through
    // moneyText, so the dialog, the import and the exports share one form of it.
    return {text("zhlx"), text("pri_account"), text("name"), text("id_card_num"),
            moneyText(q.value(row, QStringLiteral("month_pay"))), text("last_pay_month")};
}

bool PrepareUnsealCandidate(const std::optional<UnsealCandidate>& current, const UnsealRows& list)
{
    // Cleared before any refusal, so nothing of the previous person survives, not even when no
    // candidate is selected.
    QF_INFO = TQF_INFO{};
    if (!current) {
        ShowInfo(QStringLiteral("请选择要处理的信息！"));
        return false;
    }
    QF_INFO.Account = current->account;
    QF_INFO.Name = current->name;
    QF_INFO.yjce = current->monthPay;
    QF_INFO.id = current->idNumber;
    QF_INFO.ZHLX = current->zhlx;
    QF_INFO.lastPayMonth = current->lastPayMonth;
    if (listHolds(list, QF_INFO.Account)) {
        ShowInfo(QStringLiteral("该公积金账号在列表中已存在!"));
        return false;
    }
    const QString unitMonth = LastPayMonthOf(QF_INFO.ZHLX);
    // The months are compared as text, which follows time as long as both are written year first
    // in equal width: "202405" against a unit month of "202404" is refused. An empty unit month
    // sorts below any other text, so a candidate with a month is then refused too.
    if (QF_INFO.lastPayMonth > unitMonth) {
        ShowError(QStringLiteral("职工末次汇缴月份（") + QF_INFO.lastPayMonth + QStringLiteral("）超过单位末次汇缴月份（") +
                  unitMonth + QStringLiteral("），不允许启封！"));
        return false;
    }
    // A supplementary account takes its salary from the person's basic account, which must
    // therefore be found in normal state. For a basic account the salary stays as the reset left
    // it.
    if (QF_INFO.ZHLX == QLatin1String("20")) {
        const std::optional<BasicAccountRow> basic = FindNormalBasicAccount(BasicAccountOf(QF_INFO.Account));
        if (!basic) {
            ShowError(QStringLiteral("未查询到该公积金账户信息，请重新下载职工账户信息后，确认该职工基本公积金账户已在单位内且状态正常！"));
            return false;
        }
        QF_INFO.salary = FenShortText(basic->salaryFen);
    }
    // Set last, so the batch mark is present only when every refusal has been passed.
    QF_INFO.isPLQF = true;
    return true;
}

QStringList UnsealRowOfDialog(const QString& zhlx)
{
    // Reads QF_INFO as the dialog left it, so it must run before the next PrepareUnsealCandidate
    // clears that record. The type comes from the argument, and the number cell stays empty.
    return {QString(), NameOfZhlx(zhlx), QF_INFO.Account, QF_INFO.Name, QF_INFO.id, QF_INFO.salary,
            QF_INFO.proportion, QF_INFO.yjce, QF_INFO.workdate};
}

bool ImportUnsealList(const zkw::db::Query& candidates, UnsealRows& list, const QString& file,
                      const std::function<void(int, int)>& progress)
{
    // Imported rows are matched against these candidates, so without any there is nothing a row
    // could match.
    if (!candidates.active() || candidates.recordCount() == 0) {
        ShowInfo(QStringLiteral("没有可以启封的职工！"));
        return false;
    }
    // Declared outside readRow so that one context serves the whole run: the unit's figures, the
    // candidate index and the accounts already listed carry over from row to row.
    std::optional<UnsealImport> context;
    ImportRunnerOptions o;
    o.picKind = QStringLiteral("批量启封");
    o.picName = QStringLiteral("image/plqf.png");
    o.columns = 1; // a row without an account type is skipped
    o.emptyRowEndsRun = false;
    o.doneMessage = QStringLiteral("导入成功！");
    o.listHasRows = [&list] { return !list.isEmpty(); };
    o.clearList = [&list] { list.clear(); };
    // Capturing by reference is enough because the options stay local to this call, together with
    // the context they use.
    o.readRow = [&](const Sheet& sheet, int row) {
        if (!context) // once the workbook is known to hold rows and the list is what it will be added to
            context.emplace(
                UnsealImportUnit{LastPayMonthOf,
                                 [](const QString& month) {
                                     // The calculator is a shared object that works for one month
                                     // at a time. Both callbacks set the month before asking,
                                     // because basic and supplementary accounts can have different
                                     // last months and their rows may alternate in the workbook.
                                     YJCECal.IniYJCECal(month);
                                     return YJCECal.sMinSalary();
                                 },
                                 [] { return UnitRatioOf(QStringLiteral("10")); }, AllowedSupplementaryRatios,
                                 [](const QString& month, int ratio, qint64 salary) {
                                     YJCECal.IniYJCECal(month);
                                     return YJCECal.CalculateYJCE(salary, ratio);
                                 }},
                UnsealImportCandidates{candidates.recordCount(),
                                       [&candidates](int r) {
                                           return candidates.value(r, QStringLiteral("pri_account")).toString().trimmed();
                                       },
                                       [&candidates](int r) { return CandidateAt(candidates, r); }},
                list);
        return context->readRow(sheet, row, list);
    };
    o.progress = progress;
    return file.isEmpty() ? RunImport(o) : RunImportFile(o, file);
}

void FetchUnsealSalaries(UnsealRows& rows)
{
    SalaryFetchLayout layout;
    layout.typeCol = kUnType;
    layout.supplementaryType = kSuppName;
    layout.accountCol = kUnAccount;
    layout.accountIsSupplementary = true;
    layout.salaryCol = kUnSalary;
    layout.ratioCol = kUnRatio;
    layout.depositCol = kUnDeposit;
    // No name or huji column is handed to the fetch; -1 cannot be a column index.
    layout.nameCol = layout.hujiCol = -1;
    layout.business = QStringLiteral("启封");
    FetchSupplementarySalaries(rows, layout);
}

void ExportUnsealList(const UnsealRows& rows)
{
    if (rows.isEmpty()) {
        ShowInfo(QStringLiteral("没有记录，不能导出!"));
        return;
    }
    QList<QStringList> out;
    for (const QStringList& r : rows) {
        const QString zhlx = ZhlxOfName(r.value(kUnType));
        // The cells follow kSheetHeaders. A supplementary row leaves the salary empty, since that
        // figure comes from the basic account through FetchUnsealSalaries; the deposit has no
        // column in this layout.
        out.append({BatchTypeText(zhlx), r.value(kUnAccount), r.value(kUnName), r.value(kUnId),
                    zhlx == QLatin1String("10") ? r.value(kUnSalary) : QString(), r.value(kUnRatio),
                    YmdToDate(r.value(kUnDate))});
    }
    saveWorkbook(out);
}

void ExportUnsealCandidates(const zkw::db::Query& q)
{
    if (!q.active() || q.recordCount() == 0) {
        ShowInfo(QStringLiteral("没有记录，不能导出!"));
        return;
    }
    // Taken once before the loop, so all rows carry the same date even if midnight passes
    // meanwhile.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QList<QStringList> out;
    for (int r = 0; r < q.recordCount(); ++r) {
        const UnsealCandidate c = CandidateAt(q, r);
        const bool basic = c.zhlx == QLatin1String("10");
        // Basic rows get their salary and the preset ratio "7", while supplementary rows leave
        // both cells empty.
        out.append({BatchTypeText(c.zhlx), c.account, c.name, c.idNumber,
                    basic ? moneyText(q.value(r, QStringLiteral("salary"))) : QString(),
                    basic ? QStringLiteral("7") : QString(), today});
    }
    saveWorkbook(out);
}

bool CheckUnsealList(const UnsealRows& rows)
{
    if (rows.isEmpty()) {
        ShowError(QStringLiteral("请先把需要启封的人员存放到下面的列表中！"));
        return false;
    }
    // Each row's checks in order: the first that holds refuses with "第" + r + its text.
    const struct {
        // The order of the rules matters: the zero check dereferences the parsed amount, which is
        // valid only because the rule before it has refused text that does not parse. An empty
        // salary stops at the second rule, "abc" at the third and "0" at the fourth. The lambdas
        // capture nothing, so they convert to plain function pointers.
        bool (*bad)(const QStringList& r);
        const char* text;
    } rules[] = {
        {[](const QStringList& r) { return r.value(kUnId).trimmed().isEmpty(); }, "行证件号码不能为空！"},
        {[](const QStringList& r) { return r.value(kUnSalary).trimmed().isEmpty(); }, "行请先获取工资！"},
        {[](const QStringList& r) { return !IsFloatText(r.value(kUnSalary).trimmed()) || !CurrencyOfTextOpt(r.value(kUnSalary).trimmed()); },
         "行工资基数错误！"},
        {[](const QStringList& r) { return *CurrencyOfTextOpt(r.value(kUnSalary).trimmed()) == 0; }, "行工资基数不能为0！"},
        {[](const QStringList& r) { return !IsIntegerText(r.value(kUnRatio).trimmed()); }, "行缴存比例错误！"},
    };
    // Record which account types occur, so that the months question after the loop concerns only
    // those. It is asked once every row has passed.
    bool basic = false, supplementary = false;
    for (int i = 0; i < rows.size(); ++i) {
        for (const auto& rule : rules)
            if (rule.bad(rows[i])) {
                ShowError(QStringLiteral("第") + QString::number(i + 1) + QString::fromUtf8(rule.text));
                return false;
            }
        (rows[i].value(kUnType) == kBasicName ? basic : supplementary) = true;
    }
    return AskBatchRemittanceMonths(basic, supplementary, QStringLiteral("启封"));
}

bool CheckUnsealDownloadGuard(const UnsealRows& rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        const QString account = rows[i].value(kUnAccount).trimmed();
        // One account with an accepted change since the last staff download stops the whole
        // submission, not just its own row; the list is left as it is.
        if (!AcceptedSinceStaffDownload(account))
            continue;
        ShowError(QStringLiteral("操作失败!第") + QString::number(i + 1) + QStringLiteral("行，姓名:") +
                  rows[i].value(kUnName).trimmed() + QStringLiteral("，账号：") + account +
                  QStringLiteral("，已存在变更记录，请在成功下载数据后进行操作！"));
        return false;
    }
    return true;
}

RecordSendResult SubmitBatchUnsealing(const UnsealRows& rows)
{
    // The guard runs only after the list checks pass. Each early return hands back a default
    // result, before any upload has been built.
    if (!CheckUnsealList(rows) || !CheckUnsealDownloadGuard(rows))
        return {};
    if (AskYesNo(QStringLiteral("直联业务，提交正式受理，您是否确认提交？")) != IDYES)
        return {};
    QList<RecordSend> sends;
    // Basic comes first, and the order of `sends` follows from it. A type that is not kBasicName
    // counts as supplementary, the same split CheckUnsealList makes, so each row lands in exactly
    // one upload.
    for (const bool basic : {true, false}) {
        UnsealUpload upload;
        upload.basic = basic;
        for (const QStringList& r : rows)
            if ((r.value(kUnType) == kBasicName) == basic)
                upload.people.append(personOf(r));
        if (upload.people.isEmpty())
            continue;
        // Taken after the empty check, so a type without people uses up no operation id and each
        // upload gets its own.
        upload.operId = NewOperId();
        // The supplementary file replaces the person's prepared rows of that type and logs the
        // person's part of the centre's message alone.
        upload.prepared = basic ? PreparedUnsealRows::ByAccount : PreparedUnsealRows::ByIdAndType;
        upload.remarkWithRecordInfo = basic;
        sends.append(UnsealingSend(upload));
    }
    // Called once with both uploads already built, so preparing the second does not depend on how
    // the first one fared.
    return SendRecordFiles(sends, UnsealingRecordCentre());
}
