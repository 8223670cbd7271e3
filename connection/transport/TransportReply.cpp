/*
 * Supplies what both transports share: the client settings from the ini file, the decoding of
 * replies and the user's message for a failed request.
 */
#include "TransportReply.h"

#include "HtmlText.h"
#include "Records.h"
#include "ServerIni.h"

#include <QDir>

QString TransportErrorText(const TransportReply& reply, const QString& connectionFailed)
{
    if (reply.error == zkw::net::NetError::Timeout)
        return QStringLiteral("网络连接超时，业务可能已经办理，请稍后查询结果，请勿重复提交。");
    return connectionFailed;
}

zkw::net::ClientOptions TransportOptionsFromSettings()
{
    zkw::net::ClientOptions o;
    const QString ca = ReadServerIniValue(QStringLiteral("CAFile"));
    // An absolute path in the setting is kept as it is; a relative one is resolved against the
    // program folder.
    if (!ca.isEmpty())
        o.caFile = QDir(SysInfo.AppPath).absoluteFilePath(ca);
    o.connectTimeoutSec = ReadServerIniValue(QStringLiteral("ConnectTimeout"), QStringLiteral("20")).toInt();
    o.lowSpeedTimeSec = ReadServerIniValue(QStringLiteral("LowSpeedTime"), QStringLiteral("60")).toInt();
    o.proxy = ReadServerIniValue(QStringLiteral("Proxy"));
    // toInt gives 0 for text that is no number, so "abc" ends up as the default just like 0 or a
    // negative value.
    if (o.connectTimeoutSec <= 0)
        o.connectTimeoutSec = 20;
    if (o.lowSpeedTimeSec <= 0)
        o.lowSpeedTimeSec = 60;
    return o;
}

QString DecodeReply(const QByteArray& body, const QByteArray& contentType)
{
    return zkw::net::decodeReplyBody(body, contentType);
}
