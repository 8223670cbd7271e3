#pragma once

// URL encoding, MD5, JSON entry points and the download of a public document.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

// Letters, digits and ! $ ' ( ) * - . @ _ stay; a blank becomes "+"; every other character is
// "%XX" per byte of its UTF-8 form.
QString UrlEncodeUtf8(const QString& text);
// MD5 of the UTF-8 bytes, 32 upper-case hexadecimal digits.
QString Md5Hex(const QString& text);

// A link address the centre sent as JSON text (a string keeps its quotes): its quotes and every
// backslash removed, then taken only when it is an http or https address with a host.
std::optional<QUrl> CentreLinkUrl(const QString& jsonText);

std::optional<QJsonObject> ParseJsonObject(const QString& text);
std::optional<QJsonArray> ParseJsonArray(const QString& text);

// Fetches url (HTTPS only) into SysInfo.AppPath + "temp/" + SysInfo.DateTime + "." + extension and opens
// it with the desktop's program; any failure tells the user "下载文件失败，请检查网络".
void DownloadAndOpen(const QString& url, const QString& extension);

// Opens a web address in the desktop's browser; when the desktop cannot, the address is shown in a
// message the user can copy from.
void OpenLink(const QUrl& url);
// Opens an address of the centre in the default browser; only https addresses are opened, anything
// else is refused with a message.
void OpenCentreLink(const QString& url);
