/*
 * Carries out direct-connect transfers of staff to another unit, and the pending-transfer stops
 * that use the same path. CheckTransferOut validates the form and fills ZY; SubmitTransferOut then
 * sorts the people, checks the local records, asks for confirmation and sends one file per fund.
 * TransferOutSend describes each file together with the callbacks that write the local tables for
 * an accepted or a refused result. ZY and FtpParams are shared state that the callbacks read when
 * they run, so the order of checking, uploading and writing matters.
 */
#include "TransferOut.h"

#include "AccountData.h"
#include "Amounts.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DateRules.h"
#include "DirectConnectLog.h"
#include "FileUpload.h"
#include "Messages.h"
#include "PreparedSave.h"
#include "OnlineOperations.h"
#include "RecordFile.h"
#include "RecordUpload.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "TextUtils.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kTransferOp = u"转移"_s;
const QString kPendingTransferOp = u"待转出停缴"_s;

// A stop row of RPT_BG stays when a transfer out clears the prepared rows.
const QString kNotStopRow = u"not (ifnull(ywlx, '') = '6' and ifnull(zy, '') in ('30', '31', '32', '33', '35'))"_s;

// n counts from 1 in the order of the sorted list, not in the order the people were picked.
QString rowText(int n, const QString& account) { return u"操作失败!第"_s + QString::number(n) + u"条记录:账号为"_s + account; }

QString memoOf(const QString& account) { return u"公积金账号:"_s + account + u"转出"_s; }

bool isBasic(const TZHY& p) { return p.ZHLX == ZhlxCode(u"0"_s); }

// The prepared rows of the account from the last paid day on, but for stop rows, and its prepared transfers.
void clearPrepared(zkw::db::Connection& conn, const QString& account, const QString& since)
{
    // A missing, empty or '0' isZL marks a prepared row. Direct-connect rows are written with '1'
    // and are therefore not touched.
    const QString where = u" from RPT_BG where pri_account = ? and ifnull(isZL, '') in ('', '0') and workdate >= ? and "_s +
                          kNotStopRow;
    // Without a matching change row the function ends here, so the prepared transfers in RPT_ZY
    // are left alone as well.
    if (conn.scalar(u"select count(*)"_s + where, {account, since}).toInt() == 0)
        return;
    conn.exec(u"delete"_s + where, {account, since});
    conn.exec(u"delete from RPT_ZY where pri_account = ? and zylx = '20' and workdate >= ?"_s, {account, since});
}

