#pragma once

// The centre's JSON services, run on the transport the settings choose, and the network test request.

#include "JsonReplies.h"
#include "TransportReply.h"

#include <QString>

// Runs one service ("1_网络测试" ... "8_缴存基础数据查询"): the JSON text of an accepted envelope's data,
// the page's body text for "5_公告", empty in every other case (its message already shown). A name
// outside the eight sends nothing.
QString GetWebJson(const QString& serviceName);
// The envelope handling both transports share; at most one message.
QString HandleJsonReply(const TransportReply& reply);

// The name of the running system, sent as "osname".
QString WindowsVersionName();
// The network test: false when the service gave nothing or its data could not be read.
bool QueryWLCS(TInfo_WLCS& info);
