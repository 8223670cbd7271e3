/*
 * Carries a list of people from entry or workbook import through the centre's check to submission
 * as transfer-in files. Rows are plain string lists addressed by the kZr columns, so the code that
 * builds a row must keep that cell order. VerifyBatchTransferIn edits the caller's list in place:
 * duplicates go first, then each remaining person is copied into the global ZRCK for the centre's
 * hook, and people it turns down move to the failure list. SubmitBatchTransferIn splits what is
 * left by account type and reports one combined result, leaving the list itself unchanged.
 */
#include "BatchTransferIn.h"

#include "GridExport.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DateRules.h"
#include "DirectConnectLog.h"
#include "IdCard.h"
#include "Interaction.h"
#include "Messages.h"
#include "Records.h"
#include "TextUtils.h"
#include "Workbook.h"

#include <QFileInfo>

using zkw::workbook::Sheet;

namespace {

void setRow(Sheet& sheet, int row, const QStringList& texts)
{
    for (int c = 0; c < texts.size(); ++c)
        sheet.setText(row, c, texts[c]);
}

// The failure list's row of a list row and its reason.
QStringList failureRow(const QStringList& row, const QString& reason)
{
    // Seven cells in the order of TransferInFailureHeaders, which differs from the kZr order: type
    // and account come before name and ID.
    return {row[kZrNo], row[kZrType], row[kZrAccount], row[kZrName], row[kZrId], row[kZrCardType], reason};
}

// ListCheck1: false when the user cancelled at a duplicate.
bool removeDuplicates(BatchRows& rows)
{
    // Each row is compared only with the rows above it, so the first occurrence of an account
    // stays. The index does not advance after a removal: with accounts A, B, A, A the third row is
    // removed, the fourth slides into index 2 and is asked about next, again as row 3.
    for (int i = 0; i < rows.size();) {
        bool repeated = false;
        // Only the account text decides, compared exactly; a differing name or type does not make
        // the row distinct.
        for (int j = 0; j < i && !repeated; ++j)
            repeated = rows[j][kZrAccount] == rows[i][kZrAccount];
        if (!repeated) {
            ++i;
            continue;
        }
        if (AskOkCancel(QStringLiteral("第") + QString::number(i + 1) + QStringLiteral("行，姓名：") + rows[i][kZrName] +
                        QStringLiteral("，账号：") + rows[i][kZrAccount] +
                        QStringLiteral("，在转入列表中有重复记录，是否删除后继续处理其他记录!")) != IDOK)
            return false;
        rows.removeAt(i);
        // Done after each removal and not once at the end, so the number column is right even when
        // the user cancels at a later duplicate.
        RenumberBatchRows(rows);
    }
    return true;
}

} // namespace

QStringList BatchTransferInHeaders()
{
    return {QString(), QStringLiteral("姓名"), QStringLiteral("证件号码"), QStringLiteral("账户类型"),
            QStringLiteral("公积金账号"), QStringLiteral("填表日期"), QStringLiteral("证件类型"), QString()};
}

QStringList TransferInFailureHeaders()
{
    return {QString(), QStringLiteral("账户类型"), QStringLiteral("公积金账号"), QStringLiteral("姓名"),
            QStringLiteral("证件号码"), QStringLiteral("证件类型"), QStringLiteral("错误原因")};
}

CheckResult CheckBatchTransferInPerson(const TransferInInput& in)
{
    if (in.zhlx.trimmed().isEmpty())
        return RefuseWith(ShowError, "必须选择账户类型!", "ComboBox1");
    const QString name = in.name.trimmed();
    if (name.isEmpty())
        return RefuseWith(ShowInfo, "姓名不能为空！", "Edit3");
    if (!IsChineseText(name, TransferInNameSigns()))
        return RefuseWith(ShowError, "姓名只能包含中文字符！", "Edit3");
    const QString id = in.idNumber.trimmed();
    // Only card type "01A" has its number checked for length and validity; numbers of other types
    // get just the character check below.
    if (in.cardType == QLatin1String("01A")) {
        if (id.size() != 18)
            return RefuseWith(ShowError, "必须输入18位身份证号码！", "Edit4");
        if (!IsValidId18(id))
            return RefuseWith(ShowError, "18位身份证号码输入不正确，若包含x，请使用X！", "Edit4");
    }
    if (in.account.trimmed().size() != 12)
        return RefuseWith(ShowError, "请输入12位公积金账号！", "Edit5");
    // Name and ID number are tested as one string, so a refusal names the name field whichever of
    // the two held the character.
    if (!CheckIllegalChars(in.name + in.idNumber))
        return CheckResult::refuse(QStringLiteral("Edit3"));
    return CheckResult::pass();
}

