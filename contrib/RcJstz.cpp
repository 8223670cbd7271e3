/*
 * Runs the adjustment of the monthly deposit cap on the work table tb02_private_RC_JSTZ.
 * RefillRcJstz fills it from the staff tables, the grid query DM->aqRC_JSTZ shows it, and salaries
 * change through the grid, RcJstzBulkSet or a workbook import. RcJstzRecalc then posts the shown
 * rows again so that the dataset's rules work on them, and SendRcJstzFunds sends the basic fund
 * first and the supplementary fund after it. The globals RC_JSTZ, JSTZ and FtpParams carry fund,
 * counts and result between these steps.
 */
#include "RcJstz.h"
#include "RcJstzRows.h"

#include "AccountData.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "ChangedCells.h"
#include "DataModule.h"
#include "DatasetRules.h"
#include "FileUpload.h"
#include "IdCard.h"
#include "ImportRunner.h"
#include "Jstz.h"
#include "JstzUploadLines.h"
#include "Messages.h"
#include "OnlineOperations.h"
#include "RecordFile.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "Workbook.h"

#include <QDate>
#include <QFileInfo>

#include <memory>

using zkw::db::Query;
using zkw::db::Transaction;

namespace {

constexpr qint64 kMaxSalaryFen = 99999999; // 999999.99

zkw::db::Connection& conn() { return DM->Conn; }

// A value that cannot be read as an amount becomes 0, which RcJstzRowIsWrong reports as a wrong
// salary.
qint64 fenOf(const QVariant& v)
{
    qint64 fen = 0;
    return zkw::db::toFen(v, fen) ? fen : 0;
}

QString whereOf(const QString& where) { return where.isEmpty() ? QString() : QStringLiteral(" where ") + where; }

// The filter of the last opening. Recalculation and the error paths reopen with it, so the user
// keeps seeing the same selection.
QString currentWhere;
QVariantList currentParams;

bool editing(Query& q)
{
    return q.state() == zkw::db::DataSetState::Edit || q.state() == zkw::db::DataSetState::Insert;
}

QString unitAccountOf(bool basic) { return basic ? SysInfo.Account : SuppAccountOf(SysInfo.Account); }

int countOf(bool basic)
{
    return conn()
        .scalar(basic ? QStringLiteral("select count(*) from tb02_private_RC_JSTZ where trim(ifnull(pri_account, '')) <> ''")
                      : QStringLiteral("select count(*) from tb02_private_RC_JSTZ where trim(ifnull(pri_account_extra, '')) <> ''"))
        .toInt();
}

// A unit row of the fund's account type paid before `month`.
bool paidBefore(const QString& zhlx, const QString& month)
{
    // Months are compared as yyyyMM text: "201902" is before "201903", "201903" is not. A unit row
    // without a last month counts as before, so one such row is enough to refuse.
    return conn()
               .scalar(QStringLiteral("select count(*) from tb07_unit where zhlx = ? and ifnull(last_pay_month, '') < ?"),
                       {zhlx, month})
               .toInt() > 0;
}

bool sendFund(bool basic, bool oneKey)
{
    // The result fields are emptied before sending, so a success left over from the previous fund
    // cannot be taken for this one's.
    FtpParams.isSuccess = 0;
    FtpParams.ErrorMsg.clear();
    FtpParams.ErrorMsgRecordInfo.clear();
    FtpParams.Num = RC_JSTZ.iNum;
    if (oneKey)
        WebRCJSTZ();
    else if (!RcJstzUpLoadData(basic))
        return false;
    const QString fund = basic ? QStringLiteral("基本公积金") : QStringLiteral("补充公积金");
    if (FtpParams.isSuccess == 1) {
        ShowInfo(fund + QStringLiteral("月缴存额上限调整办理成功！"));
        return true;
    }
    QString details = FtpParams.ErrorMsgRecordInfo;
    // In the file upload's answer the record details are separated by "|"; each is put on a line
    // of its own for the message box.
    if (!oneKey)
        details.replace(u'|', QStringLiteral("\n\r"));
    ShowInfo(fund + QStringLiteral("月缴存额上限调整办理失败！\n\r") + FtpParams.ErrorMsg + QStringLiteral("\n\r") + details);
    return false;
}

} // namespace

QString RcJstzPayMonthRefusal()
{
    // "201907" is refused and "201908" passes; an empty month sorts before both and is refused as
    // well.
    if (LastPayMonthOf(QStringLiteral("10")) < QStringLiteral("201908"))
        return QStringLiteral("单位未完成8月份汇缴，无法办理月缴存额上限调整。");
    return {};
}

