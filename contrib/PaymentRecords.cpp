/*
 * Builds the queries of the five payment lists, refreshes the centre's copies and carries a
 * payment's result into the local tables. What differs between lists is mostly held in kLists,
 * reached through ListInfo. QueryPaymentResult is the one path that moves a record: it passes its
 * question and answer through the global ZLHBJInfo, changes the tables in one transaction and then
 * stores the payer account or shows a message. The SQL builders only return text and bound values;
 * running them is the caller's part.
 */
#include "PaymentRecords.h"

#include "AccountData.h"
#include "Amounts.h"
#include "BusinessPdf.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DirectConnectLog.h"
#include "Messages.h"
#include "NetworkTest.h"
#include "OnlineOperations.h"
#include "PaymentNotice.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "TextUtils.h"

#include <QDateTime>
#include <QFile>

namespace {

// Indexed by the numeric value of PaymentList, so the entries must stand in the order of that
// enum. The two local lists have no download and leave those texts empty.
const PaymentListInfo kLists[] = {
    {QStringLiteral("ZLOperSerial_HJ_BG"), QStringLiteral("aqZLHJ_BG"), QStringLiteral("753"),
     QStringLiteral("download/0753.bz2"), QStringLiteral("ZLLogsHJ"), QStringLiteral("ZLOperSerial_HJ_BG_UpdateTime"),
     QStringLiteral("更新汇缴业务记录失败，请检查网络或稍后再试！"),
     QStringLiteral("当前汇缴业务记录更新时间：%1，若在此时间之后，办理过汇缴业务，请更新业务记录。")},
    {QStringLiteral("ZLOperSerial_BJ_BG"), QStringLiteral("aqZLBJ_BG"), QStringLiteral("754"),
     QStringLiteral("download/0754.bz2"), QStringLiteral("ZLLogsBJ"), QStringLiteral("ZLOperSerial_BJ_BG_UpdateTime"),
     QStringLiteral("更新补缴业务记录失败，请检查网络或稍后再试！"),
     QStringLiteral("当前补缴业务记录更新时间：%1，若在此时间之后，办理过补缴业务，请更新业务记录。")},
    // The deferred-unit list has its own query (the remittance list's would show another table's rows).
    {QStringLiteral("ZLOperSerial_HJ_BG_YQ"), QStringLiteral("aqZLHJ_BG"), QStringLiteral("757"),
     QStringLiteral("download/0757.bz2"), QStringLiteral("ZLLogsHJ_YQ"), QStringLiteral("ZLOperSerial_HJ_BGYQUpdateTime"),
     QStringLiteral("更新缓缴企业汇缴补缴业务记录失败，请检查网络或稍后再试！"),
     QStringLiteral("当前缓缴企业汇缴补缴业务记录更新时间：%1，若在此时间之后，办理过汇缴业务，请更新业务记录。")},
    {QStringLiteral("ZLOperSerial_HJ"), QStringLiteral("aqZLHJ"), {}, {}, {}, {}, {}, {}},
    {QStringLiteral("ZLOperSerial_BJ"), QStringLiteral("aqZLBJ"), {}, {}, {}, {}, {}, {}},
};

} // namespace

const PaymentListInfo& ListInfo(PaymentList list) { return kLists[int(list)]; }

// Relies on the three centre lists standing first in the enum; a new local list must be added
// after Deferred.
bool IsCentreList(PaymentList list) { return int(list) <= int(PaymentList::Deferred); }

bool IsSupplementaryList(PaymentList list)
{
    return list == PaymentList::Supplementary || list == PaymentList::LocalSupplementary;
}

QString PaymentListBaseSql(PaymentList list)
{
    // The condition that holds for every row lets the callers append each filter with " and"
    // without asking whether it is the first.
    QString sql = QStringLiteral("select * from ") + ListInfo(list).table + QStringLiteral(" where 1 = 1");
    // The local remittance list shows the records up to its fixed cut-off only.
    if (list == PaymentList::LocalRemittance)
        sql += QStringLiteral(" and workdate <= '20190327'");
    return sql;
}

