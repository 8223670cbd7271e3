#pragma once

// libcurl is opened on the first transfer instead of being linked: with it the loader maps about twenty
// more libraries (TLS, LDAP, SSH, Kerberos, HTTP/2) and runs their set-up code at every start, although
// nothing is sent before sign-in. The header gives the types and constants; the calls go through here.

#include <curl/curl.h>

#include <QString>

namespace zkw::net {

struct CurlLibrary {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_reset) easy_reset = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// The library, opened and globally initialised once per process; nullptr when it cannot be opened, with
// `error` saying which file is missing and why (the same answer on every later call).
const CurlLibrary* Curl(QString* error = nullptr);

// Whether this process has opened libcurl yet (tests of the start).
bool CurlLoaded();

} // namespace zkw::net
