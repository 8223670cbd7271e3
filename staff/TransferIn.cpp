/*
 * Takes people into the unit by sending a transfer file to the centre and recording the outcome
 * locally. A single transfer runs from the form's check through the centre's confirmation and the
 * user's consent to the upload; a list goes to the same upload, whole or in slices. The steps
 * share global records: ZRCK carries the person to be confirmed, ZY the unit data, and FtpParams
 * with ZLRetFlag the outcome, which each upload resets. Transfers prepared offline are edited
 * separately, directly in their local rows.
 */
#include "TransferIn.h"

#include "AccountData.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DirectConnectLog.h"
#include "FileUpload.h"
#include "IdCard.h"
#include "Messages.h"
#include "OnlineOperations.h"
#include "OpeningSubmit.h"
#include "RecordFile.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "TextUtils.h"

#include <QDateTime>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kTransferOp = QStringLiteral("转移");

// The local rows of an accepted transfer, all or none.
void writeTransferred(const QList<TZHY>& list, const QString& operId)
{
    zkw::db::Connection& conn = DM->Conn;
    zkw::db::Transaction tx(conn);
    const QString zylx = BizTypeCodeOf(QStringLiteral("转入"));
    const QString ywlx = CodeOfText(CodeList205, kChangeTransferInText);
    const QDateTime now = QDateTime::currentDateTime();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const TZHY& p = list[i];
        // The first audit row carries the business's id, each further one its own.
        LogOperationOn(conn, QStringLiteral("42"), QStringLiteral("公积金账号:") + p.Account + QStringLiteral("转入"), now,
                       i == 0 ? operId : QString());
        conn.exec(QStringLiteral("insert into RPT_ZY (operid, workdate, zhlx, pri_account, zylx, out_unit_code, out_unit_name) "
                                 "values (?, ?, ?, ?, ?, ?, ?)"),
                  {operId, SysInfo.DateTime, p.ZHLX, p.Account, zylx, QString::fromUtf16(kSealingAccount), kSealingAccountName});
        // The isZL value '1' marks the row as direct-connect, which makes CheckTransferInRepeat
        // pass over it.
        conn.exec(QStringLiteral("insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, ywlx, zy, flag, "
                                 "isZL) values (?, ?, ?, ?, ?, ?, ?, '', '0', '1')"),
                  {operId, SysInfo.DateTime, p.ZHLX, p.Account, p.Name, p.CardId, ywlx});
        conn.exec(QStringLiteral("insert into ZLOperSerial (operid, zhlx, ywlx, pri_account, name, id_card_num, workdate, "
                                 "out_unit_code, out_unit_name, result) values (?, ?, ?, ?, ?, ?, ?, '', '', '1')"),
                  {FtpParams.operid, p.ZHLX, kTransferInYwlx, p.Account, p.Name, p.CardId, SysInfo.DateTime});
    }
    tx.commit();
}

void writeFailed(const QList<TZHY>& list)
{
    // The centre's error text is cut to 250 characters and repeated on the row of each person in
    // the list.
    const QString remark = FtpParams.ErrorMsgRecordInfo.left(250);
    zkw::db::Connection& conn = DM->Conn;
    zkw::db::Transaction tx(conn);
    for (const TZHY& p : list)
        conn.exec(QStringLiteral("insert into ZLOperSerial (operid, zhlx, ywlx, pri_account, name, id_card_num, workdate, "
                                 "out_unit_code, out_unit_name, result, remark) values (?, ?, ?, ?, ?, ?, ?, '', '', '0', ?)"),
                  {FtpParams.operid, p.ZHLX, kTransferInYwlx, p.Account, p.Name, p.CardId, SysInfo.DateTime, remark});
    tx.commit();
}

} // namespace

// The hooks live in one static object returned by reference, so a replacement stays in force for
// later calls.
TransferInCentre& TransferInCentreHooks()
{
    static TransferInCentre hooks{WebConfirmZR1, RunFileUpload, ShowDirectConnectResult};
    return hooks;
}