QStringList MakeBatchTransferInRow(const QString& name, const QString& id, const QString& zhlx, const QString& account,
                                   const QDate& date, const QString& cardTypeText)
{
    // The cells must follow BatchTransferInColumn. The first stays empty until the list is
    // numbered, the last until verification writes a message. An invalid date becomes an empty
    // text.
    return {QString(), name, id, NameOfZhlx(zhlx), account,
            date.toString(QStringLiteral("yyyyMMdd")), cardTypeText, QString()};
}

ImportRunnerOptions BatchTransferInImport(const std::function<void(const QStringList&)>& append)
{
    ImportRunnerOptions o;
    o.picKind = QStringLiteral("批量转入");
    o.picName = QStringLiteral("image/plzr.png");
    o.columns = 1; // a row without a name is skipped, wherever it stands
    o.emptyRowEndsRun = false;
    o.doneMessage = QStringLiteral("导入成功！");
    // Only a text with a code can be sent: a title item is no card type.
    QStringList cardTypes;
    for (const QString& item : CodeList216)
        if (!CodeOf(item).isEmpty())
            cardTypes << TextOf(item);
    // Both captures are copies because the returned options outlive this function's locals. A row
    // reaches `append` only after all its cells passed, so a refused row never enters the list
    // half filled.
    o.readRow = [append, cardTypes](const Sheet& sheet, int row) {
        QStringList out;
        if (!ReadTransferInImportRow(sheet, row, cardTypes, out))
            return false;
        append(out);
        return true;
    };
    return o;
}

bool ExportBatchTransferInList(const BatchRows& rows)
{
    if (rows.isEmpty()) {
        ShowInfo(QStringLiteral("没有记录，不能导出!"));
        return false;
    }
    Sheet sheet;
    setRow(sheet, 0, {QStringLiteral("姓名"), QStringLiteral("身份证号"), QStringLiteral("账户类型"), QStringLiteral("公积金账号"),
                      QStringLiteral("填表日期")});
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        // List row r goes to sheet row r + 1, below the headers. The type name is turned back into
        // its code first, because BatchTypeText works from the code; the date goes from "yyyyMMdd"
        // to its date text.
        setRow(sheet, r + 1,
               {row[kZrName], row[kZrId], BatchTypeText(ZhlxOfName(row[kZrType])), row[kZrAccount], YmdToDate(row[kZrDate])});
    }
    return SaveSheetAs(sheet, QStringLiteral("保存成功!"));
}

bool ExportTransferInFailures(const BatchRows& failures)
{
    Sheet sheet;
    // The number column is dropped from headers and rows alike, which keeps the remaining six
    // columns aligned.
    setRow(sheet, 0, TransferInFailureHeaders().mid(1));
    for (int r = 0; r < failures.size(); ++r)
        setRow(sheet, r + 1, failures[r].mid(1));
    return SaveSheetAs(sheet, QStringLiteral("导出成功！"));
}

