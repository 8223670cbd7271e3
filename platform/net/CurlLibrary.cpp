/*
 * Opens libcurl with dlopen on the first call of Curl(), looks up each function of the table by
 * name and then runs libcurl's global set-up. The outcome, a filled table or an error text, is
 * kept in one function-local static, so threads that call at the same moment wait for a single
 * attempt. A separate atomic flag lets CurlLoaded() answer without starting the load.
 */
#include "CurlLibrary.h"

#include <dlfcn.h>

#include <atomic>

#ifndef ZKW_CURL_SONAME
#define ZKW_CURL_SONAME "libcurl.so.4"
#endif

namespace zkw::net {

namespace {

struct Loaded {
    CurlLibrary api;
    bool ok = false;
    QString error;
};

std::atomic<bool> g_loaded{false};

// The address is cast to the field's own type, so the name must be that of the function the field
// was declared from; nothing checks the match.
template <typename F> bool resolve(void* handle, const char* name, F& target, QString& error)
{
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        error = QStringLiteral("网络库%1缺少%2").arg(QStringLiteral(ZKW_CURL_SONAME), QString::fromLatin1(name));
        return false;
    }
    target = reinterpret_cast<F>(symbol);
    return true;
}

Loaded load()
{
    Loaded l;
    // Kept open for the life of the process, as a linked library would be.
    void* handle = dlopen(ZKW_CURL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.error = QStringLiteral("无法加载网络库%1（请安装libcurl4）：%2")
                      .arg(QStringLiteral(ZKW_CURL_SONAME), QString::fromLocal8Bit(why ? why : ""));
        return l;
    }
    // Set once the library is open, so it stays true even when a symbol or the global set-up then
    // fails.
    g_loaded = true;
    CurlLibrary& a = l.api;
    QString& e = l.error;
    // The chain stops at the first missing symbol: the error names that one, and the fields after
    // it stay null.
    l.ok = resolve(handle, "curl_global_init", a.global_init, e) && resolve(handle, "curl_easy_init", a.easy_init, e)
        && resolve(handle, "curl_easy_cleanup", a.easy_cleanup, e) && resolve(handle, "curl_easy_reset", a.easy_reset, e)
        && resolve(handle, "curl_easy_setopt", a.easy_setopt, e) && resolve(handle, "curl_easy_getinfo", a.easy_getinfo, e)
        && resolve(handle, "curl_easy_perform", a.easy_perform, e)
        && resolve(handle, "curl_easy_strerror", a.easy_strerror, e)
        && resolve(handle, "curl_slist_append", a.slist_append, e)
        && resolve(handle, "curl_slist_free_all", a.slist_free_all, e);
    if (!l.ok)
        return l;
    const CURLcode init = a.global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK) {
        l.ok = false;
        l.error = QStringLiteral("网络库%1初始化失败：%2")
                      .arg(QStringLiteral(ZKW_CURL_SONAME), QString::fromUtf8(a.easy_strerror(init)));
    }
    return l;
}

} // namespace

const CurlLibrary* Curl(QString* error)
{
    static const Loaded loaded = load();
    if (!loaded.ok && error)
        *error = loaded.error;
    return loaded.ok ? &loaded.api : nullptr;
}

bool CurlLoaded()
{
    return g_loaded;
}

} // namespace zkw::net
