/*
 * Prepares text for web requests, reads JSON replies, and fetches or opens addresses for the user.
 * Parsing functions return nullopt for unusable input, so a caller can tell a failed reply from an
 * empty object or array. Addresses are checked before use, with https demanded where a file is
 * fetched or a centre link is opened from text. Opening itself goes through the shared interaction
 * object.
 */
#include "WebUtils.h"

#include "HttpClient.h"
#include "Interaction.h"
#include "Messages.h"
#include "Records.h"
#include "TextUtils.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <QJsonDocument>

#include <openssl/evp.h>

#include <algorithm>

QString UrlEncodeUtf8(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        // Bytes above 127 may be negative as char, which would spoil the comparisons and the index
        // into hex. The character 中 has the bytes E4 B8 AD and becomes "%E4%B8%AD".
        const auto b = static_cast<unsigned char>(ch);
        const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                           QByteArrayView("!$'()*-.@_").contains(char(b));
        if (plain) {
            out += QChar(b);
        } else if (b == ' ') {
            // A space becomes "+", so a real plus sign must be escaped, as "%2B". Since "&", "="
            // and "/" are escaped too, this is for single values, not for a whole address.
            out += u'+';
        } else {
            out += u'%';
            out += QChar(hex[b >> 4]);
            out += QChar(hex[b & 15]);
        }
    }
    return out;
}

QString Md5Hex(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &len, EVP_md5(), nullptr) != 1)
        return {};
    // Gives 32 upper-case digits of the digest of the UTF-8 bytes; empty text means the digest
    // failed, since even empty input has one.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(len)).toHex().toUpper());
}

namespace {

std::optional<QJsonDocument> parseJson(const QString& text)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(TrimBlanks(text).toUtf8(), &err);
    if (err.error != QJsonParseError::NoError)
        return std::nullopt;
    return doc;
}

// The file name stem: the centre's work date "yyyymmdd". That text comes from the network, so anything
// but digits (a path, say) gives way to today's date.
QString downloadStamp()
{
    const QString& date = SysInfo.DateTime;
    // Compares with the ASCII digits themselves, so digits of other scripts also lead to today's
    // date.
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const bool digits = !date.isEmpty() && std::all_of(date.begin(), date.end(), digit);
    return digits ? date : QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

std::optional<QUrl> CentreLinkUrl(const QString& jsonText)
{
    QString text = jsonText;
    // The address arrives as a raw JSON string: removing the quotes and backslashes unwraps it and
    // turns "\/" into "/".
    text.remove(u'"').remove(u'\\');
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Plain http is accepted here, unlike in OpenCentreLink. The host test rejects text that has a
    // scheme but names no server.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QJsonObject> ParseJsonObject(const QString& text)
{
    const auto doc = parseJson(text);
    if (!doc || !doc->isObject())
        return std::nullopt;
    return doc->object();
}

std::optional<QJsonArray> ParseJsonArray(const QString& text)
{
    const auto doc = parseJson(text);
    if (!doc || !doc->isArray())
        return std::nullopt;
    return doc->array();
}

void DownloadAndOpen(const QString& url, const QString& extension)
{
    // Only an address whose server proves who it is: a plain http fetch could hand over any file.
    if (!url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        ShowError(QStringLiteral("下载文件失败，只能从https安全地址下载文件。"));
        return;
    }
    const QString folder = QDir(SysInfo.AppPath).filePath(QStringLiteral("temp"));
    const QString file = QDir(folder).filePath(downloadStamp() + u'.' + extension);
    constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;
    zkw::net::HttpClient client;
    // The order matters: the folder must exist before the download writes into it, and the file is
    // looked for only after the download reports success. A failure at any step skips the opening.
    if (!QDir().mkpath(folder) || !client.getToFile(url, {}, file, kMaxBytes).ok() || !QFile::exists(file)) {
        ShowError(QStringLiteral("下载文件失败，请检查网络"));
        return;
    }
    zkw::ui::interaction().openUrl(QUrl::fromLocalFile(file));
}

void OpenLink(const QUrl& url)
{
    // Does not look at the scheme, so callers choose which addresses may come here. If no browser
    // opens, the user gets the address to copy.
    if (!zkw::ui::interaction().openUrl(url))
        ShowInfo(QStringLiteral("无法打开浏览器，请复制下面的网址到浏览器中打开：\n") + url.toString());
}

void OpenCentreLink(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    // QUrl lower-cases the scheme while parsing, so an address beginning with "HTTPS" passes this
    // comparison as well.
    if (!u.isValid() || u.scheme() != QLatin1String("https") || u.host().isEmpty()) {
        ShowError(QStringLiteral("网址不是https安全地址，不能打开：") + url);
        return;
    }
    OpenLink(u);
}
