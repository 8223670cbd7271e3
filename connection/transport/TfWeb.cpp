/*
 * Fetches pages as a browser would and hands back only the text of the page body. Navigate and
 * NavigatePost take the same path over one shared client: browserUrl escapes the address, the
 * client sends the request, and pageText turns the reply or the failure into a TransportReply.
 */
#include "TfWeb.h"

#include "HtmlText.h"

using namespace zkw::net;

namespace {

TransportReply pageText(const Reply& r)
{
    if (!r.ok())
        return {SendOutcome::TransportError, QString(), r.error, r.message, r.requestSent};
    const QString page = DecodeReply(r.body, r.contentType);
    // A page without a body still counts as answered, with an empty text.
    return {SendOutcome::Answered, htmlBodyText(page, BodyRule::AsBrowser).value_or(QString()).trimmed(),
            NetError::None, QString()};
}

// As a browser sends a typed address: blanks, controls, "#" (it would start a fragment) and non-ASCII
// bytes escaped, the rest as it is.
QString browserUrl(const QString& url)
{
    QString out;
    for (const char byte : url.toUtf8()) {
        const auto b = static_cast<unsigned char>(byte);
        // "%" is let through, so parts that are already escaped are not escaped twice; a blank
        // becomes "%20".
        if (b <= 0x20 || b >= 0x7F || b == '#')
            out += QStringLiteral("%%1").arg(b, 2, 16, QChar(u'0')).toUpper();
        else
            out += QChar(b);
    }
    return out;
}

const Headers kBrowserHeaders{{"Accept", "text/html,application/xhtml+xml,*/*"},
                              {"User-Agent", "Mozilla/5.0 (compatible; Zkw)"}};

} // namespace

HttpClient& TfWeb::client()
{
    // The settings are read once, at the first call; later changes to them do not reach this
    // client.
    static HttpClient shared(TransportOptionsFromSettings());
    return shared;
}

TransportReply TfWeb::Navigate(const QString& url, ConnectionUse use)
{
    return pageText(client().get(browserUrl(url), kBrowserHeaders, kMaxReplyBytes, use));
}

TransportReply TfWeb::NavigatePost(const QString& url, const QString& body)
{
    Headers h = kBrowserHeaders;
    h.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    return pageText(client().post(browserUrl(url), body.toUtf8(), h, kMaxReplyBytes));
}
