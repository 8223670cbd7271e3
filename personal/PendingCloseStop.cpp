/*
 * Stops the deposits of the listed people ahead of closing their accounts, either by sending them
 * to the centre or by preparing local changes. ProcessPendingClose picks the way; both call
 * askParams for the shared Out and run a guard over the list before anything is written. The
 * direct way makes a basic and a supplementary file and gives SendRecordFiles the closures that
 * record acceptance or refusal. The prepared way writes change and audit rows together. Rows leave
 * the caller's list after acceptance or a successful save, so the others stay for another try.
 */
#include "PendingCloseStop.h"

#include "Amounts.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DirectConnectLog.h"
#include "FileUpload.h"
#include "Messages.h"
#include "PreparedSave.h"
#include "RecordFile.h"
#include "RecordUpload.h"
#include "Records.h"
#include "SqlHelpers.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

const QString kOp = u"待销户停缴"_s;
const QString kYwlx = u"A23"_s;

// A column beyond the end of a short row reads as empty text, because value() returns a default
// instead of failing.
QString cell(const QStringList& row, int col)
{
    return row.value(col).trimmed();
}

QString refusedRow(int n, const QString& account, const QString& why)
{
    return u"操作失败！ \r下方列表中第"_s + QString::number(n) + u"条记录，(账号为"_s + account + u") "_s +
           why;
}

QString memoOf(const QString& name)
{
    return u"姓名:"_s + name + u"  汇缴－销户"_s;
}

// The change row of one person; isZL "1" for a direct-connect submission, with the reason only when prepared.
void insertChange(zkw::db::Connection& conn, const QString& operId, const QString& workdate, const TDXHTJ& p,
                  bool direct)
{
    // The workdate differs by caller: accepted files pass SysInfo.DateTime, prepared ones
    // Out.Date, whose month CheckNoPreparedChangeThisMonth later compares. A deposit text that is
    // no number is stored as 0.
    conn.exec(u"insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, yjce, ywlx, zy, "
              u"flag, isZL, "
              "DXHTJReason) values (?, ?, ?, ?, ?, ?, ?, ?, ?, '1', ?, ?)"_s,
              {operId, workdate, p.sZHLX, p.sAcct, p.sName, p.sIDNo, p.sYJCE.toDouble(),
               CodeOfText(CodeList205, kChangeClosingText), CodeOf(Out.ZY), direct ? u"1"_s : u"0"_s,
               direct ? QVariant() : QVariant(Out.DXHTJReason)});
}

void insertLog(zkw::db::Connection& conn, const TDXHTJ& p, const QString& result, const QVariant& remark)
{
    conn.exec(
        u"insert into ZLOperSerial (operid, zhlx, ywlx, pri_account, name, id_card_num, month_pay, workdate, "
        "out_unit_code, out_unit_name, result, remark, DXHTJReason) values (?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, ?, ?)"_s,
        {FtpParams.operid, p.sZHLX, kYwlx, p.sAcct, p.sName, p.sIDNo, p.sYJCE.toDouble(), SysInfo.DateTime,
         result, remark, Out.DXHTJReason});
}

// The first audit row carries the business's id, each further one its own.
void audit(zkw::db::Connection& conn, const QList<TDXHTJ>& list, const QString& operId, int i)
{
    LogOperationOn(conn, u"44"_s, memoOf(list[i].sName), QDateTime::currentDateTime(),
                   i == 0 ? operId : QString());
}

// One transaction spans the whole file and commits after the last person, so the audit, change and
// log rows of a file belong together. The change rows share operId.
void writeAccepted(const QList<TDXHTJ>& list, const QString& operId)
{
    zkw::db::Connection& conn = DM->Conn;
    zkw::db::Transaction tx(conn);
    for (int i = 0; i < list.size(); ++i) {
        audit(conn, list, operId, i);
        insertChange(conn, operId, SysInfo.DateTime, list[i], true);
        insertLog(conn, list[i], u"1"_s, QVariant());
    }
    tx.commit();
}

void writeRefused(const QList<TDXHTJ>& list)
{
    zkw::db::Connection& conn = DM->Conn;
    zkw::db::Transaction tx(conn);
    for (const TDXHTJ& p : list) {
        // Has to come before the log row of the same person, which takes its remark from
        // Out.remark right afterwards.
        InTransitText(FtpParams.ErrorMsgRecordInfo, p.sAcct, Out.remark);
        insertLog(conn, p, u"0"_s, Out.remark);
    }
    tx.commit();
}

TDXHTJ personOf(const QStringList& row)
{
    // The fields are filled by position, so this order must follow the declaration of TDXHTJ. The
    // type name of the grid becomes the code that PendingCloseList compares with "10" and "20".
    return {ZhlxOfName(cell(row, kPkType)), cell(row, kPkAccount), cell(row, kPkName), cell(row, kPkId),
            cell(row, kPkDeposit)};
}

bool savePrepared(const PickerRows& list)
{
    return WriteAndSay(
        [&](zkw::db::Connection& conn) {
            // One id is drawn on the connection being written and shared by the change rows and
            // the first audit row.
            const QString operId = NewOperIdAt(conn, QDateTime::currentDateTime());
            QList<TDXHTJ> people;
            for (const QStringList& row : list)
                people << personOf(row);
            for (int i = 0; i < people.size(); ++i) {
                audit(conn, people, operId, i);
                insertChange(conn, operId, Out.Date, people[i], false);
            }
        },
        u"提交成功！"_s, u"提交失败！"_s, ShowError);
}