void writeAccepted(const QList<TZHY>& list, bool pendingTransfer, const QString& operId, const QString& since)
{
    zkw::db::Connection& conn = DM->Conn;
    // Clearing, inserting and deleting for all people belong to one transaction, committed once
    // after the loop.
    zkw::db::Transaction tx(conn);
    // Clearing is finished before the first insert. The delete on RPT_ZY does not look at isZL, so
    // run later it could take away a transfer row that was just written.
    for (const TZHY& p : list)
        clearPrepared(conn, p.Account, since);
    const QDateTime now = QDateTime::currentDateTime();
    const QString zylx = BizTypeCodeOf(u"转出"_s);
    const QString noticeType = CodeOfText(CodeList104, kFormTransferNoticeText);
    const QString ywlx = CodeOfText(CodeList205, kChangeTransferOutText);
    // A pending-transfer stop has no receiving unit yet, so both fields are stored empty.
    const QString unitCode = pendingTransfer ? QString() : ZY.CAccount;
    const QString unitName = pendingTransfer ? QString() : ZY.CName;
    bool first = true;
    for (const TZHY& p : list) {
        // The flag records whether the account is in state '010' at this moment. It has to be read
        // before the delete at the end of the loop removes the row it depends on.
        const QString flag =
            conn.scalar(u"select count(*) from tb02_private where pri_account = ? and hj_state = '010'"_s, {p.Account}).toInt() > 0
                ? u"1"_s
                : u"0"_s;
        conn.exec(u"insert into RPT_ZY (operid, workdate, zhlx, pri_account, zylx, out_unit_code, out_unit_name) "
                  "values (?, ?, ?, ?, ?, ?, ?)"_s,
                  {operId, SysInfo.DateTime, p.ZHLX, p.Account, zylx, unitCode, unitName});
        // The first audit row carries the business's id, each further one its own.
        LogOperationOn(conn, noticeType, memoOf(p.Account), now, first ? operId : QString());
        LogOperationOn(conn, u"45"_s, memoOf(p.Account), now);
        first = false;
        conn.exec(u"insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, yjce, ywlx, zy, flag, isZL) "
                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1')"_s,
                  {operId, SysInfo.DateTime, p.ZHLX, p.Account, p.Name, p.CardId, p.monthPay.toDouble(), ywlx,
                   pendingTransfer ? u"1"_s : u"0"_s, flag});
        // The serial row is stored under FtpParams.operid, unlike the RPT rows above, which carry
        // the local operId.
        conn.exec(u"insert into ZLOperSerial (operid, zhlx, ywlx, pri_account, name, id_card_num, month_pay, workdate, "
                  "out_unit_code, out_unit_name, result, TJDeadline) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', ?)"_s,
                  {FtpParams.operid, p.ZHLX, pendingTransfer ? kPendingTransferYwlx : kTransferOutYwlx, p.Account, p.Name,
                   p.CardId, p.monthPay.toDouble(), SysInfo.DateTime, unitCode, unitName, ZY.TJDeadline});
        // Only a real transfer takes the person off the unit's staff; after a pending-transfer
        // stop the account row stays.
        if (!pendingTransfer)
            conn.exec(u"delete from tb02_private where pri_account = ?"_s, {p.Account});
    }
    tx.commit();
}

void writeRefused(const QList<TZHY>& list, bool pendingTransfer)
{
    zkw::db::Connection& conn = DM->Conn;
    zkw::db::Transaction tx(conn);
    const QString unitCode = pendingTransfer ? QString() : ZY.CAccount;
    const QString unitName = pendingTransfer ? QString() : ZY.CName;
    // A refusal leaves the staff and prepared rows as they are and adds just a serial row with
    // result '0' and the remark.
    for (const TZHY& p : list) {
        // The remark belongs to one account, so this call has to stay inside the loop, ahead of
        // the insert that stores it.
        InTransitText(FtpParams.ErrorMsgRecordInfo, p.Account, ZY.remark);
        conn.exec(u"insert into ZLOperSerial (operid, zhlx, ywlx, pri_account, name, id_card_num, month_pay, workdate, "
                  "out_unit_code, out_unit_name, result, TJDeadline, remark) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', ?, ?)"_s,
                  {FtpParams.operid, p.ZHLX, pendingTransfer ? kPendingTransferYwlx : kTransferOutYwlx, p.Account, p.Name,
                   p.CardId, p.monthPay.toDouble(), SysInfo.DateTime, unitCode, unitName, ZY.TJDeadline, ZY.remark});
    }
    tx.commit();
}

bool changedSinceDownload(const QList<TZHY>& list)
{
    for (int i = 0; i < list.size(); ++i) {
        // One such account stops the whole submission, since local data older than an accepted
        // change cannot be relied on for the checks that follow.
        if (AcceptedSinceStaffDownload(list[i].Account)) {
            ShowError(rowText(i + 1, list[i].Account) + u"已存在变更记录，请在成功下载数据后进行操作！"_s);
            return true;
        }
    }
    return false;
}

