/*
 * Builds the unsealing request of a group of people and holds the local writes for both answers of
 * the centre. UploadUnsealing passes SendRecordFile two values: UnsealingSend's RecordSend, with
 * the file, the account list and the two callbacks, and UnsealingRecordCentre's hooks. The
 * acceptance callback replaces prepared RPT_BG rows by sent ones and logs result "1"; the refusal
 * callback only logs result "0" with a remark. Each callback does its work for the whole group in
 * one transaction on DM->Conn, so DM must be set by then.
 */
#include "Unsealing.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "DataModule.h"
#include "DirectConnectLog.h"
#include "FileUpload.h"
#include "Messages.h"
#include "RecordFile.h"
#include "Records.h"
#include "SqlHelpers.h"

namespace {

// Prepared rows: not sent to the centre (isZL empty or "0").
const QString kPreparedUnsealing = QStringLiteral("delete from RPT_BG where ywlx = '3' and (isZL is null or isZL = '' or isZL = '0') and ");

// Each case completes the same statement, whose text ends in "and", so it can't run without a
// condition. lastPayDate is read by the last case only and may be empty for the others.
void deletePrepared(zkw::db::Connection& conn, PreparedUnsealRows rows, const UnsealPerson& p, const QString& lastPayDate)
{
    switch (rows) {
    case PreparedUnsealRows::ByAccount:
        conn.exec(kPreparedUnsealing + QStringLiteral("pri_account = ?"), {p.account});
        break;
    case PreparedUnsealRows::ByIdAndType:
        conn.exec(kPreparedUnsealing + QStringLiteral("id_card_num = ? and zhlx = ?"), {p.id, p.zhlx});
        break;
    case PreparedUnsealRows::ByIdAndTypeSinceLastPay:
        conn.exec(kPreparedUnsealing + QStringLiteral("id_card_num = ? and zhlx = ? and workdate >= ?"),
                  {p.id, p.zhlx, lastPayDate});
        break;
    }
}

const QString kLogInsert = QStringLiteral(
    "insert into ZLOperSerial (operid, zhlx, ywlx, pri_account, name, id_card_num, salary, proportion, month_pay, "
    "workdate, out_unit_code, out_unit_name, result, remark) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, ?)");

void logRow(zkw::db::Connection& conn, const UnsealPerson& p, const QString& result, const QString& remark)
{
    conn.exec(kLogInsert, {FtpParams.operid, p.zhlx, kUnsealYwlx, p.account, p.name, p.id, FenShortText(p.salaryFen),
                           p.ratio, FenShortText(p.depositFen), SysInfo.DateTime, result, remark});
}

// The local rows of an accepted unsealing, all or none.
void writeUnsealed(const UnsealUpload& u)
{
    zkw::db::Connection& conn = DM->Conn;
    // Looked up once for the whole group, and only in the mode that compares dates.
    const QString lastPayDate =
        u.prepared == PreparedUnsealRows::ByIdAndTypeSinceLastPay ? BasicLastPayDate() : QString();
    zkw::db::Transaction tx(conn);
    for (const UnsealPerson& p : u.people) {
        deletePrepared(conn, u.prepared, p, lastPayDate);
        // This row is stored with isZL "1", which the delete above doesn't match. If two entries
        // share an account, the second pass therefore leaves the first one's new row in place.
        InsertUnsealRow(conn, u.operId, SysInfo.DateTime, p, true);
        logRow(conn, p, QStringLiteral("1"), {});
    }
    tx.commit();
}

void writeRefused(const UnsealUpload& u)
{
    zkw::db::Connection& conn = DM->Conn;
    zkw::db::Transaction tx(conn);
    for (const UnsealPerson& p : u.people) {
        QString part;
        InTransitText(u.remarkWithRecordInfo ? FtpParams.ErrorMsgRecordInfo : FtpParams.ErrorMsg, p.account, part);
        // QF_INFO is shared state: every pass overwrites the remark, so after the loop it holds
        // the last person's part.
        QF_INFO.remark = part;
        // With ErrorMsg "A" and a part "B" the remark is "A;B" in record-info mode, otherwise just
        // "B".
        logRow(conn, p, QStringLiteral("0"), u.remarkWithRecordInfo ? FtpParams.ErrorMsg + u';' + part : part);
    }
    tx.commit();
}

} // namespace

void InsertUnsealRow(zkw::db::Connection& conn, const QString& operId, const QString& workdate, const UnsealPerson& p,
                     bool sent)
{
    // The fixed ywlx '3' is what deletePrepared filters on, so a row stored here with isZL "0" can
    // be replaced later by an accepted upload. No transaction is opened here; grouping several
    // rows is up to the caller.
    conn.exec(QStringLiteral("insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, yjce, ywlx, "
                             "salary, proportion, flag, isZL) values (?, ?, ?, ?, ?, ?, ?, '3', ?, ?, '1', ?)"),
              {operId, workdate, p.zhlx, p.account, p.name, p.id, FenShortText(p.depositFen), FenShortText(p.salaryFen),
               p.ratio, sent ? QStringLiteral("1") : QStringLiteral("0")});
}

UnsealingCentre& UnsealingCentreHooks()
{
    // One object for the whole run, returned by reference, so an assignment through it lasts until
    // the next one.
    static UnsealingCentre hooks{RunFileUpload, ShowDirectConnectResult};
    return hooks;
}

RecordSend UnsealingSend(const UnsealUpload& u)
{
    QList<TUnsealRecord> records;
    RecordSend s;
    for (const UnsealPerson& p : u.people) {
        records.append({p.account, p.ratio, p.depositFen, p.id, p.salaryFen});
        s.accounts << p.account;
    }
    s.file = UnsealingFile(u.basic, records);
    s.op = kUnsealOp;
    s.business = QStringLiteral("启封");
    s.ywlx = kUnsealYwlx;
    s.acceptedText = QStringLiteral("职工已在中心启封（");
    // Both callbacks capture u by copy because they outlive this call; a captured reference could
    // dangle once the caller's object is gone.
    s.writeAccepted = [u] { writeUnsealed(u); };
    s.writeRefused = [u] { writeRefused(u); };
    return s;
}

RecordCentre UnsealingRecordCentre()
{
    // The hooks are read at each call, so a replacement has to be in place before UploadUnsealing
    // starts.
    const UnsealingCentre& c = UnsealingCentreHooks();
    return {c.upload, c.showResult};
}

UnsealOutcome UploadUnsealing(const UnsealUpload& u)
{
    return SendRecordFile(UnsealingSend(u), UnsealingRecordCentre());
}
