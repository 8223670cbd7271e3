#pragma once

// Replies as the transports hand them to the readers: an answer of the centre, or a transport failure.

#include "HttpClient.h"
#include "TransportReply.h"

namespace zkwtest {

inline TransportReply answer(const QString& text)
{
    TransportReply r;
    r.outcome = SendOutcome::Answered;
    r.text = text;
    return r;
}

inline TransportReply failure(zkw::net::NetError error)
{
    TransportReply r;
    r.outcome = SendOutcome::TransportError;
    r.error = error;
    r.detail = QStringLiteral("busy"); // the transport's own words never read as a reply
    return r;
}

} // namespace zkwtest