// Each account still paid for must have been paid exactly up to the month typed.
TransferOutStop checkLastPaid(const QList<TZHY>& list, const QString& month)
{
    zkw::db::Query q(&DM->Conn);
    for (int i = 0; i < list.size(); ++i) {
        // An account that is absent or not in state '010' is no longer paid for and has no month
        // to compare.
        if (OpenSql(q, u"select last_pay_month from tb02_private where pri_account = ? and hj_state = '010'"_s,
                    {list[i].Account}) == 0)
            continue;
        const QString last = q.fieldByName(u"last_pay_month"_s).asString();
        // The comparison below is on text and orders correctly only for six-digit months, so other
        // values are passed over.
        if (last.size() != 6)
            continue;
        // With 202405 typed, an account last paid in 202404 is refused because its payment is
        // still outstanding. One paid up to 202406 sends the user back to the month field, and
        // 202405 itself passes.
        if (last < month) {
            ShowError(rowText(i + 1, list[i].Account) + u"，因直联业务操作当即成功，请确认职工末次汇缴完成后再办理转出！"_s);
            return TransferOutStop::Refused;
        }
        if (last > month) {
            ShowError(rowText(i + 1, list[i].Account) + u"，转出年月不得小于职工末次汇缴月份"_s);
            return TransferOutStop::FocusMonth;
        }
    }
    return TransferOutStop::Done;
}

QList<TZHY> ofType(const QList<TZHY>& list, bool basic)
{
    QList<TZHY> out;
    for (const TZHY& p : list)
        if (isBasic(p) == basic)
            out << p;
    return out;
}

} // namespace

TransferOutCentre& TransferOutCentreHooks()
{
    // These are the functions used by default; the reference returned is not const, so a caller
    // can put others in their place.
    static TransferOutCentre hooks{WebRunOp, RunFileUpload, ShowDirectConnectResult};
    return hooks;
}

CheckResult CheckTransferOut(const TransferOutInput& in, bool pendingTransfer)
{
    if (pendingTransfer) {
        // A stop needs only its term, 1 to 6, and returns before the checks on the receiving unit,
        // which it does not have.
        if (in.term < 1 || in.term > 6)
            return RefuseWith(ShowInfo, u"请选择停缴期限！"_s, u"cboTJDeadline"_s);
        ZY.TJDeadline = QString::number(in.term);
        ZY.Date = in.applied.toString(u"yyyyMMdd"_s);
        return CheckResult::pass();
    }
    const QString name = in.unitName.trimmed();
    const QString account = in.unitAccount.trimmed();
    const QString month = in.month.trimmed();
    if (name.isEmpty())
        return RefuseWith(ShowError, u"请输入单位名称！"_s, u"Edit1"_s);
    if (account.isEmpty())
        return RefuseWith(ShowError, u"请输入单位账号！"_s, u"Edit2"_s);
    // The length is settled first, so the test after it can read characters 10 to 12. An account
    // passes there if it ends in "205" or begins with "209".
    if (account.size() != 12)
        return RefuseWith(ShowError, u"单位账号必须12位！"_s, u"Edit2"_s);
    if (account.mid(9, 3) != u"205"_s && account.left(3) != u"209"_s)
        return RefuseWith(ShowError, u"必须输入正确的单位基本公积金账号！"_s, u"Edit2"_s);
    if (account == u"604172953205"_s || account == u"209604172954"_s)
        return RefuseWith(ShowError, u"转入单位错误，转入封管办请操作封存业务！"_s, u"Edit2"_s);
    if (account == SysInfo.Account)
        return RefuseWith(ShowError, u"不能从本单位转出到本单位，请仔细核对信息"_s, u"Edit2"_s);
    if (month.isEmpty())
        return RefuseWith(ShowError, u"转出年月不能为空"_s, u"Edit3"_s);
    if (month.size() != 6)
        return RefuseWith(ShowError, u"输入格式应为6位，例2008年2月为200802"_s, u"Edit3"_s);
    if (!IsMonthText(in.month.mid(4, 2)))
        return RefuseWith(ShowError, u"输入月份错误，请重新输入"_s, u"Edit3"_s);
    if (!CheckIllegalChars(in.unitName + in.unitAccount + in.month))
        return CheckResult::refuse(u"Edit1"_s);
    // ZY is written only after every check has passed, so a refused transfer form leaves it
    // unchanged.
    ZY.CName = name;
    // Either kind of account may be typed, but the basic one is kept. CAccountJB stays the fixed
    // starting point from which the sending step derives the account of each fund.
    ZY.CAccountJB = account.endsWith(u"205"_s) ? account : BasicAccountOf(account);
    ZY.CAccount = ZY.CAccountJB;
    ZY.TJDeadline.clear();
    ZY.Date = in.applied.toString(u"yyyyMMdd"_s);
    return CheckResult::pass();
}

