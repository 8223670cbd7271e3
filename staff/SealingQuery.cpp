/*
 * Checks what was typed for a sealing query, fills the shared ZGFCQuery from it and starts the
 * operation. RunSealingQuery keeps the order: the checks must pass before ZGFCQuery is touched, so
 * a refusal leaves the previous query in place. Checking and filling trim the input in the same
 * way and so see the same values.
 */
#include "SealingQuery.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "IdCard.h"
#include "OnlineOperations.h"
#include "TextUtils.h"

namespace {

const QString kIdCard = QStringLiteral("01A");

TSealingCheck refuse(const char* message, TSealingCheck::Field field)
{
    return {QString::fromUtf8(message), field};
}

TSealingCheck checkAccount(const QString& account, bool basic)
{
    using F = TSealingCheck::Field;
    if (account.size() != 12)
        return refuse("职工账号必须输入12位！", F::Account);
    const bool supp = account.startsWith(QLatin1String("209"));
    const bool basicSuffix = account.mid(9, 3) == QLatin1String("205");
    if (!supp && !basicSuffix)
        return refuse("职工账号输入不正确！", F::Account);
    // The prefix 209 marks a supplementary account, 205 in the last three places a basic one. With
    // basic set, 209604172954 is refused here; an account carrying both marks is refused for
    // either type.
    if ((basicSuffix && !basic) || (supp && basic))
        return refuse("职工账号输入错误！", F::Account);
    return {};
}

TSealingCheck checkIdCard(const QString& id)
{
    using F = TSealingCheck::Field;
    if (id.size() != 15 && id.size() != 18)
        return refuse("身份证号位数错误！", F::IdNumber);
    if (id.size() == 15 && !IsValidId15Date(id))
        return refuse("15位身份证号错误！", F::IdNumber);
    if (id.size() == 18 && !IsValidId18(id))
        return refuse("18位身份证号错误，若包含x，请使用X！", F::IdNumber);
    return {};
}

} // namespace

QStringList SealingCardTypes()
{
    QStringList items;
    for (const QString& item : CodeList216)
        if (CodeOf(item) == kIdCard || CodeOf(item) == QLatin1String("04M"))
            items << item;
    return items;
}

TSealingCheck CheckSealingQuery(const TSealingInput& in)
{
    const QString account = TrimBlanks(in.account);
    const QString id = TrimBlanks(in.idNumber);
    if (account.isEmpty() && id.isEmpty())
        return refuse("请填写职工账号或身份证号！", TSealingCheck::Field::Account);
    if (!account.isEmpty())
        if (TSealingCheck c = checkAccount(account, in.basic); !c.ok())
            return c;
    // Only the "01A" card type has its number checked, and this happens even when an account is
    // given and the query will go by account.
    if (in.cardType == kIdCard && !id.isEmpty())
        return checkIdCard(id);
    return {};
}

void FillSealingQuery(const TSealingInput& in)
{
    ZGFCQuery = {};
    ZGFCQuery.cardType = in.cardType;
    ZGFCQuery.acctType = in.basic ? QStringLiteral("1") : QStringLiteral("2");
    const QString account = TrimBlanks(in.account);
    if (!account.isEmpty()) {
        ZGFCQuery.queryType = QStringLiteral("1");
        ZGFCQuery.pri_account = account;
        // The account wins when both are typed; the ID number is then not sent.
        return;
    }
    const QString id = TrimBlanks(in.idNumber);
    ZGFCQuery.queryType = QStringLiteral("2");
    ZGFCQuery.pri_account = id.size() == 15 ? Id15To18(id) : id;
}

TSealingCheck RunSealingQuery(const TSealingInput& in)
{
    const TSealingCheck c = CheckSealingQuery(in);
    if (!c.ok())
        return c;
    FillSealingQuery(in);
    WebZGFCQuery();
    return c;
}