QString RcJstzSql()
{
    return QStringLiteral("select name, id_card_num, gz, pri_account, month_pay, month_pay_afterJSTZ, pri_account_extra, "
                          "month_pay_extra, month_pay_afterJSTZ_extra from tb02_private_RC_JSTZ");
}

void OpenRcJstz(const QString& where, const QVariantList& params)
{
    currentWhere = where;
    currentParams = params;
    DM->aqRC_JSTZ.setUpdateTable(QStringLiteral("tb02_private_RC_JSTZ"));
    DM->aqRC_JSTZ.open(RcJstzSql() + whereOf(where), params);
}

// Blank fields add no condition, so three blank ones show the whole table. Searching with instr
// instead of like means that "%" and "_" in the input are plain characters. The account is bound
// twice because it may match either fund's account.
void FindRcJstz(const QString& account, const QString& name, const QString& id)
{
    QStringList parts;
    QVariantList params;
    if (!account.trimmed().isEmpty()) {
        parts << QStringLiteral("(instr(ifnull(pri_account, ''), ?) > 0 or instr(ifnull(pri_account_extra, ''), ?) > 0)");
        params << account.trimmed() << account.trimmed();
    }
    if (!name.trimmed().isEmpty()) {
        parts << QStringLiteral("instr(ifnull(name, ''), ?) > 0");
        params << name.trimmed();
    }
    if (!id.trimmed().isEmpty()) {
        // The ID must match as a whole, but in either of its two forms, since the table may hold
        // the other one than was typed.
        parts << QStringLiteral("(id_card_num = ? or id_card_num = ?)");
        params << id.trimmed() << OtherIdForm(id.trimmed());
    }
    OpenRcJstz(parts.join(QStringLiteral(" and ")), params);
}

void RefillRcJstz()
{
    RC_JSTZ.BL = UnitRatioOf(QStringLiteral("10"));
    RC_JSTZ.BL_Extra = UnitRatioOf(QStringLiteral("20"));
    {
        // Delete and insert share one transaction: if the insert fails, the previous list is still
        // there.
        Transaction t(conn());
        conn().exec(QStringLiteral("delete from tb02_private_RC_JSTZ"));
        // Each person gets at most one row, because both joins go through a single rowid picked
        // with limit 1. A basic account in state 010 whose unit paid up to 201908 or later is
        // required, the supplementary one is optional. Without it the adjusted supplementary
        // deposit is null rather than 0, which keeps "no account" apart from "not yet calculated".
        conn().exec(QStringLiteral(
            "insert into tb02_private_RC_JSTZ (name, id_card_num, gz, pri_account, month_pay, month_pay_afterJSTZ, "
            "pri_account_extra, month_pay_extra, month_pay_afterJSTZ_extra) "
            "select b.name, b.id_card_num, b.salary, p.pri_account, p.month_pay, 0, s.pri_account, s.month_pay, "
            "case when s.pri_account is null then null else 0 end "
            "from tb01_private_basic b "
            "join tb02_private p on p.rowid = (select p2.rowid from tb02_private p2 where p2.pri_account = b.pri_account "
            "and p2.zhlx = '10' and p2.hj_state = '010' and exists (select 1 from tb07_unit u where u.unit_code = p2.unit_code "
            "and u.last_pay_month >= '201908') limit 1) "
            "left join tb02_private s on s.rowid = (select s2.rowid from tb02_private s2 where s2.pri_account1 = p.pri_account "
            "and s2.zhlx = '20' and s2.hj_state = '010' and exists (select 1 from tb07_unit u where u.unit_code = s2.unit_code "
            "and u.last_pay_month >= '201908') limit 1) "
            "where cast(b.salary as real) >= 23496 order by b.rowid"));
        t.commit();
    }
    // The new rows are already committed here; a failed recalculation is thrown to the caller but
    // does not bring the old list back.
    QString error;
    if (!RcJstzRecalc(&error))
        throw zkw::db::Error(error);
}