RecordSend TransferOutSend(const QList<TZHY>& list, bool basic, bool pendingTransfer, const TransferOutState& state,
                           const QString& operId)
{
    RecordSend s;
    QList<TDZCTJ> stops;
    if (pendingTransfer)
        for (const TZHY& p : list)
            stops << TDZCTJ{p.Name, p.Account, p.CardId, p.monthPay, p.ZHLX};
    s.file = pendingTransfer ? PendingTransferStopFile(basic, stops, ZY.TJDeadline) : TransferOutFile(basic, list);
    s.op = pendingTransfer ? kPendingTransferOp : kTransferOp;
    s.business = pendingTransfer ? kPendingTransferOp : u"转出"_s;
    s.ywlx = pendingTransfer ? kPendingTransferYwlx : kTransferOutYwlx;
    s.acceptedText = pendingTransfer ? u"职工已在中心办理待转出停缴（"_s : u"职工已在中心转出（"_s;
    // The file builder above gets the full list and the fund flag, while the accounts and both
    // writers work on this fund's people alone.
    const QList<TZHY> people = ofType(list, basic);
    for (const TZHY& p : people)
        s.accounts << p.Account;
    if (!pendingTransfer) {
        // The upload takes the nine-digit core of each account. It stands at the front of a basic
        // number and after the three-digit prefix of a supplementary one: "123456789205" and
        // "209123456789" both give "123456789".
        s.beforeUpload = [basic] {
            const QString own = basic ? SysInfo.Account : SuppAccountOf(SysInfo.Account);
            const QString target = basic ? ZY.CAccountJB : SuppAccountOf(ZY.CAccountJB);
            ZY.iAccount = basic ? own.left(9) : own.mid(3, 9);
            ZY.CAccount = basic ? target.left(9) : target.mid(3, 9);
            ZY.zhytype = 2;
        };
        // Puts the full account number back, because the writers store ZY.CAccount as the
        // receiving unit's code.
        s.afterUpload = [basic] { ZY.CAccount = basic ? ZY.CAccountJB : SuppAccountOf(ZY.CAccountJB); };
    }
    const QString since = state.lastPayDate;
    // The people, operId and date are captured by value, since the callback runs after this
    // function has returned. The ZY fields are read only at that later time.
    s.writeAccepted = [people, pendingTransfer, operId, since] { writeAccepted(people, pendingTransfer, operId, since); };
    s.writeRefused = [people, pendingTransfer] { writeRefused(people, pendingTransfer); };
    return s;
}

RecordCentre TransferOutRecordCentre()
{
    const TransferOutCentre& c = TransferOutCentreHooks();
    return {c.upload, c.showResult};
}

QStringList& TransferOutAccepted()
{
    // The list lives as long as the program and grows with each submission; nothing here empties
    // it.
    static QStringList accepted;
    return accepted;
}

