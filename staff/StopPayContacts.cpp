/*
 * Checks the contact block field by field and stores it once accepted. The check stops at the
 * first failure and names the field along with the message, while the save does no checking of
 * content itself, so the check has to run before it.
 */
#include "StopPayContacts.h"

#include "Records.h"
#include "ServerIni.h"
#include "TextUtils.h"

#include <QRegularExpression>

namespace {

bool hasDigit(const QString& text)
{
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            return true;
    return false;
}

// As the old integer conversion read a field: leading blanks, a sign, digits, nothing after.
bool readsAsWholeNumber(const QString& text)
{
    // Only ASCII digits count, and a blank after them fails the match.
    static const QRegularExpression whole(QStringLiteral("^ *[+-]?[0-9]+$"));
    return whole.match(text).hasMatch();
}

} // namespace

TStopPayCheck CheckStopPayContacts(const TTJJBXX& c)
{
    const auto refuse = [](const char* text, TJField field) { return TStopPayCheck{false, QString::fromUtf8(text), field}; };
    if (c.ParentUnit.trimmed().isEmpty())
        return refuse("上级主管单位不能为空！", TJField::ParentUnit);
    if (c.address.trimmed().size() <= 4)
        return refuse("联系地址信息不符合规范，请及时通过修改信息更正！", TJField::Address);
    // The length is taken from the trimmed text but the number from the text as typed: " 123456"
    // passes both, "123456 " fails the second.
    if (c.PostCode.trimmed().size() != 6 || !readsAsWholeNumber(c.PostCode))
        return refuse("邮政编码信息不符合规范，请及时通过修改信息更正！", TJField::PostCode);
    if (c.Tel.trimmed().size() <= 7)
        return refuse("联系电话信息不符合规范，请及时通过修改信息更正！", TJField::Tel);
    if (c.Contacter.trimmed().size() < 2 || hasDigit(c.Contacter.trimmed()))
        return refuse("联系人信息不符合规范，请及时通过修改信息更正！", TJField::Contacter);
    // The five texts are joined so that one call covers them all; the message stays empty because
    // that call has shown its own.
    if (!CheckIllegalChars(c.ParentUnit + c.address + c.PostCode + c.Contacter + c.Tel))
        return {false, {}, TJField::None};
    return {};
}

bool SaveStopPayContacts(const TTJJBXX& c)
{
    if (!WriteServerIniValues({{QStringLiteral("ParentUnit"), c.ParentUnit},
                               {QStringLiteral("Address"), c.address},
                               {QStringLiteral("PostCode"), c.PostCode},
                               {QStringLiteral("Contacter"), c.Contacter},
                               {QStringLiteral("Tel"), c.Tel}}))
        return false;
    // The copy in memory follows only a successful write, so a failed save leaves it unchanged.
    TJJBXX = c;
    return true;
}
