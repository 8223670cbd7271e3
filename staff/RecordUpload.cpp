/*
 * Sends record files to the centre one after another and turns what each upload leaves in
 * FtpParams into an outcome that decides the local writes and the result box. SendRecordFile
 * carries one file through; SendRecordFiles runs it over a list and gathers the accounts of the
 * accepted files, which DropAcceptedRows can then take out of a list of rows. Accepted rows in
 * ZLOperSerial are stamped with the current moment, and AcceptedSinceStaffDownload compares that
 * stamp with the staff download's. FtpParams is shared, so one file must be finished before the
 * next is prepared.
 */
#include "RecordUpload.h"

#include "Amounts.h"
#include "DataImport.h"
#include "DataModule.h"
#include "DirectConnectLog.h"
#include "Messages.h"
#include "Records.h"
#include "SqlHelpers.h"

#include <QDateTime>

#include <exception>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

QString outcomeText(RecordSendOutcome o)
{
    switch (o) {
    case RecordSendOutcome::Accepted:
        return u"已受理"_s;
    case RecordSendOutcome::Refused:
        return u"未受理"_s;
    case RecordSendOutcome::NoAnswer:
        return u"未得到中心答复"_s;
    case RecordSendOutcome::NotSent:
        break;
    }
    return u"未发送"_s;
}

} // namespace

RecordSendOutcome SendRecordFile(const RecordSend& s, const RecordCentre& centre)
{
    // Cleared first, so that a 1 left by an earlier upload is not read as this file's acceptance
    // when the upload returns without setting it.
    FtpParams.isSuccess = 0;
    if (const QString error = PrepareRecordUpload(s.file, s.op); !error.isEmpty()) {
        ShowError(s.business + u"上传文件生成失败："_s + error);
        return RecordSendOutcome::NotSent;
    }
    if (s.beforeUpload)
        s.beforeUpload();
    if (!centre.upload)
        throw std::runtime_error((s.business + u"的上传尚未接入"_s).toStdString());
    centre.upload();
    if (s.afterUpload)
        s.afterUpload();
    RecordSendOutcome outcome = RecordSendOutcome::Accepted;
    if (FtpParams.isSuccess == 1) {
        try {
            // The business's own rows and the stamp commit together or not at all. Only an empty
            // opertime is filled, so a moment recorded earlier stays.
            zkw::db::Transaction tx(DM->Conn);
            if (s.writeAccepted)
                s.writeAccepted();
            // The moment tells this business from a staff download of the same day.
            DM->Conn.exec(u"update ZLOperSerial set opertime = ? where operid = ? and result = '1' and ifnull(opertime, '') = ''"_s,
                          {QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s), FtpParams.operid});
            tx.commit();
        } catch (const std::exception& e) {
            // The business stands at the centre: the user must hear that the local rows are missing.
            ShowError(LocalRowsLostText(s.acceptedText, e));
        }
        // Runs even when the local write failed, because the centre's acceptance stands either
        // way.
        if (s.afterAccepted)
            s.afterAccepted();
    } else if (!FtpParams.ErrorMsg.isEmpty() || s.unansweredIsRefused) {
        try {
            if (s.writeRefused)
                s.writeRefused();
        } catch (const std::exception&) {
            ShowError(u"保存失败!"_s);
        }
        // The outcome stays Refused when writeRefused throws: it reports the centre's side, not
        // the local write.
        outcome = RecordSendOutcome::Refused;
    } else {
        return RecordSendOutcome::NoAnswer;
    }
    if (centre.showResult)
        centre.showResult(outcome == RecordSendOutcome::Accepted ? u"1"_s : u"0"_s, s.ywlx);
    return outcome;
}

bool RecordSendResult::allAccepted() const
{
    for (RecordSendOutcome o : outcomes)
        if (o != RecordSendOutcome::Accepted)
            return false;
    // Without this test an empty list of files would count as fully accepted.
    return !outcomes.isEmpty();
}

RecordSendResult SendRecordFiles(const QList<RecordSend>& sends, const RecordCentre& centre)
{
    RecordSendResult r;
    for (const RecordSend& s : sends) {
        const RecordSendOutcome o = SendRecordFile(s, centre);
        r.outcomes.append(o);
        if (o == RecordSendOutcome::Accepted)
            r.accepted += s.accounts;
    }
    if (r.anyAccepted() && !r.allAccepted()) {
        QStringList parts;
        for (qsizetype i = 0; i < sends.size(); ++i)
            parts << (sends[i].file.basic ? kBasicName : kSuppName) + outcomeText(r.outcomes[i]);
        ShowInfo(parts.join(u'，') + u"。已受理的人员已从列表中移除，其余人员仍在列表中。"_s);
    }
    return r;
}

bool AcceptedSinceStaffDownload(const QString& account)
{
    // Moments where the download and the row both have one; else the days, a business of the download's
    // own day then counting as seen.
    const QString moment = SysParamValue(QString::fromLatin1(kStaffDownloadMomentParam)).trimmed();
    // The moments are compared as text, so the download's has to be kept in the same form as
    // opertime for the order to hold.
    return DM->Conn
               .scalar(u"select count(*) from ZLOperSerial where pri_account = ? and result = '1' and "
                       "iif(? <> '' and ifnull(opertime, '') <> '', opertime > ?, workdate > ?)"_s,
                       {account, moment, moment, SysInfo.ZGXXTime})
               .toInt() > 0;
}

void DropAcceptedRows(QList<QStringList>& rows, int accountCol, const QStringList& accepted)
{
    QList<QStringList> kept;
    for (const QStringList& row : rows)
        if (!accepted.contains(row.value(accountCol).trimmed()))
            kept.append(row);
    // When nothing was dropped the rows keep the numbers they had; otherwise 1, 2, 3 without the
    // second becomes 1, 2.
    if (kept.size() == rows.size())
        return;
    for (qsizetype i = 0; i < kept.size(); ++i)
        if (!kept[i].isEmpty())
            kept[i][0] = QString::number(i + 1);
    rows = kept;
}