TransferOutStop SubmitTransferOut(QList<TZHY>& list, const QString& month, bool pendingTransfer, TransferOutState& state)
{
    state.lastPayDate = BasicLastPayDate();
    // Sorts the caller's own list, so the row numbers in the messages agree with what the caller
    // holds afterwards.
    std::stable_sort(list.begin(), list.end(), [](const TZHY& a, const TZHY& b) { return a.Account < b.Account; });
    int basicCount = 0;
    int suppCount = 0;
    for (const TZHY& p : list) {
        const bool basic = pendingTransfer ? !p.Account.startsWith(u"209"_s) : isBasic(p);
        ++(basic ? basicCount : suppCount);
    }
    if (changedSinceDownload(list)) {
        ZY.ZCSucceed = ZY.DZCTJSucceed = false;
        return TransferOutStop::CloseForm;
    }
    // One id serves both funds, so the local rows of a basic and a supplementary transfer belong
    // to the same operation.
    const QString operId = NewOperId();
    if (!pendingTransfer) {
        if (const TransferOutStop stop = checkLastPaid(list, month.trimmed()); stop != TransferOutStop::Done)
            return stop;
        // Set before the confirmation runs. If it is false afterwards, the receiving unit has no
        // supplementary account and that file is held back further down.
        ZY.ExistBC = true;
        SysInfo.Op = u"转出验证"_s;
        const TransferOutCentre& c = TransferOutCentreHooks();
        // A missing confirm function counts as a refusal, so nothing is sent without it.
        if (!c.confirm || !c.confirm())
            return TransferOutStop::Refused;
    }
    if (AskYesNo(u"直联业务，提交正式受理，您是否确认提交？"_s) != IDYES)
        return TransferOutStop::Refused;
    QList<RecordSend> sends;
    if (basicCount > 0)
        sends << TransferOutSend(list, true, pendingTransfer, state, operId);
    // Only the supplementary part is blocked; basic accounts in the same list are still sent, and
    // the user is told about the rest after the upload.
    const bool suppBlocked = suppCount > 0 && !pendingTransfer && !ZY.ExistBC;
    if (suppCount > 0 && !suppBlocked)
        sends << TransferOutSend(list, false, pendingTransfer, state, operId);
    const RecordSendResult sent = SendRecordFiles(sends, TransferOutRecordCentre());
    if (suppBlocked)
        ShowInfo(u"补充账户无法转出，转出单位没有补充账户！"_s);
    // The accepted people are done with: this form sends nothing again, the picker hands over the rest.
    TransferOutAccepted() += sent.accepted;
    // Once true it stays true, so a later submission without an accepted person does not undo an
    // earlier success. The ZY flag set next reflects this submission alone.
    state.submitDone = state.submitDone || sent.anyAccepted();
    (pendingTransfer ? ZY.DZCTJSucceed : ZY.ZCSucceed) = sent.anyAccepted();
    return TransferOutStop::Done;
}

bool UpdatePreparedTransferOut()
{
    return WriteAndSay(
        [](zkw::db::Connection& conn) {
            // Stop rows of the account keep their date. ZY.Accounts is compared with "=", so it
            // must hold a single account here, not the joined list that FillTransferOutPrint
            // writes.
            conn.exec(u"update RPT_BG set workdate = ? where pri_account = ? and "_s + kNotStopRow,
                      {ZY.Date, ZY.Accounts});
            conn.exec(u"update RPT_ZY set workdate = ?, out_unit_code = ?, out_unit_name = ? where pri_account = ?"_s,
                      {ZY.Date, ZY.CAccount, ZY.CName, ZY.Accounts});
        },
        u"修改成功！"_s, u"修改失败！"_s, ShowInfo);
}

void FillTransferOutPrint(const QList<TZHY>& list)
{
    ZY.Names.clear();
    ZY.Accounts.clear();
    ZY.CardIDs.clear();
    ZY.Moneys.clear();
    ZY.DWZHs.clear();
    ZY.ZHLX.clear();
    QStringList names, accounts, ids, moneys, units, types;
    for (const TZHY& p : list) {
        names << p.Name;
        accounts << p.Account;
        ids << p.CardId;
        moneys << p.monthPay;
        // This is the sending unit's account for the person's fund, not the receiving one.
        units << (isBasic(p) ? SysInfo.Account : SuppAccountOf(SysInfo.Account));
        types << p.ZHLX;
    }
    // All six texts are joined in list order, so entry n of each describes the same person. Two
    // people give "A;B" without a final separator, and Num is then "2".
    ZY.Names = names.join(u';');
    ZY.Accounts = accounts.join(u';');
    ZY.CardIDs = ids.join(u';');
    ZY.Moneys = moneys.join(u';');
    ZY.DWZHs = units.join(u';');
    ZY.ZHLX = types.join(u';');
    ZY.Num = QString::number(list.size());
    ZY.zhytype = 2;
}
