#pragma once

// The signed transport: one HTTPS client for the whole run, with the headers and cookies every request
// of this transport shares. Requests to the centre carry the login block made with the card.

#include "HttpClient.h"
#include "TransportReply.h"

#include <QByteArray>
#include <QString>

#include <optional>

class TfWeb2 {
public:
    explicit TfWeb2(const zkw::net::ClientOptions& options = TransportOptionsFromSettings());

    zkw::net::HttpClient& client() { return IdHTTP1; }

    // POST of the UTF-8 body with the form content type; the reply decoded as UTF-8.
    TransportReply PostForm(const QString& url, const QString& body,
                            zkw::net::ConnectionUse use = zkw::net::ConnectionUse::Shared);
    // Signs the key list and posts it to SysInfo.UploadURL + "/" + servlet + "?", or to
    // SysInfo.UploadURL + servlet when the servlet is a catalogue path beginning with "/" (its "?" and
    // fixed keys as they stand). Nothing is sent when the card gave no signature.
    TransportReply PostSigned(const QString& servlet, const QString& keyList,
                              zkw::net::ConnectionUse use = zkw::net::ConnectionUse::Shared);
    // GET; the reply read as GB18030, CR LF pairs removed, then the text of the page's own body element,
    // "[]" when it has none.
    TransportReply GetPageBodyText(const QString& url);
    // GET of a picture or other resource of at most maxBytes; nothing on any failure.
    std::optional<QByteArray> loadStreamFromUrl(const QString& url, qint64 maxBytes);
    // POST of the parameters; the reply saved as the file (replaced only when complete, at most maxBytes);
    // false with the transport's reason in `error` on failure.
    bool DownLoadFile(const QString& url, const QString& params, const QString& fileName, QString* error = nullptr,
                      qint64 maxBytes = kMaxDownloadBytes);
    // GET into the file (at most maxBytes); false with the reason in `error` on failure.
    bool DownloadFileNoSSL(const QString& url, const QString& fileName, QString* error = nullptr,
                           qint64 maxBytes = kMaxDownloadBytes);

    // A file from a download servlet ("/DownloadServlet"; parameters beginning "?"), fetched while a
    // progress window is shown, unpacked when the name ends ".bz2", checked for data; the outcome in
    // FtpParams (isSuccess, ErrorMsg, LocalFile). The thread variant runs the transfer on a worker thread.
    void ftpDownloadFile(const QString& servlet, const QString& params, const QString& localFile);
    void ftpThreadDownloadFile(const QString& servlet, const QString& params, const QString& localFile);

    // Largest reply body saved to a file.
    static constexpr qint64 kMaxDownloadBytes = 512LL * 1024 * 1024;

private:
    zkw::net::Headers headers(bool pageHeaders = false) const;
    zkw::net::HttpClient IdHTTP1;
};

// The signed transport of the run, created with the main window (tests make their own).
extern TfWeb2* fWeb2;
