/*
 * Turns one workbook row into a list row, checking cells in a fixed order and stopping at the
 * first fault, whose message counts the sheet row from 1. The result is assigned only after the
 * last check, so a refused row leaves `out` untouched.
 */
#include "BatchTransferIn.h"

#include "DateRules.h"
#include "IdCard.h"
#include "Messages.h"
#include "TextUtils.h"
#include "Workbook.h"

using zkw::workbook::Sheet;

bool ReadTransferInImportRow(const Sheet& sheet, int row, const QStringList& cardTypes, QStringList& out)
{
    const QString head = QStringLiteral("导入失败!第") + QString::number(row + 1) + QStringLiteral("行");
    const auto fail = [&](const char* text) {
        ShowInfo(head + QString::fromUtf8(text));
        return false;
    };
    const auto cell = [&](int col) { return sheet.text(row, col).trimmed(); };
    // Read without the trimming the other cells get, so surrounding spaces stay in the list and
    // count towards the length limit.
    const QString name = sheet.text(row, 0);
    const QString id = cell(1), type = cell(2), account = cell(3), cardType = cell(5);
    const QString dateCell = cell(4); // a date cell reads as its "yyyy-MM-dd" text

    if (name.size() > 40)
        return fail("第1列的姓名超过了40位或者没有输入！");
    if (!IsChineseText(name, TransferInNameSigns()))
        return fail("第1列的姓名只能包含中文字符！");
    if (!cardTypes.contains(cardType))
        return fail("第6列的证件类型错误！");
    // Only this card type has its number checked here, by date for 15 digits and by IsValidId18
    // for 18.
    if (cardType == QStringLiteral("身份证")) {
        if (id.size() != 15 && id.size() != 18)
            return fail("第2列的身份证号码位数错误！");
        if (id.size() == 15 && !IsValidId15Date(id))
            return fail("第2列的身份证号码不是合法的15位号码！");
        if (id.size() == 18 && !IsValidId18(id))
            return fail("第2列的身份证号码不是合法的18位号码，若包含x，请使用X！");
    }
    if (type != kBasicName && type != kSuppName)
        return fail("第3列的账户类型格式错误!");
    // Must follow the type check: the account is judged by whether the type is basic, and an
    // unknown type would otherwise be judged as supplementary.
    if (const QString fault = ImportedAccountFault(account, type == kBasicName); !fault.isEmpty()) {
        ShowInfo(head + QStringLiteral("第4列") + fault);
        return false;
    }
    if (!IsDateTimeText(dateCell))
        return fail("第5列不是正确的日期格式！");
    // The list keeps dates without separators, so "2024-03-05" becomes "20240305".
    const QString date = DateOfText(dateCell).toString(QStringLiteral("yyyyMMdd"));
    if (!CheckIllegalChars(name + id + type + account + date + cardType))
        return false;
    out = {QString(), name, id, type, account, date, cardType, QString()};
    return true;
}
