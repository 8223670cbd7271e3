/*
 * Takes the person held in the global KH through the centre's two steps, verification then
 * opening, and records the outcome in the local database. The single and batch flows both go
 * through OpenAccount, which reads the reply from FtpParams.ErrorMsg: the new account number on
 * success, the reason on a refusal, nothing without an answer. KH and FtpParams are shared
 * globals, so persons go through one at a time and KH must be filled before the verification. The
 * remaining functions fill supplementary salaries into a batch list and save edits of prepared
 * rows in one transaction.
 */
#include "OpeningSubmit.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "DataModule.h"
#include "DirectConnectLog.h"
#include "Messages.h"
#include "OnlineOperations.h"
#include "Records.h"
#include "SqlHelpers.h"

#include <QDateTime>

#include <stdexcept>

namespace {

const QString kVerify = QStringLiteral("账户设立验证");
const QString kOpen = QStringLiteral("账户设立");

// Both centre operations pass through here. An unset run hook throws, because a plain false would
// look like a refusal or a missing answer.
bool runOperation(const QString& name)
{
    const OpeningCentre& c = OpeningCentreHooks();
    if (!c.run)
        throw std::runtime_error("账户设立的中心业务尚未接入");
    return c.run(name);
}

// An empty showResult hook is skipped quietly, unlike the run hook: the outcome is already settled
// when the box is due.
void showResult(const QString& flag)
{
    if (OpeningCentreHooks().showResult)
        OpeningCentreHooks().showResult(flag, kOpeningYwlx);
}

// The direct-connect log row of KH (success or failure).
void insertLogRow(zkw::db::Connection& conn, const QString& account, const QString& result)
{
    // The remark is whatever FtpParams.ErrorMsg holds at this moment: the reason after a refusal,
    // the new account number after an opening, since the centre returns both in the same field.
    conn.exec(QStringLiteral("insert into ZLOperSerial (operid, zhlx, ywlx, pri_account, name, id_card_num, salary, "
                             "proportion, month_pay, workdate, out_unit_code, out_unit_name, result, huji, remark) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, ?, ?)"),
              {FtpParams.operid, KH.ZHLX, kOpeningYwlx, account, KH.Name, KH.CardId, KH.salary, KH.grade, KH.Money,
               SysInfo.DateTime, result, KH.huji, FtpParams.ErrorMsg});
}

// Expects KH to still describe the person just opened. An exception before the commit undoes the
// deletions along with the inserts, so a prepared opening is not lost without its replacement.
void writeOpened(const QString& account, const QString& operId, const QString& lastPayDate, bool audit)
{
    zkw::db::Connection& conn = DM->Conn;
    zkw::db::Transaction tx(conn);
    // The person's opening prepared offline since the last remittance gives way to the one just made.
    const QString prepared = QStringLiteral(" from RPT_BG where upper(id_card_num) = upper(?) and zhlx = ? and ywlx = '1' "
                                            "and workdate >= ? and ifnull(isZL, '0') = '0'");
    // The same fragment and key serve the count and the delete, so the rows removed are the rows
    // counted. A null isZL is taken as '0'; rows marked '1', like the one inserted below, do not
    // match.
    const zkw::db::Params key{KH.CardId, KH.ZHLX, lastPayDate};
    if (conn.scalar(QStringLiteral("select count(*)") + prepared, key).toInt() > 0) {
        // tb_anolog is matched by ID number and type alone, so this must run before the new
        // tb_anolog row goes in, or it would delete that row too.
        conn.exec(QStringLiteral("delete from tb_anolog where upper(id_card_num) = upper(?) and zhlx = ?"),
                  {KH.CardId, KH.ZHLX});
        conn.exec(QStringLiteral("delete") + prepared, key);
    }
    // Written on the transaction's connection, so the audit row stands or falls with the other
    // rows. The batch passes false and logs one row for the whole list instead.
    if (audit)
        LogOperationOn(conn, QStringLiteral("41"), QStringLiteral("姓名:") + KH.Name + QStringLiteral("  账户设立"),
                       QDateTime::currentDateTime(), operId);
    conn.exec(QStringLiteral("insert into tb_anolog (anolog_account, zhlx, id_card_num, name) values (?, ?, ?, ?)"),
              {account, KH.ZHLX, KH.CardId, KH.Name});
    conn.exec(QStringLiteral("insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, yjce, ywlx, zy, "
                             "flag, salary, proportion, isZL) values (?, ?, ?, ?, ?, ?, ?, '1', '', '1', ?, ?, '1')"),
              {operId, SysInfo.DateTime, KH.ZHLX, account, KH.Name, KH.CardId, KH.Money, KH.salary, KH.grade});
    insertLogRow(conn, account, QStringLiteral("1"));
    tx.commit();
}

// The type is part of the comparison: one ID number may stand once as 基本 and once as 补充. Case is
// ignored, so an ID ending in x equals one ending in X.
bool samePerson(const QStringList& a, const QStringList& b)
{
    return a.value(kColId).trimmed().compare(b.value(kColId).trimmed(), Qt::CaseInsensitive) == 0 &&
           a.value(kColType) == b.value(kColType);
}

QString rowWords(int row, const QStringList& r)
{
    return QStringLiteral("第") + QString::number(row) + QStringLiteral("行，") + QStringLiteral("姓名：") +
           r.value(kColName) + QStringLiteral("，身份证号：") + r.value(kColId);
}

// Asks to drop a duplicate row; false when the user cancels or the list has become empty.
bool dropDuplicate(BatchRows& rows, int i, const QString& where)
{
    // The index counts from 0 and the message from 1, so i = 2 is shown as 第3行.
    if (AskOkCancel(rowWords(i + 1, rows[i]) + where + QStringLiteral("有重复记录，是否删除后继续处理其他记录!")) != IDOK)
        return false;
    // The later rows move up by one, so after a true result the caller must look at index i again
    // and not step past it.
    rows.removeAt(i);
    if (rows.isEmpty()) {
        ShowError(QStringLiteral("没有可处理的数据！"));
        return false;
    }
    return true;
}

void fillKhFromRow(const QStringList& r)
{
    // Starting from a fresh TKH keeps the previous row's values, such as the account number stored
    // by OpenAccount, out of this one.
    KH = TKH{};
    KH.Money = r.value(kColDeposit);
    KH.salary = r.value(kColSalary);
    KH.Name = r.value(kColName);
    KH.Account = r.value(kColBasic).trimmed();
    KH.CardId = r.value(kColId);
    KH.grade = r.value(kColRatio);
    KH.ZHLX = ZhlxOfBatchType(r.value(kColType));
}

// Opens the person in KH after the verification; true when the account was opened.
bool openBatchPerson(const QString& operId, const QString& lastPayDate)
{
    // The verification stands outside the try block, so an exception from it, for example for an
    // unset run hook, leaves this function and ends the batch.
    if (!VerifyOpening())
        return false;
    try {
        switch (OpenAccount(operId, lastPayDate, false)) {
        case OpeningOutcome::Opened:
            return true;
        case OpeningOutcome::Refused:
            ShowError(FtpParams.ErrorMsg);
            return false;
        // There is no message to show in this case, but the row still counts as not opened.
        case OpeningOutcome::NoAnswer:
            return false;
        }
    } catch (const std::exception& e) {
        // The account exists at the centre; the user must hear that its local rows are missing.
        ShowError(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace

OpeningCentre& OpeningCentreHooks()
{
    // One static instance is handed out by reference, so replacing a member affects all later
    // calls. SysInfo.Op is set before WebRunOp, which takes no argument to tell it the operation.
    static OpeningCentre hooks{[](const QString& operation) {
                                   SysInfo.Op = operation;
                                   return WebRunOp();
                               },
                               ShowDirectConnectResult};
    return hooks;
}

bool VerifyOpening() { return runOperation(kVerify); }

OpeningOutcome OpenAccount(const QString& operId, const QString& lastPayDate, bool audit)
{
    // Text left over from an earlier call, such as the verification, would make a missing answer
    // look like a refusal in the test further down.
    FtpParams.ErrorMsg.clear();
    if (runOperation(kOpen)) {
        const QString account = FtpParams.ErrorMsg;
        try {
            writeOpened(account, operId, lastPayDate, audit);
        } catch (const std::exception& e) {
            // A bare database error would hide that the centre has already opened the account, so
            // it is rethrown with the account number in its text. KH.Account keeps its former
            // value in that case.
            throw std::runtime_error(
                LocalRowsLostText(QStringLiteral("账户已在中心设立（公积金账号") + account + QStringLiteral("，"), e).toStdString());
        }
        KH.Account = account;
        return OpeningOutcome::Opened;
    }
    if (FtpParams.ErrorMsg.isEmpty())
        return OpeningOutcome::NoAnswer;
    zkw::db::Transaction tx(DM->Conn);
    // No new account exists here, so the row carries the account KH came with; for a batch row
    // that is the text of its basic account column.
    insertLogRow(DM->Conn, KH.Account, QStringLiteral("0"));
    tx.commit();
    return OpeningOutcome::Refused;
}

bool SubmitSingleOpening(const std::function<bool()>& confirm)
{
    if (!VerifyOpening())
        return false;
    // An empty confirm counts as a no, so the opening call is not reached without an explicit yes.
    KH.khconf = confirm && confirm();
    if (!KH.khconf)
        return false;
    const QString operId = NewOperId();
    switch (OpenAccount(operId, BasicLastPayDate(), true)) {
    case OpeningOutcome::Opened:
        showResult(QStringLiteral("1"));
        // The conditions are tested in order: a basic opening, a type 20 row in tb07_unit, then
        // the user's answer. Units without the type 20 row are therefore not asked.
        if (KH.ZHLX == QLatin1String("10") &&
            OpenSql(DM->aqTemp, QStringLiteral("select 1 from tb07_unit where zhlx = '20'")) > 0 &&
            AskYesNo(QStringLiteral("是否为该员工") + KH.Account + QStringLiteral("进行补充公积金账户设立？\r如暂不操作，可在成功下载数据后进入") +
                     QStringLiteral("\"补充公积金账户设立\"业务操作。")) == IDYES)
            KH.khBbc = QStringLiteral("1");
        break;
    case OpeningOutcome::Refused:
        showResult(QStringLiteral("0"));
        break;
    case OpeningOutcome::NoAnswer:
        break;
    }
    // True also after a refusal or a missing answer: it says that the opening call was made, not
    // that it succeeded.
    return true;
}

bool SubmitBatchOpening(BatchRows& rows, const std::function<void(int, int)>& progress)
{
    const QString lastPayDate = BasicLastPayDate();
    if (AskYesNo(QStringLiteral("直联业务，提交正式受理，您是否确认提交？")) != IDYES)
        return false;
    // Duplicates within the list are settled before the first row goes to the centre, so a cancel
    // here leaves all rows unopened. The earlier row is kept and the later one dropped.
    for (int i = 1; i < rows.size(); ++i) {
        for (int j = 0; j < i; ++j) {
            if (!samePerson(rows[i], rows[j]))
                continue;
            if (!dropDuplicate(rows, i, QStringLiteral("，在账户设立列表中")))
                return false;
            // With rows A, B, A, A the match at i = 2 removes the third row; i falls to 1, the
            // loop raises it to 2, and the former fourth row is compared from j = 0.
            i -= 1; // the row now at i is compared from the start
            break;
        }
    }
    const QString operId = NewOperId();
    bool allOpened = true;
    // The loop header has no increment, since a removed row leaves its successor at the same
    // index.
    for (int i = 0; i < rows.size();) {
        fillKhFromRow(rows[i]);
        // Looks for isZL '1', the mark writeOpened sets. A cancel here returns before the audit
        // row and the result box, and rows already opened in this loop stay opened.
        if (OpenSql(DM->aqTemp,
                    QStringLiteral("select 1 from RPT_BG where upper(id_card_num) = upper(?) and zhlx = ? and ywlx = '1' "
                                   "and workdate >= ? and isZL = '1'"),
                    {KH.CardId.trimmed(), KH.ZHLX, lastPayDate}) > 0) {
            if (!dropDuplicate(rows, i, QStringLiteral("，在网上业务查询中")))
                return false;
            continue;
        }
        // The call must stay to the left of &&: the other way round, the first failure would keep
        // all later rows from being sent.
        allOpened = openBatchPerson(operId, lastPayDate) && allOpened;
        ++i;
        // The index is already raised, so the first report is 1. The maximum is read again each
        // time because dropped rows shrink the list.
        if (progress)
            progress(i, int(rows.size()));
    }
    LogOperation(QStringLiteral("41"), QStringLiteral("账户设立数：") + QString::number(rows.size()), operId);
    // Success only when every row was opened; the last call alone does not speak for the batch.
    showResult(allOpened ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}

void FetchSupplementarySalaries(BatchRows& rows, const SalaryFetchLayout& layout)
{
    if (rows.isEmpty()) {
        ShowError(QStringLiteral("请先把需要") + layout.business + QStringLiteral("的人员存放到下面的列表中！"));
        return;
    }
    int updated = 0;
    // One table serves the whole run, so an account that appears in several rows is looked up
    // once.
    BasicAccountTable accounts;
    for (int i = 0; i < rows.size(); ++i) {
        QStringList& r = rows[i];
        if (r.value(layout.typeCol).trimmed() != layout.supplementaryType)
            continue;
        const QString account = r.value(layout.accountCol);
        const std::optional<BasicAccountRow> basic =
            accounts.find(layout.accountIsSupplementary ? BasicAccountOf(account.trimmed()) : account);
        if (!basic) {
            // An account that is not found costs only its own row: the message names it, its cells
            // stay as they were and the loop goes on.
            ShowError(QStringLiteral("第") + QString::number(i + 1) + QStringLiteral("行补充账号：") + account +
                      QStringLiteral(",对应的基本账户状态异常，请重新下载职工账户信息后，确认该职工基本公积金账户已在单位内且状态正常！"));
            continue;
        }
        // Ignores a column of -1, with which a layout leaves a value out, and columns beyond the
        // end of a short row.
        const auto put = [&r](int col, const QString& value) {
            if (col >= 0 && col < r.size())
                r[col] = value;
        };
        put(layout.nameCol, basic->name);
        put(layout.salaryCol, FenShortText(basic->salaryFen));
        put(layout.hujiCol, basic->permanentResidence);
        // A basic account without a salary ends the fetch: its deposit cannot be worked out.
        if (basic->salaryFen == 0)
            return;
        // A ratio that is not a whole number, an empty cell included, leaves ok false and gives a
        // deposit of 0; the row still counts as updated.
        bool ok = false;
        const int ratio = r.value(layout.ratioCol).trimmed().toInt(&ok);
        put(layout.depositCol, FenShortText(ok ? OpeningDeposit(QStringLiteral("20"), ratio, basic->salaryFen) : 0));
        ++updated;
    }
    if (updated == 0)
        ShowInfo(QStringLiteral("获取工资完成！"));
    else
        ShowInfo(QStringLiteral("获取工资完成，共更新了") + QString::number(updated) + QStringLiteral("条补充") +
                 layout.business + QStringLiteral("记录，请核对！"));
}

bool SavePreparedEdit(const std::function<void(zkw::db::Connection&)>& writes)
{
    zkw::db::Connection& conn = DM->Conn;
    // The callback can report a failure only by throwing; when it returns normally, its statements
    // are committed.
    try {
        zkw::db::Transaction tx(conn);
        writes(conn);
        tx.commit();
    } catch (const std::exception&) {
        ShowInfo(QStringLiteral("修改失败！"));
        return false;
    }
    ShowInfo(QStringLiteral("修改成功！"));
    // Closing and opening again makes the query read the saved values. Data may be null, and then
    // there is nothing to refresh.
    if (DBFormInfo.Data) {
        DBFormInfo.Data->close();
        DBFormInfo.Data->open();
    }
    return true;
}

bool UpdatePreparedOpening(const SingleOpeningInput& in, const QString& oldIdNumber, const QString& oldAccount)
{
    return SavePreparedEdit([&](zkw::db::Connection& conn) {
        // A basic row keeps its simulated account: the basic layout has no account field to take it from.
        const QString account = in.zhlx == QLatin1String("20") ? in.basicAccount.trimmed() : oldAccount;
        // The row is found by its old ID number and account, because the same statement may
        // overwrite both columns.
        conn.exec(QStringLiteral("update RPT_BG set zhlx = ?, workdate = ?, name = ?, id_card_num = ?, yjce = ?, "
                                 "pri_account = ?, salary = ?, proportion = ? where id_card_num = ? and pri_account = ?"),
                  {in.zhlx, in.openingDate.toString(QStringLiteral("yyyyMMdd")), in.name.trimmed(), in.idNumber.trimmed(),
                   FenText(in.depositFen), account, FenText(in.salaryFen), in.ratio ? QString::number(*in.ratio) : QString(),
                   oldIdNumber, oldAccount});
        // tb_anolog is touched only when the old account is not 12 characters long. Its
        // anolog_account stays as it is; only name and ID number follow the edit.
        if (oldAccount.size() != 12)
            conn.exec(QStringLiteral("update tb_anolog set name = ?, id_card_num = ? where anolog_account = ?"),
                      {in.name.trimmed(), in.idNumber.trimmed(), oldAccount});
    });
}