TransferInVerification VerifyBatchTransferIn(BatchRows& rows, const std::function<void(int, int)>& progress)
{
    TransferInVerification result;
    // The result starts out as Cancelled, so returning it untouched reports the cancel; duplicates
    // confirmed before that stay removed.
    if (!removeDuplicates(rows))
        return result;
    if (rows.isEmpty()) {
        ShowError(QStringLiteral("没有可处理的数据！"));
        result.outcome = TransferInVerifyOutcome::Empty;
        return result;
    }
    const TransferInCentre& centre = TransferInCentreHooks();
    // Fixed before the loop because rows shrink as people are refused; progress counts people
    // checked, so it still ends at this total.
    const int total = int(rows.size());
    int checked = 0;
    for (int i = 0; i < rows.size();) {
        QStringList& row = rows[i];
        // A fresh record per person keeps the previous person's Return_name from being compared
        // with this one.
        ZRCK = TZRCK{};
        // The name the file will carry (trimmed) is the one the centre checks.
        ZRCK.Name = row[kZrName].trimmed();
        ZRCK.id_card_num = row[kZrId];
        // The check takes "1" and "2" for the account type, whereas SubmitBatchTransferIn works
        // with the codes from ZhlxOfName, such as "10".
        ZRCK.ZHLX = row[kZrType] == kBasicName ? QStringLiteral("1") : QStringLiteral("2");
        ZRCK.pri_account = row[kZrAccount];
        ZRCK.zjlx = CodeOfText(CodeList216, row[kZrCardType]);
        // Without an installed hook the person counts as not confirmed. Return_name has two
        // readings: after a confirmation it is the name to compare, otherwise it is used unchanged
        // as the refusal's reason.
        const bool confirmed = centre.confirm && centre.confirm();
        if (progress)
            progress(++checked, total);
        if (confirmed && ZRCK.Name == ZRCK.Return_name) {
            ++i;
            continue;
        }
        // A name the centre holds otherwise is not sent: it leaves the list like a refusal.
        row[kZrMessage] = confirmed ? QStringLiteral("输入姓名不匹配，检测到的姓名为：") + ZRCK.Return_name : ZRCK.Return_name;
        // Copied before removeAt, since `row` refers into the list and no longer means this person
        // afterwards. The number copied is the one from before the final renumbering, so a failure
        // keeps the position the person had during the check.
        result.failures << failureRow(row, row[kZrMessage]);
        rows.removeAt(i);
    }
    RenumberBatchRows(rows);
    result.outcome = TransferInVerifyOutcome::Checked;
    return result;
}

BatchTransferInSubmit SubmitBatchTransferIn(const BatchRows& rows, bool verified)
{
    // Verification is demanded only when all three direct-connect flags are set; otherwise an
    // unverified list may go on to the question.
    if (SysInfo.isConn && SysInfo.isZRZL && DBFormInfo.isZL && !verified) {
        ShowInfo(QStringLiteral("直联操作，需要先进行校验"));
        return BatchTransferInSubmit::NotSent;
    }
    if (rows.isEmpty()) {
        ShowError(QStringLiteral("请先把需要转入的人员存放到下面的列表中！"));
        return BatchTransferInSubmit::NotSent;
    }
    if (AskYesNo(QStringLiteral("直联业务，提交正式受理，您是否确认提交？")) != IDYES)
        return BatchTransferInSubmit::Cancelled;
    QList<TZHY> lists[2]; // basic, supplementary
    for (const QStringList& row : rows) {
        TZHY e;
        e.Name = row[kZrName].trimmed();
        e.Account = row[kZrAccount].trimmed();
        e.CardId = row[kZrId].trimmed();
        e.ZHLX = ZhlxOfName(row[kZrType].trimmed());
        // Any type other than "10" lands in the supplementary list, so no row is dropped.
        lists[e.ZHLX == QLatin1String("10") ? 0 : 1] << e;
    }
    bool everyFile = true;
    bool sent = false;
    for (const QList<TZHY>& list : lists) {
        if (list.isEmpty())
            continue;
        // The call stands before `|| sent` on purpose: the other way round, a sent basic file
        // would short-circuit the supplementary one. The success flag is global, so it is read
        // right after each file. If the basic file succeeds and the supplementary one fails, sent
        // is true and everyFile false, which gives the flag "0".
        sent = SubmitTransferIn(list, 0) || sent;
        everyFile = everyFile && FtpParams.isSuccess == 1;
    }
    // Nothing went out: the file's message is all, no result box follows and the list stays.
    if (!sent)
        return BatchTransferInSubmit::NotSent;
    ZLRetYwlx = kTransferInYwlx;
    ZLRetFlag = everyFile ? QStringLiteral("1") : QStringLiteral("0");
    if (const TransferInCentre& centre = TransferInCentreHooks(); centre.showResult)
        centre.showResult(ZLRetFlag, ZLRetYwlx);
    return BatchTransferInSubmit::Submitted;
}