// Edits and posts each shown row without setting a value, only so that the rules tied to posting
// run on it. An unfinished edit is posted first, as reopening would lose it. The error count
// starts from 0 for the new pass.
bool RcJstzRecalc(QString* error)
{
    Query& q = DM->aqRC_JSTZ;
    try {
        if (editing(q))
            q.post();
        OpenRcJstz(currentWhere, currentParams);
        RC_JSTZ.iError = 0;
        const RowRulesBatch batch; // the unit's pay months read once, not twice per row
        const zkw::db::WriteChangedCellsOnly changedOnly(q); // rows just read, posted unchanged
        // Declared inside the try, so on an exception it is rolled back before the handler runs
        // and the reopening there reads the restored rows.
        Transaction t(conn());
        RC_JSTZ.boocheck = true;
        for (int r = 0; r < q.recordCount(); ++r) {
            q.setRecNo(r + 1);
            q.edit();
            q.post();
        }
        RC_JSTZ.boocheck = false;
        t.commit();
        q.first();
        return true;
    } catch (const std::exception& e) {
        RC_JSTZ.boocheck = false;
        if (editing(q))
            q.cancel();
        if (error)
            *error = QString::fromUtf8(e.what());
        // A second failure while reopening is swallowed, so the caller gets the first error, the
        // one that explains what happened.
        try {
            OpenRcJstz(currentWhere, currentParams);
        } catch (const std::exception&) {
        }
        return false;
    }
}

bool RcJstzRowIsWrong(const Query& q, int row)
{
    const qint64 gz = fenOf(q.value(row, QStringLiteral("gz")));
    // Both limits are themselves allowed: 999999.99 passes as 99999999 fen, 1000000.00 does not.
    return gz == 0 || gz < kRcJstzMinSalaryFen || gz > kMaxSalaryFen;
}

bool RcJstzBulkSet(double value, QString* error)
{
    Query& q = DM->aqRC_JSTZ;
    // Values outside the range are moved to its edge instead of being refused: 20000 becomes
    // 23496, and 2000000 becomes 999999.99.
    const double salary = value < 23496 ? 23496 : (value > 999999.99 ? 999999.99 : value);
    const int current = q.recNo();
    const RowRulesBatch batch;
    if (!SetSelectedSalaries(q, salary, error)) {
        // Reopening shows what the table really holds after the failed change.
        OpenRcJstz(currentWhere, currentParams);
        return false;
    }
    if (current > 0 && current <= q.recordCount())
        q.setRecNo(current);
    return true;
}

// Builds the upload text of one fund from the table itself, not from the grid, so a search filter
// in force does not shorten the upload. No value is returned when a text would break the line
// format or cannot be encoded.
std::optional<QByteArray> RcJstzUploadBytes(bool basic, QString* error)
{
    const QString fund = basic ? QStringLiteral("1") : QStringLiteral("2");
    const QString u = unitAccountOf(basic);
    const QString account = basic ? QStringLiteral("pri_account") : QStringLiteral("pri_account_extra");
    const QString deposit = basic ? QStringLiteral("month_pay_afterJSTZ") : QStringLiteral("month_pay_afterJSTZ_extra");
    const QString where = basic ? QString() : QStringLiteral(" where trim(ifnull(pri_account_extra, '')) <> ''");
    Query rows(&conn());
    rows.open(QStringLiteral("select ") + account + QStringLiteral(", ") + deposit +
              QStringLiteral(", gz, id_card_num, name from tb02_private_RC_JSTZ") + where + QStringLiteral(" order by rowid"));
    // The header line stands before the records and carries their sum, so the deposits are added
    // up first: 2819.52 and 3000.00 give 581952 fen. The records use the same conversion, which
    // keeps header and lines in agreement.
    qint64 total = 0;
    for (int r = 0; r < rows.recordCount(); ++r)
        total += fenOf(rows.value(r, 1));
    const QString company = SysInfo.CompanyName.trimmed();
    if (const QString why = JstzLineBreakRefusal(QStringLiteral("单位名称"), {company}); !why.isEmpty()) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    const QString zero = QStringLiteral("0");
    QString text = JstzHeaderLine({u, fund, rows.recordCount(), total, zero, company});
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QString acc = rows.value(r, 0).toString();
        const QString id = rows.value(r, 3).toString().trimmed();
        const QString name = rows.value(r, 4).toString().trimmed();
        // One record is one line, so a line break inside a field would split it in two. The
        // message names the account so that the person can be found.
        if (const QString why = JstzLineBreakRefusal(QStringLiteral("职工账号") + acc.trimmed() + QStringLiteral("的数据"),
                                                     {acc, id, name});
            !why.isEmpty()) {
            if (error)
                *error = why;
            return std::nullopt;
        }
        text += JstzRecordLine({u, acc, fund, fenOf(rows.value(r, 1)), zero, fenOf(rows.value(r, 2)), id, name});
    }
    return EncodeUploadText(text, error);
}

