/*
 * Submits a change of the contribution ratio, logs the centre's answer and describes the matching
 * audit form. SubmitBltz passes data through the global BLTZ record: it clears it, fills in
 * account type and ratio, calls WebBLTZ and then writes the record to the table that BltzLogSql
 * reads.
 */
#include "Bltz.h"

#include "AccountData.h"
#include "Amounts.h"
#include "AuditForm.h"
#include "BusinessRecords.h"
#include "Clock.h"
#include "DataModule.h"
#include "Messages.h"
#include "OnlineOperations.h"
#include "Records.h"

BltzRun SubmitBltz(const QString& zhlx, const QString& ratioText)
{
    BLTZ = {};
    // By the chosen item's code: the code list names the basic fund "住房公积金", so its text never
    // equals "基本公积金".
    const bool basic = zhlx.trimmed() == ZhlxCode(QStringLiteral("0"));
    BLTZ.ZHLX = ZhlxCode(basic ? QStringLiteral("0") : QStringLiteral("1"));
    BLTZ.rate = ratioText.trimmed();
    // Without an answer nothing is logged. Answered does not mean accepted: the caller finds that
    // in BLTZ.bSucceed.
    if (!WebBLTZ())
        return BltzRun::NotAnswered;
    try {
        zkw::db::Transaction t(DM->Conn);
        DM->Conn.exec(QStringLiteral("insert into ZLOperSerial_BLTZ (OPERID, workdatetime, unit_code, acct_type, BL, RETCODE, "
                                     "retmsg) values (?, ?, ?, ?, ?, ?, ?)"),
                      {BLTZ.operid, Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                       basic ? SysInfo.Account : SuppAccountOf(SysInfo.Account), BLTZ.ZHLX, BLTZ.rate,
                       BLTZ.bSucceed ? QStringLiteral("1") : QStringLiteral("0"), BLTZ.retMsg});
        t.commit();
    } catch (const std::exception&) {
        // The centre has answered: the outcome stands even when the log could not keep it.
        ShowError(QStringLiteral("缴存比例变更日志保存失败，网上业务流水号：") + BLTZ.operid);
    }
    return BltzRun::Answered;
}

QString BltzLogSql()
{
    // SubmitBltz stores "1" or "0", so a refusal shows as "办理失败"; a null or empty code shows as an
    // unknown result. Both unknown labels end in a blank, which a comparison must include.
    return QStringLiteral(
        "select operid, workdatetime, unit_code, "
        "case when ifnull(retcode, '') = '' then '未知结果 ' when retcode = '1' then '办理成功' else '办理失败' end "
        "as retcode_cn, "
        "case when acct_type = '10' then '基本' when acct_type = '20' then '补充' else '未知业务类型 ' end as acct_type_cn, "
        "BL, retcode, retmsg from ZLOperSerial_BLTZ");
}

const AuditFormKind& BltzAuditForm(bool list)
{
    static const auto kind = [](bool networkFirst) {
        AuditFormKind k;
        k.prefix = QStringLiteral("缴存比例变更审核表_");
        k.servlet = QStringLiteral("/DownloadServlet");
        // A trace of "123" gives "?opcode=759&date=123".
        k.query = [](const QString& trace) { return QStringLiteral("?opcode=759&date=") + trace; };
        // The trace is ignored, so each form is written over the one before it.
        k.tempFile = [](const QString&) { return QStringLiteral("download/0759.pdf"); };
        k.networkFirst = networkFirst;
        return k;
    };
    // Both kinds are built once and live until the program ends, so the returned reference stays
    // valid; they differ only in networkFirst.
    static const AuditFormKind result = kind(false), fromList = kind(true);
    return list ? fromList : result;
}