CheckResult CheckTransferIn(const TransferInInput& in)
{
    if (in.zhlx.trimmed().isEmpty())
        return RefuseWith(ShowError, "必须选择账户类型!", "ComboBox1");
    const QString name = in.name.trimmed();
    if (name.isEmpty())
        return RefuseWith(ShowError, "必须输入姓名！", "Edit3");
    if (!IsChineseText(name, TransferInNameSigns()))
        return RefuseWith(ShowError, "姓名只能包含中英文字符！", "Edit3");
    if (in.cardType.isEmpty())
        return RefuseWith(ShowError, "必须选择证件类型!", "ComboBox4");
    const QString id = in.idNumber.trimmed();
    // Only type 01A has its number checked for length and validity; other types pass with whatever
    // was entered, even nothing.
    if (in.cardType == QLatin1String("01A")) {
        if (id.size() != 18)
            return RefuseWith(ShowError, "必须输入18位身份证号码！", "Edit4");
        if (!IsValidId18(id))
            return RefuseWith(ShowError, "18位身份证号码输入不正确，若包含x，请使用X！", "Edit4");
    }
    const QString account = in.account.trimmed();
    if (!account.isEmpty() && account.size() != 12)
        return RefuseWith(ShowError, "公积金账号必须是12位！", "Edit5_12");
    // The three texts are checked together, so a refusal puts the focus on the name even when
    // another field holds the character.
    if (!CheckIllegalChars(in.name + in.idNumber + in.account))
        return CheckResult::refuse(QStringLiteral("Edit3"));
    return CheckResult::pass();
}

// The document type has no place in the entry; SubmitSingleTransferIn takes it from the input
// instead.
TZHY TransferInEntry(const TransferInInput& in)
{
    TZHY e;
    e.Name = in.name.trimmed();
    e.CardId = in.idNumber.trimmed();
    e.Account = in.account.trimmed();
    e.ZHLX = in.zhlx;
    return e;
}

// True means that the upload was run, not that the centre accepted: callers read
// FtpParams.isSuccess for that.
bool UploadTransferInList(const QList<TZHY>& input)
{
    QList<TZHY> list = input;
    // The stable sort keeps people with equal accounts, such as several without one, in the order
    // they were given.
    std::stable_sort(list.begin(), list.end(), [](const TZHY& a, const TZHY& b) { return a.Account < b.Account; });
    // Both flags are cleared before the file is prepared, so an early return cannot leave the
    // success of a previous upload standing.
    FtpParams.isSuccess = 0;
    ZLRetFlag = QStringLiteral("0");
    const QString operId = NewOperId();
    const TRecordFile file = TransferInFile(list);
    if (const QString error = PrepareRecordUpload(file, kTransferOp); !error.isEmpty()) {
        ShowError(QStringLiteral("转入上传文件生成失败：") + error);
        return false;
    }
    // Both branches yield nine characters: left(9) turns 123456789205 into 123456789, and mid(3,
    // 9) turns 209123456789 into the same.
    ZY.CAccount = file.basic ? SysInfo.Account.left(9) : SuppAccountOf(SysInfo.Account).mid(3, 9);
    ZY.iAccount = QString::fromUtf16(file.basic ? kSealingAccount : kSealingAccountSupp).mid(file.basic ? 0 : 3, 9);
    ZY.zhytype = 1;
    const TransferInCentre& c = TransferInCentreHooks();
    // An unset upload throws, because returning false would tell the caller that the reason has
    // already been shown.
    if (!c.upload)
        throw std::runtime_error("转入的上传尚未接入");
    c.upload();
    if (FtpParams.isSuccess == 1) {
        try {
            writeTransferred(list, operId);
        } catch (const std::exception& e) {
            // The people are in the unit at the centre: the user must hear that the local rows are missing.
            ShowError(LocalRowsLostText(QStringLiteral("职工已在中心转入（"), e));
        }
        // Set even when the local rows failed, since the centre has already accepted the people
        // and reporting a failure would be wrong.
        ZLRetFlag = QStringLiteral("1");
        return true;
    }
    writeFailed(list);
    return true;
}

bool SubmitTransferIn(const QList<TZHY>& list, int batchSize, const std::function<void(int, int)>& progress)
{
    if (batchSize <= 0)
        return UploadTransferInList(list);
    bool sent = false;
    for (qsizetype from = 0; from < list.size(); from += batchSize) {
        // The upload stands left of the "or" so that it runs for each slice; the other way round,
        // the first true would skip the rest. The flags afterwards describe the last slice only.
        sent = UploadTransferInList(list.mid(from, batchSize)) || sent;
        if (progress)
            progress(int(std::min<qsizetype>(from + batchSize, list.size())), int(list.size()));
    }
    return sent;
}

TransferInOutcome SubmitSingleTransferIn(const TransferInInput& in)
{
    const TZHY entry = TransferInEntry(in);
    // ZRCK is emptied and filled before the confirmation, which reads the person from it.
    ZRCK = TZRCK{};
    ZRCK.Name = entry.Name;
    ZRCK.id_card_num = entry.CardId;
    ZRCK.zjlx = in.cardType;
    ZRCK.ZHLX = ZhlxNo(entry.ZHLX);
    ZRCK.pri_account = entry.Account;
    const TransferInCentre& c = TransferInCentreHooks();
    // An unset confirmation counts as a refusal, so nothing is sent without one.
    if (!c.confirm || !c.confirm())
        return TransferInOutcome::Stopped;
    if (AskYesNo(QStringLiteral("直联业务，提交正式受理，您是否确认提交？")) != IDYES)
        return TransferInOutcome::Stopped;
    // On false the error box has been shown, so the result box is skipped.
    if (!UploadTransferInList({entry}))
        return TransferInOutcome::Failed;
    ZLRetYwlx = kTransferInYwlx;
    if (c.showResult)
        c.showResult(ZLRetFlag, ZLRetYwlx);
    return FtpParams.isSuccess == 1 ? TransferInOutcome::Succeeded : TransferInOutcome::Failed;
}