// Expects RC_JSTZ.sZHLX and iNum to be set for the same fund, as SendRcJstzFunds does before
// sending. Returning true means the upload was run, not that it was accepted.
bool RcJstzUpLoadData(bool basic)
{
    QString error;
    const std::optional<QByteArray> bytes = RcJstzUploadBytes(basic, &error);
    // The name is made of unit account and day, so a second upload of the same fund on one day
    // uses the same file name.
    const QString file = SysInfo.AppPath + QStringLiteral("upload/") + unitAccountOf(basic) + u'_' +
                         QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    if (bytes)
        error = WriteUploadBytes(*bytes, file);
    if (!error.isEmpty()) {
        ShowError(error);
        return false;
    }
    SysInfo.Op = QStringLiteral("月缴存额上限调整2");
    FtpParams.istocompress = true;
    FtpParams.isUP = true;
    FtpParams.isSuccess = 0;
    FtpParams.ErrorMsg.clear();
    FtpParams.ErrorMsgRecordInfo.clear();
    FtpParams.operid.clear();
    FtpParams.RemoteFile.clear();
    FtpParams.LocalFile = file;
    FtpParams.Num = RC_JSTZ.iNum;
    FtpParams.accountType = RC_JSTZ.sZHLX;
    RunFileUpload();
    return true;
}

// Returns how many funds went through: 0, 1 or 2. The supplementary fund is tried only after the
// basic one succeeded, so 1 always means the basic fund.
int SendRcJstzFunds(bool oneKey)
{
    if (RC_JSTZ.iError > 0) {
        ShowError(QStringLiteral("共有") + QString::number(RC_JSTZ.iError) + QStringLiteral("个错误!请立即更正后再进行校验"));
        return 0;
    }
    JSTZ.strZHLX = QStringLiteral("10");
    RC_JSTZ.sZHLX = QStringLiteral("1");
    RC_JSTZ.iNum = countOf(true);
    if (paidBefore(ZhlxCode(QStringLiteral("0")), QStringLiteral("201903"))) {
        ShowInfo(QStringLiteral("单位基本公积金账户末次汇缴月份小于2019年3月，不能进行月缴存额上限调整！"));
        return 0;
    }
    if (!sendFund(true, oneKey))
        return 0;
    JSTZ.strZHLX = QStringLiteral("20");
    RC_JSTZ.sZHLX = QStringLiteral("2");
    RC_JSTZ.iNum = countOf(false);
    // Nobody has a supplementary account: there is nothing more to send, and the basic fund's
    // success stands.
    if (RC_JSTZ.iNum == 0)
        return 1;
    if (paidBefore(ZhlxCode(QStringLiteral("1")), SysInfo.strAppYear + QStringLiteral("03"))) {
        ShowInfo(QStringLiteral("单位补充公积金账户末次汇缴月份小于") + SysInfo.strAppYear +
                 QStringLiteral("年3月，不能进行月缴存额上限调整！"));
        return 1;
    }
    return sendFund(false, oneKey) ? 2 : 1;
}

// ---- import ----

