#pragma once

// The browser transport: the same HTTPS client as a browser would use it: GET of the request URL (POST
// with the form content type for the one posting operation), the reply read as the text of the page's
// body, trimmed. No login block; cookies are kept for the run like a browser's.

#include "TransportReply.h"

class TfWeb {
public:
    // The client shared by every browser-transport request of the run.
    static zkw::net::HttpClient& client();

    static TransportReply Navigate(const QString& url,
                                   zkw::net::ConnectionUse use = zkw::net::ConnectionUse::Shared);
    static TransportReply NavigatePost(const QString& url, const QString& body);
};