bool PrepareTransferUnsealing(const TZHY& entry)
{
    // The reset clears the previous person's data, salary included. QF_INFO is filled before the
    // lookup, so after false it holds a partial record that must not be used.
    QF_INFO = TQF_INFO{};
    QF_INFO.Account = entry.Account;
    QF_INFO.ZHLX = entry.ZHLX;
    QF_INFO.Name = entry.Name;
    QF_INFO.id = entry.CardId;
    // A supplementary account takes its salary from the basic account; other types leave the
    // salary at its default.
    if (entry.ZHLX == QLatin1String("20")) {
        if (OpenSql(DM->aqTemp,
                    QStringLiteral("select name, id_card_num, salary, permanent_residence from v_zhxx_new "
                                   "where pri_account = ? and zhlx = '10' and hj_state = '010'"),
                    {BasicAccountOf(entry.Account)}) <= 0) {
            ShowError(QStringLiteral("未查询到该公积金账户信息，请重新下载职工账户信息后，确认该职工基本公积金账户已在单位内且状态正常！"));
            return false;
        }
        QF_INFO.salary = DM->aqTemp.fieldByName(QStringLiteral("salary")).asString();
    }
    QF_INFO.isPLQF = false;
    return true;
}

bool CheckTransferInRepeat(const TZHY& entry, const QDate& day)
{
    const QString month = day.toString(QStringLiteral("yyyyMM"));
    // The match is on document number, type and month, not on the account. A null isZL counts as
    // not direct-connect, and the first six characters of workdate are compared as yyyyMM.
    const int n = OpenSql(DM->aqTemp,
                          QStringLiteral("select 1 from RPT_BG where id_card_num = ? and zhlx = ? and ifnull(isZL, '') <> '1' "
                                         "and substr(workdate, 1, 6) = ?"),
                          {entry.CardId, entry.ZHLX, month});
    if (n <= 0)
        return true;
    ShowError(QStringLiteral("操作失败!在本月已存在变更记录，请先在预处理业务管理中做处理！"));
    return false;
}

bool UpdatePreparedTransferIn(const TZHY& entry, const QDate& day, const QString& operId, const QString& oldAccount)
{
    // An edit that keeps the account goes straight to the save.
    if (entry.Account != oldAccount && !CheckTransferInRepeat(entry, day))
        return false;
    const QString date = day.toString(QStringLiteral("yyyyMMdd"));
    // Both updates look up the row by the old account, because the new one is only being written
    // here. They share the connection handed in, so the two tables change together.
    return SavePreparedEdit([&](zkw::db::Connection& conn) {
        conn.exec(QStringLiteral("update RPT_BG set zhlx = ?, workdate = ?, name = ?, id_card_num = ?, pri_account = ? "
                                 "where operid = ? and pri_account = ?"),
                  {entry.ZHLX, date, entry.Name, entry.CardId, entry.Account, operId, oldAccount});
        conn.exec(QStringLiteral("update RPT_ZY set pri_account = ?, workdate = ?, out_unit_code = ?, out_unit_name = ? "
                                 "where operid = ? and pri_account = ?"),
                  {entry.Account, date, QString::fromUtf16(kSealingAccount), kSealingAccountName, operId, oldAccount});
    });
}

// Overwrites the ZY that UploadTransferInList also fills: there CAccount is a nine-character part
// of the unit's account, here the whole sealing account.
void FillTransferInNotice(const TransferInInput& in, const QDate& day)
{
    ZY.Names = TrimBlanks(in.name);
    ZY.Accounts = TrimBlanks(in.account);
    ZY.CardIDs = TrimBlanks(in.idNumber);
    // A transfer in has no amounts on this notice; clearing removes those left by an earlier use
    // of ZY.
    ZY.Moneys.clear();
    ZY.ZHLX = in.zhlx;
    ZY.DWZHs = in.zhlx == QStringLiteral("20") ? SuppAccountOf(SysInfo.Account) : SysInfo.Account;
    ZY.CName = kSealingAccountName;
    ZY.CAccount = QString::fromUtf16(kSealingAccount);
    ZY.Num = QStringLiteral("1");
    ZY.zhytype = 1;
    ZY.Date = day.toString(QStringLiteral("yyyyMMdd"));
}
