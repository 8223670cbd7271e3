/*
 * Sends the requests of the signed transport over the one client each TfWeb2 owns, so they share
 * its cookies and connection settings. PostSigned adds the login block through SignRequestParams
 * and passes the body to PostForm; the page, picture and file methods send what they are given
 * without signing it. Text replies become a TransportReply through replyOf, while the file methods
 * return a flag and a reason.
 */
#include "TfWeb2.h"

#include "HtmlText.h"
#include "Records.h"
#include "RequestSigning.h"

#include <QStringDecoder>

using namespace zkw::net;

TfWeb2* fWeb2 = nullptr;

namespace {

TransportReply replyOf(const Reply& r, const QString& text)
{
    // On failure the text is dropped, and requestSent is passed on so that a caller can tell
    // whether the centre may already have acted.
    if (!r.ok())
        return {SendOutcome::TransportError, QString(), r.error, r.message, r.requestSent};
    return {SendOutcome::Answered, text, NetError::None, QString()};
}

} // namespace

TfWeb2::TfWeb2(const ClientOptions& options) : IdHTTP1(options) {}

Headers TfWeb2::headers(bool pageHeaders) const
{
    Headers h{{"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
              {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
              {"Content-Type", "application/x-www-form-urlencoded"}};
    if (pageHeaders)
        h += {{"Cache-Control", "no-cache"}, {"Connection", "keep-alive"}, {"Pragma", "no-cache"}};
    return h;
}

TransportReply TfWeb2::PostForm(const QString& url, const QString& body, ConnectionUse use)
{
    const Reply r = IdHTTP1.post(url, body.toUtf8(), headers(), kMaxReplyBytes, use);
    return replyOf(r, QString::fromUtf8(r.body));
}

TransportReply TfWeb2::PostSigned(const QString& servlet, const QString& keyList, ConnectionUse use)
{
    const auto body = SignRequestParams(keyList);
    if (!body)
        return {SendOutcome::NotSent, QString(), NetError::None, QString()};
    // "/A?x=1" is appended as it stands, while a bare name "A" becomes "/A?".
    const QString url = servlet.startsWith(u'/') ? SysInfo.UploadURL + servlet
                                                 : SysInfo.UploadURL + u'/' + servlet + u'?';
    return PostForm(url, *body, use);
}

TransportReply TfWeb2::GetPageBodyText(const QString& url)
{
    const Reply r = IdHTTP1.get(url, headers(true), kMaxReplyBytes);
    if (!r.ok())
        return replyOf(r, QString());
    // GB18030 is used whatever charset the reply names. Only CR LF pairs are removed; a lone line
    // feed stays.
    QString page = QStringDecoder("GB18030").decode(r.body);
    page.remove(QStringLiteral("\r\n"));
    return replyOf(r, htmlBodyText(page, BodyRule::Written).value_or(QStringLiteral("[]")));
}

std::optional<QByteArray> TfWeb2::loadStreamFromUrl(const QString& url, qint64 maxBytes)
{
    const Reply r = IdHTTP1.get(url, headers(), maxBytes);
    if (!r.ok())
        return std::nullopt;
    // An empty body is still a value; nullopt is kept for a failed request.
    return r.body;
}

bool TfWeb2::DownLoadFile(const QString& url, const QString& params, const QString& fileName, QString* error,
                          qint64 maxBytes)
{
    const Reply r = IdHTTP1.postToFile(url, params.toUtf8(), headers(), fileName, maxBytes);
    // Written on success as well, so the return value, not this text, tells whether the transfer
    // worked.
    if (error)
        *error = r.message;
    return r.ok();
}

bool TfWeb2::DownloadFileNoSSL(const QString& url, const QString& fileName, QString* error, qint64 maxBytes)
{
    const Reply r = IdHTTP1.getToFile(url, headers(), fileName, maxBytes);
    if (error)
        *error = r.message;
    return r.ok();
}