namespace {

// State of one import, shared by the runner's callbacks. The statement is declared after the
// transaction and so is destroyed before it, the same order the explicit resets keep.
struct ImportRun {
    std::unique_ptr<Transaction> tx;
    std::unique_ptr<zkw::db::Prepared> update;
    int failures = 0;
    QString refusal;  // titles or a salary that is no number: shown, nothing kept
    QString dbError;  // rolled back
    bool ended = false; // column B empty: the data ends
    bool titlesChecked = false;
};

ImportRunnerOptions::Row markRow(ImportRun& run, zkw::workbook::Sheet& s, int row)
{
    using Row = ImportRunnerOptions::Row;
    // The titles are checked once, on the first row handed over, before a salary is written.
    if (!run.titlesChecked) {
        run.titlesChecked = true;
        if (!(run.refusal = RcJstzTitleRefusal(s)).isEmpty())
            return Row::Stop;
    }
    const RcJstzSheetRow r = ReadRcJstzRow(s, row);
    if (r.kind == RcJstzSheetRow::End) {
        // Stopping here is the normal end of the data; this mark lets finishImport tell it from a
        // stop caused by an error.
        run.ended = true;
        return Row::Stop;
    }
    if (r.kind == RcJstzSheetRow::Refused) {
        run.refusal = r.refusal;
        return Row::Stop;
    }
    const QString& id = r.id;
    const qint64 fen = r.fen;
    try {
        // Prepared at the first data row and reused for the rest. It sits inside the try so that a
        // failure to prepare is reported like a failed update.
        if (!run.update)
            run.update = std::make_unique<zkw::db::Prepared>(
                conn(), QStringLiteral("update tb02_private_RC_JSTZ set gz = ? where id_card_num = ? or id_card_num = ?"));
        const int changed = run.update->exec({double(fen) / 100, id, OtherIdForm(id)});
        // An ID that matches no row is marked as failed and counted, but does not stop the import;
        // the other rows are still kept. The mark is only in memory until the workbook is written.
        s.setText(row, 5, changed > 0 ? QStringLiteral("成功") : QStringLiteral("失败"));
        if (changed == 0)
            ++run.failures;
    } catch (const std::exception& e) {
        run.dbError = QString::fromUtf8(e.what());
        return Row::Stop;
    }
    return Row::Taken;
}

// Commits first and writes the marked workbook only afterwards, so a mark of success is never
// saved for a change that was rolled back. A refused row, a database error or a failed commit
// drops all salaries of the run.
void finishImport(ImportRun& run, zkw::workbook::Sheet& s, const QString& file, bool stopped)
{
    run.update.reset();
    const bool failed = stopped && !run.ended;
    if (!failed) {
        try {
            run.tx->commit();
        } catch (const std::exception& e) {
            run.dbError = QString::fromUtf8(e.what());
        }
    }
    if (failed || !run.dbError.isEmpty()) {
        run.tx.reset(); // rolled back: the workbook keeps no marks that would lie
        ShowError(!run.refusal.isEmpty() ? run.refusal : QStringLiteral("导入过程出错！"));
        return;
    }
    run.tx.reset();
    QString error;
    // The salaries are already committed, so a workbook that cannot be saved is reported and the
    // import goes on to the recalculation.
    if (!zkw::workbook::writeWorkbook(s, file, &error))
        ShowError(QStringLiteral("保存失败!") + error);
    RcJstzRecalc();
    ShowInfo(run.failures == 0 ? QStringLiteral("导入完毕！")
                               : QStringLiteral("导入完毕！\r存在") + QString::number(run.failures) +
                                     QStringLiteral("条错误记录，详情请查看导入文件！"));
}

} // namespace

namespace {

// The import with the runner's own steps given by `run` (RunImport, or RunImportFile of a chosen file).
bool runCapImport(const std::function<bool(const ImportRunnerOptions&)>& run)
{
    ImportRun state;
    ImportRunnerOptions o;
    o.picKind = QStringLiteral("月缴存额上限调整");
    o.picName = QStringLiteral("image/rcjstz.jpg");
    o.columns = 3;
    o.checkRowLimit = false;
    // The end of the data is decided by column B in markRow, so the runner must not stop by its
    // own rule for empty rows.
    o.emptyRowEndsRun = false;
    o.markRow = [&state](zkw::workbook::Sheet& s, int row) { return markRow(state, s, row); };
    o.finish = [&state](zkw::workbook::Sheet& s, const QString& f, bool stopped) { finishImport(state, s, f, stopped); };
    // The transaction must be open before the first row is marked, since finishImport commits it
    // without testing whether there is one.
    o.startCheck = [&state] {
        state.tx = std::make_unique<Transaction>(conn());
        return true;
    };
    // The callbacks hold state by reference and are used only during this call. The resets after
    // it roll back a transaction that finishImport did not get to end.
    const bool complete = run(o);
    state.update.reset();
    state.tx.reset();
    // A run stopped at the end of the data counts as success even though the runner reports it as
    // incomplete, provided there was neither a refusal nor a database error.
    return complete || (state.ended && state.refusal.isEmpty() && state.dbError.isEmpty());
}

} // namespace

// Imports a file already chosen, without the runner's own choice of one; a folder or a missing
// path is refused before a transaction is opened.
bool ImportRcJstzWorkbookFile(const QString& file)
{
    if (!QFileInfo(file).isFile()) {
        ShowError(QStringLiteral("文件不存在！"));
        return false;
    }
    return runCapImport([&file](const ImportRunnerOptions& o) { return RunImportFile(o, file); });
}

bool ImportRcJstzWorkbook() { return runCapImport(RunImport); }