RecordSend pendingCloseSend(const QList<TDXHTJ>& list)
{
    RecordSend s;
    // The first person's type decides the kind of the whole file, so the list must hold one type
    // and not be empty: an empty list would count as supplementary.
    s.file = PendingCloseStopFile(list.value(0).sZHLX == QLatin1String("10"), list);
    s.op = kOp;
    s.business = kOp;
    s.ywlx = kYwlx;
    s.acceptedText = u"职工已在中心办理待销户停缴（"_s;
    for (const TDXHTJ& p : list)
        s.accounts << p.sAcct;
    const QString operId = NewOperId();
    // The closures hold copies of the list and the id because they run later, once the centre has
    // answered, when the caller's list may be gone.
    s.writeAccepted = [list, operId] { writeAccepted(list, operId); };
    s.writeRefused = [list] { writeRefused(list); };
    return s;
}

RecordCentre pendingCloseCentre()
{
    const PendingCloseCentre& c = PendingCloseCentreHooks();
    return {c.upload, c.showResult};
}

bool processDirect(PickerRows& list, const std::function<void()>& askParams)
{
    if (AskYesNo(u"直联业务，提交正式受理，您是否确认提交？"_s) != IDYES)
        return false;
    Out.FrmCap = u"待销户停缴（直联业务）"_s;
    askParams();
    if (Out.Date.isEmpty() || !CheckNotChangedSinceDownload(list))
        return false;
    QList<RecordSend> sends;
    // The basic file goes before the supplementary one, and a fund without people makes no file. A
    // row whose type is neither "10" nor "20" enters neither file and stays in the list.
    for (const bool basic : {true, false})
        if (const QList<TDXHTJ> people = PendingCloseList(list, basic); !people.isEmpty())
            sends << pendingCloseSend(people);
    const RecordSendResult sent = SendRecordFiles(sends, pendingCloseCentre());
    DropAcceptedRows(list, kPkAccount, sent.accepted);
    return sent.anyAccepted();
}

bool processPrepared(PickerRows& list, const std::function<void()>& askParams)
{
    Out.Count = int(list.size());
    // Cleared before the dialog so that a date left from an earlier run can't pass for one given
    // now; an empty date afterwards ends the run.
    Out.Date.clear();
    Out.FrmCap = u"待销户停缴（预处理业务）"_s;
    Out.DXH_Names.clear();
    Out.DXH_Accounts.clear();
    Out.DXH_IDNos.clear();
    Out.DXH_ZHLX.clear();
    for (const QStringList& row : list) {
        // Each item ends with ";", the last one too: two people give "A;B;". The four lists must
        // stay in step, since a person is found by position.
        Out.DXH_Names += cell(row, kPkName) + u';';
        Out.DXH_Accounts += cell(row, kPkAccount) + u';';
        Out.DXH_IDNos += cell(row, kPkId) + u';';
        Out.DXH_ZHLX += ZhlxOfName(cell(row, kPkType)) + u';';
    }
    askParams();
    // The order matters: the month check needs the date from the dialog, and saving must wait for
    // that check. Any failure leaves the list as it was.
    if (Out.Date.isEmpty() || !CheckNoPreparedChangeThisMonth(list) || !savePrepared(list))
        return false;
    list.clear();
    return true;
}

} // namespace

QList<TDXHTJ> PendingCloseList(const PickerRows& list, bool basic)
{
    QList<TDXHTJ> out;
    const QString wanted = basic ? u"10"_s : u"20"_s;
    for (const QStringList& row : list)
        if (const TDXHTJ p = personOf(row); p.sZHLX == wanted)
            out << p;
    return out;
}

bool CheckNotChangedSinceDownload(const PickerRows& list)
{
    for (int n = 1; n <= list.size(); ++n) {
        const QString account = cell(list[n - 1], kPkAccount);
        if (AcceptedSinceStaffDownload(account)) {
            ShowError(refusedRow(n, account, u"已存在变更记录，请在成功下载数据后进行操作！"_s));
            return false;
        }
    }
    return true;
}

bool CheckNoPreparedChangeThisMonth(const PickerRows& list)
{
    zkw::db::Query q(&DM->Conn);
    for (int n = 1; n <= list.size(); ++n) {
        const QString account = cell(list[n - 1], kPkAccount);
        // A change of whatever kind counts, not just a closing, and a null isZL is treated as
        // prepared. With Out.Date 20240315 the month compared is 202403, so a workdate of 20240328
        // is a duplicate.
        if (OpenSql(q,
                    u"select 1 from RPT_BG where pri_account = ? and ifnull(isZL, '') <> '1' "
                    "and substr(workdate, 1, 6) = ? limit 1"_s,
                    {account, Out.Date.left(6)}) > 0) {
            ShowError(refusedRow(n, account, u"有重复变更记录，请先在预处理业务管理中做相应处理！"_s));
            return false;
        }
    }
    return true;
}

PendingCloseCentre& PendingCloseCentreHooks()
{
    // One static object returned by reference, so a function assigned here stays in force for
    // later uploads; pendingCloseCentre copies it at each use.
    static PendingCloseCentre hooks{RunFileUpload, ShowDirectConnectResult};
    return hooks;
}

PendingCloseOutcome UploadDXHTJ(const QList<TDXHTJ>& list)
{
    // Sends without the confirmation and the guard, which belong to ProcessPendingClose.
    return SendRecordFile(pendingCloseSend(list), pendingCloseCentre());
}

bool ProcessPendingClose(PickerRows& list, bool direct, const std::function<void()>& askParams)
{
    return direct ? processDirect(list, askParams) : processPrepared(list, askParams);
}