// Each condition is added together with its value, because the placeholders are filled by
// position. Values left in params by an earlier call are dropped first.
QString PaymentListSql(PaymentList list, const PaymentFilter& f, zkw::db::Params& params)
{
    QString sql = PaymentListBaseSql(list);
    params = {};
    if (const QString zhlx = TrimBlanks(f.zhlx); !zhlx.isEmpty()) {
        sql += QStringLiteral(" and zhlx = ?");
        params.positional << zhlx;
    }
    const QString result = f.resultText;
    // This list is filtered on the text in remark, the others on the code in result. Any other
    // choice than success, all or empty counts as failure here, while the other lists ignore an
    // unknown choice.
    if (list == PaymentList::Supplementary) {
        if (result == QStringLiteral("成功")) {
            sql += QStringLiteral(" and remark = ?");
            params.positional << QStringLiteral("成功");
        } else if (!result.isEmpty() && result != QStringLiteral("全部")) {
            sql += QStringLiteral(" and remark = ?");
            params.positional << QStringLiteral("失败");
        }
    } else if (result == QStringLiteral("成功") || result == QStringLiteral("失败")) {
        sql += QStringLiteral(" and result = ?");
        params.positional << (result == QStringLiteral("成功") ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (IsSupplementaryList(list) && !TrimBlanks(f.operid).isEmpty()) {
        sql += QStringLiteral(" and operid like ? escape '\\'");
        params.positional << LikeContains(TrimBlanks(f.operid));
    }
    if (list == PaymentList::Supplementary && !TrimBlanks(f.voucherNum).isEmpty()) {
        sql += QStringLiteral(" and voucher_num like ? escape '\\'");
        params.positional << LikeContains(TrimBlanks(f.voucherNum));
    }
    // Both days are included. The dates are compared as text, which works because yyyyMMdd sorts
    // like the calendar: "20190131" comes before "20190201".
    if (f.useDates) {
        sql += QStringLiteral(" and workdate >= ? and workdate <= ?");
        params.positional << f.from.toString(QStringLiteral("yyyyMMdd")) << f.to.toString(QStringLiteral("yyyyMMdd"));
    }
    return sql;
}

QString UpdateTimeText(PaymentList list, QString* time)
{
    const QString t = TrimBlanks(SysParamValue(ListInfo(list).updateRow));
    if (time)
        *time = t;
    return ListInfo(list).timeLabel.arg(t);
}

bool RefreshPaymentList(PaymentList list)
{
    const PaymentListInfo& info = ListInfo(list);
    // The update time is written last, after guard and import have both succeeded, so the label
    // cannot claim a refresh that did not take place.
    if (!CheckJY())
        return false;
    if (!RefreshDownloadedLog(QStringLiteral("?opcode=") + info.opcode, info.localFile, info.loadOp, info.failedText))
        return false;
    ExecSql(DM->aqTemp, QStringLiteral("update SysParam set ValueChar = ? where ParamID = ?"),
            {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), info.updateRow});
    return true;
}

QString AgreementFailureText()
{
    const QString sep = QStringLiteral("\n\r");
    return QStringLiteral("如缴存失败，报错为“协议检查失败协议付款方户名不符”，单位输入信息无误的情况下，可能是：") +
           QString(13, u' ') + sep +
           QStringLiteral("1、单位更改过名称，但之前与开户行签订的协议对应的仍是原先的名称，单位可与开户行确认，如是原先的名") +
           QString(4, u' ') + sep + QStringLiteral("称，建议注销原先的协议后重新签订。") + sep +
           QStringLiteral("2、单位名称中含有括号，建议尝试切换全半角后发起交易，如仍然报上述错误，可与开户行确认是否协议对应") +
           QString(4, u' ') + sep + QStringLiteral("户名问题所致。");
}

// Asks the centre about one order and applies the answer. NotAsked means the request itself did
// not succeed and no table was touched; an answer with an unknown code counts as Pending, so a
// payment is never taken as paid or failed on a code other than "0000" or "0002".
ResultOutcome QueryPaymentResult(PaymentList list, const QString& operid, const QString& zhlx)
{
    // The globals are emptied before the question is put in, so that no value of an earlier
    // payment stays in the fields read below.
    ClearZlHbjInfo();
    ZLHBJInfo.sOperid = operid;
    ZLHBJInfo.sZHLX = zhlx;
    const bool supplementary = IsSupplementaryList(list);
    if (!(supplementary ? WebGetBJZFFlag() : WebGetHJZFFlag()))
        return ResultOutcome::NotAsked;
    const QString code = ZLHBJInfo.sJYResult;
    const QString message = ZLHBJInfo.sMsg;
    const ResultOutcome outcome = code == QStringLiteral("0000")   ? ResultOutcome::Paid
                                  : code == QStringLiteral("0002") ? ResultOutcome::Failed
                                                                   : ResultOutcome::Pending;
    // The outcome sets two columns: paid gives result "2222" with zfflag "2", failed "2222" with
    // "3", and pending "0001" with "1". Only zfflag tells paid from failed.
    const QString zfflag = outcome == ResultOutcome::Paid ? QStringLiteral("2")
                           : outcome == ResultOutcome::Failed ? QStringLiteral("3")
                                                              : QStringLiteral("1");
    const QString result = outcome == ResultOutcome::Pending ? QStringLiteral("0001") : QStringLiteral("2222");
    const QString table = ListInfo(list).table;
    zkw::db::Query& q = DM->aqTemp;
    {
        zkw::db::Transaction t(DM->Conn);
        // The local supplementary list keeps its result column as it was.
        if (list == PaymentList::LocalSupplementary)
            ExecSql(q, QStringLiteral("update ") + table + QStringLiteral(" set zfflag = ?, remark = ? where operid = ?"),
                    {zfflag, message, operid});
        else
            ExecSql(q,
                    QStringLiteral("update ") + table + QStringLiteral(" set result = ?, zfflag = ?, remark = ? where operid = ?"),
                    {result, zfflag, message, operid});
        // Once paid, the supplementary entries tied to this order are removed. After a failure
        // they are kept and only lose their tie to the trace number.
        if (supplementary && outcome == ResultOutcome::Paid)
            ExecSql(q, QStringLiteral("delete from RPT_BJ where Operid_ZL = ?"), {operid});
        if (supplementary && outcome == ResultOutcome::Failed)
            ExecSql(q, QStringLiteral("update RPT_BJ set Operid_ZL = null where Operid_ZL = ?"), {operid});
        // The centre's record of an order settles our timeout of it, which has no trace number to ask by.
        if (outcome != ResultOutcome::Pending &&
            (list == PaymentList::Remittance || list == PaymentList::Supplementary)) {
            // The local timeout of a remittance is matched by month, which the caller does not
            // pass, so it is read from the centre's row. A supplementary payment is matched by
            // account type alone and leaves the month empty.
            QString month;
            if (!supplementary &&
                OpenSql(q, QStringLiteral("select hjyf from ") + table + QStringLiteral(" where operid = ? limit 1"),
                        {operid}) > 0)
                month = q.fieldByName(QStringLiteral("hjyf")).asString().trimmed();
            SettlePendingOrders(supplementary, zhlx, month, zfflag);
        }
        t.commit();
    }
    // Other pending codes are recorded without this message; the caller still learns of them
    // through the returned outcome.
    if (outcome == ResultOutcome::Pending && code == QStringLiteral("0001"))
        ShowInfo(QStringLiteral("业务正在处理中，请稍后查询。"));
    // Runs after the commit, so a problem while storing the payer account cannot undo the recorded
    // payment. The payer fields come from the list's own row, and a row without an account stores
    // nothing.
    if (outcome == ResultOutcome::Paid) {
        if (OpenSql(q, QStringLiteral("select * from ") + table + QStringLiteral(" where operid = ? limit 1"), {operid}) > 0) {
            const auto f = [&q](const char* name) { return q.fieldByName(QString::fromLatin1(name)).asString(); };
            ZLHBJInfo.sAccount = f("account");
            ZLHBJInfo.sBankName = f("bankname");
            ZLHBJInfo.sAccountname = f("accountname");
            ZLHBJInfo.sQs_account = f("qs_account");
            ZLHBJInfo.sMobile = f("mobile");
            ZLHBJInfo.sOrgaCode = f("orgacode");
            if (!TrimBlanks(ZLHBJInfo.sAccount).isEmpty())
                SavePayerAccount();
        }
    }
    if (outcome == ResultOutcome::Failed && (list == PaymentList::Remittance || list == PaymentList::Supplementary))
        ShowError(AgreementFailureText());
    return outcome;
}

// The supplementary lists use another form than the remittance ones. A failed download ends here,
// since FtpParams.LocalFile would then not name this voucher.
void SavePaymentVoucher(PaymentList list, const QString& operid, const QString& zhlx)
{
    const QString form = IsSupplementaryList(list) ? QStringLiteral("bzds7") : QStringLiteral("bzds6");
    if (!DownloadBzdsPdf(form, operid, zhlx))
        return;
    OfferPdfCopy(FtpParams.LocalFile);
}

// Reads the row the query stands on and neither opens nor moves it, so the caller must have placed
// it first. Clearing beforehand keeps fields not set here from carrying over another payment's
// data into the print.
void FillRemittanceVoucher(zkw::db::Query& q)
{
    ClearZlHbjInfo();
    TZLHBJInfo& r = ZLHBJInfo;
    r.sYWLX = QStringLiteral("汇缴");
    const auto f = [&q](const char* name) { return q.fieldByName(QString::fromLatin1(name)).asString(); };
    r.sZHLX = f("zhlx");
    r.sOperid = f("operid");
    r.sWorkDate = f("workdate");
    r.sHJDate = f("hjyf");
    r.sAmount = f("hjje");
    r.sNumber = f("hjrs");
    r.sAccount = f("account");
    r.sAccountname = f("accountname");
    r.sBankName = f("bankname");
    r.sEncryption = f("Encryption");
}

bool FetchVoucherByTrace()
{
    ClearZlHbjInfo();
    ZLHBJInfo.sYWLX = QStringLiteral("汇缴");
    QString text;
    InputTextDialog(QStringLiteral("汇缴"), QStringLiteral("请输入补打凭证的\"流水号\"：") + QString(8, u' '), {}, text);
    ZLHBJInfo.sOperid = text;
    // A blank entry ends it before the centre is asked; by then ZLHBJInfo has already been
    // cleared.
    if (TrimBlanks(text).isEmpty())
        return false;
    return WebHJPZ();
}

QString PaymentDetailSql(bool centre, const QString& key, const QString& account, const QString& name,
                         zkw::db::Params& params)
{
    params = {};
    QString sql;
    if (centre) {
        // An inner join: a detail row whose account has no entry in tb02_private does not appear
        // in the centre's list.
        sql = QStringLiteral("select d.*, p.name as name from ZLOperSerial_BJ_Detail_BG d join tb02_private p on "
                             "p.pri_account = d.pri_account where d.voucher_num = ?");
    } else {
        sql = QStringLiteral("select d.* from ZLOperSerial_BJ_Detail d where d.operid = ?");
    }
    // The key is bound first, then account, then name, in the order their placeholders appear in
    // the text.
    params.positional << key;
    if (!TrimBlanks(account).isEmpty()) {
        sql += QStringLiteral(" and d.pri_account like ? escape '\\'");
        params.positional << LikeContains(TrimBlanks(account));
    }
    if (!TrimBlanks(name).isEmpty()) {
        // The local name is worked out in the condition. An account of five characters is looked
        // up in tb_anolog alone; a longer one such as twelve digits takes the name from
        // tb02_private, and from RPT_BG only when that gives none. With no name found it compares
        // as an empty text.
        sql += centre ? QStringLiteral(" and p.name like ? escape '\\'")
                      : QStringLiteral(
                            " and ifnull(case when length(d.pri_account) = 5 then (select a.name from tb_anolog a where "
                            "a.anolog_account = d.pri_account order by a.rowid limit 1) else ifnull((select p.name from "
                            "tb02_private p where p.pri_account = d.pri_account order by p.rowid limit 1), (select b.name "
                            "from RPT_BG b where b.pri_account = d.pri_account order by b.rowid limit 1)) end, '') like ? "
                            "escape '\\'");
        params.positional << LikeContains(TrimBlanks(name));
    }
    return sql;
}
