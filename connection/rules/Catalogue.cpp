/*
 * Finds the operation named in SysInfo.Op, sends its request and hands the reply to the
 * operation's own reader. RunCurrentOperation leads the way: FindOperation searches the tables,
 * the connection setting picks the transport, and send() turns the table entry into a call.
 * TKeyList builds the parameter text for such requests, and ConnectionHooks holds functions that
 * other parts install.
 */
#include "Catalogue.h"

#include "FileUpload.h"
#include "Records.h"
#include "RequestSigning.h"
#include "TfWeb.h"
#include "TfWeb2.h"
#include "WebUtils.h"

#include <stdexcept>

namespace {

QString withoutQuestionMark(const QString& path) { return path.endsWith(u'?') ? path.chopped(1) : path; }

// Every operation carries a business: it goes on a connection of its own, so that libcurl never sends it
// again on its own when a reused connection dies after the centre read it (a POST is never reused).
TransportReply send(const TOperation& op, Transport via)
{
    // An operation with its own sender takes over completely; path, keys and flags are then not
    // looked at here.
    if (op.sender)
        return op.sender(op, via);
    const QString path = op.pathOf ? op.pathOf() : QString::fromUtf16(op.path);
    const QString keys = op.keys ? op.keys() : QString();
    const auto once = zkw::net::ConnectionUse::OneShot;
    // Decided before the flags, which therefore affect the browser transport alone.
    if (via == Transport::Signed)
        return SignedTransport().PostSigned(path, keys, once);
    if (op.flags & BrowserPost)
        return TfWeb::NavigatePost(SysInfo.BaseURL + withoutQuestionMark(path), keys);
    if (op.flags & BrowserNoQuery)
        return TfWeb::Navigate(SysInfo.BaseURL + withoutQuestionMark(path), once);
    // Path and keys are joined as they stand, so the "?" has to come from the path.
    return TfWeb::Navigate(SysInfo.BaseURL + path + keys, once);
}

} // namespace

// The comparison is exact, including case, and the first match wins if a name occurs twice. Null
// means that no table has the name.
const TOperation* FindOperation(const QString& name)
{
    for (const auto family :
         {UnitAccountOperations(), DebitAndDictionaryOperations(), StaffOperations(), PaymentOperations()}) {
        for (const TOperation& op : family) {
            if (name == QString::fromUtf16(op.name))
                return &op;
        }
    }
    // The operations that follow a file upload.
    for (const TOperation& op : AfterUploadOperations()) {
        if (name == QString::fromUtf16(op.name))
            return &op;
    }
    return nullptr;
}

bool UsesSignedTransport() { return WebConnInfo.sConnType == QLatin1String("1"); }

TfWeb2& SignedTransport()
{
    if (!fWeb2)
        throw std::logic_error("the signed transport has not been created");
    return *fWeb2;
}

bool RunCurrentOperation()
{
    const TOperation* op = FindOperation(SysInfo.Op);
    if (!op)
        return false;
    const Transport via = UsesSignedTransport() ? Transport::Signed : Transport::Browser;
    const TransportReply reply = send(*op, via);
    // Without a reply there is nothing to read. A false result can thus mean an unknown name, a
    // request that was not sent, or a refusal reported by the reader.
    if (reply.outcome == SendOutcome::NotSent)
        return false;
    return op->reader(reply, via);
}

// Only the value is escaped; the key goes in unchanged because it carries its own "&" and "=".
// Calls can be chained: code("code=") followed by raw("&type=", accountType("10")) gives "code=",
// the account and "&type=1".
TKeyList& TKeyList::raw(const QString& key, const QString& value)
{
    text_ += key + EscapeRawValue(value);
    return *this;
}

TKeyList& TKeyList::enc(const QString& key, const QString& value)
{
    text_ += key + UrlEncodeUtf8(value);
    return *this;
}

TKeyList& TKeyList::fixed(const QString& text)
{
    text_ += text;
    return *this;
}

TKeyList& TKeyList::code(const QString& key) { return raw(key, SysInfo.Account); }

QString TKeyList::accountType(const QString& zhlx)
{
    if (zhlx == QLatin1String("10"))
        return QStringLiteral("1");
    if (zhlx == QLatin1String("20"))
        return QStringLiteral("2");
    return {};
}

QString SeparatorOf(Transport via) { return via == Transport::Signed ? QStringLiteral(";") : QStringLiteral("; "); }

QString UnitCodeKeys() { return TKeyList().code(QStringLiteral("code=")); }

TConnectionHooks& ConnectionHooks()
{
    // One instance for the whole program, created at the first call. Its functions are empty until
    // someone installs them, so a caller has to test before calling, as DownloadPdfFile does.
    static TConnectionHooks hooks;
    return hooks;
}
