/*
 * Puts the chosen reason and date into the shared TQ record, then stores that record as a row of
 * RPT_TQ through SavePreparedBusiness. SaveWithdrawal takes no arguments and checks nothing
 * itself, so CheckWithdrawal must have passed first. The account, the card number and TQ.isZkw are
 * not set here and have to be in TQ beforehand.
 */
#include "WithdrawalApplication.h"

#include "AccountData.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "Messages.h"
#include "PreparedSave.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "TextUtils.h"

using namespace Qt::StringLiterals;

QStringList WithdrawalReasonItems()
{
    QStringList items{QString()};
    for (const QString& item : CodeList100)
        if (!CodeOf(item).isEmpty())
            items << u'(' + CodeOf(item) + u')' + TextOf(item);
    return items;
}

CheckResult CheckWithdrawal(const QString& reasonItem, const QDate& date)
{
    if (reasonItem.trimmed().isEmpty())
        return RefuseWith(ShowError, u"请选择提取原因！"_s, u"ComboBox1"_s);
    // Reached only on a pass: a refusal leaves TQ as it was.
    TQ.WT_ID.clear();
    TQ.Date = date.toString(u"yyyyMMdd"_s);
    // Kept with its "(code)" prefix, because SaveWithdrawal derives the tqyy column from it with
    // ParenText.
    TQ.Course = reasonItem.trimmed();
    TQ.QE = true;
    TQ.JE = u"0"_s;
    TQ.isMoney = true;
    TQ.zAccount.clear();
    return CheckResult::pass();
}

bool SaveWithdrawal()
{
    const auto rows = [](zkw::db::Connection& conn, const QString& operId, const QDateTime&) {
        conn.exec(u"insert into RPT_TQ (operid, workdate, zhlx, pri_account, id_card_num, wtr_id, tqbj, "
                  u"tqyy, tqfs, zrzh) "
                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                  {operId, TQ.Date, ZhlxCode(TQ.isZkw ? u"0"_s : u"1"_s), TQ.Account, TQ.CardId, TQ.WT_ID,
                   TQ.JE.toDouble(), ParenText(TQ.Course), PayModeCode(true), TQ.zAccount});
    };
    return SavePreparedBusiness(rows, CodeOfText(CodeList104, kFormWithdrawalText),
                                u"公积金账号:"_s + TQ.Account + u"提取人身份证号"_s + TQ.CardId + u"提取:"_s +
                                    TQ.JE,
                                u"保存成功！"_s);
}
