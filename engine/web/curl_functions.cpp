// libcurl is opened at run time, on the first curl call, not linked: it pulls in some thirty TLS, Kerberos
// and LDAP libraries whose loading cost every start about 12 ms of CPU, which the race simulator and a
// run that never goes online should not pay. The curl functions the web client uses are defined here,
// each passing on to the opened library; when it cannot be opened they fail as curl itself fails to start.
#include <curl/curl.h>

#include <cstdarg>
#include <mutex>
#include <string>

#include "engine/core/shared_library.hpp"

// X(return type, name, parameters, arguments, value when the library is missing)
#define KESTRUNE_CURL_FUNCTIONS(X)                                                                           \
    X(CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)                                  \
    X(CURL*, curl_easy_init, (void), (), nullptr)                                                            \
    X(void, curl_easy_cleanup, (CURL * e), (e), )                                                            \
    X(CURLM*, curl_multi_init, (void), (), nullptr)                                                          \
    X(CURLMcode, curl_multi_cleanup, (CURLM * m), (m), CURLM_BAD_HANDLE)                                     \
    X(CURLMcode, curl_multi_add_handle, (CURLM * m, CURL * e), (m, e), CURLM_BAD_HANDLE)                     \
    X(CURLMcode, curl_multi_remove_handle, (CURLM * m, CURL * e), (m, e), CURLM_BAD_HANDLE)                  \
    X(CURLMcode, curl_multi_perform, (CURLM * m, int* running), (m, running), CURLM_BAD_HANDLE)              \
    X(CURLMcode, curl_multi_poll, (CURLM * m, curl_waitfd * fds, unsigned n, int ms, int* got),              \
      (m, fds, n, ms, got), CURLM_BAD_HANDLE)                                                                \
    X(CURLMcode, curl_multi_wakeup, (CURLM * m), (m), CURLM_BAD_HANDLE)                                      \
    X(CURLMsg*, curl_multi_info_read, (CURLM * m, int* left), (m, left), nullptr)

namespace {

struct Api {
    engine::SharedLibrary library;
#define KESTRUNE_CURL_POINTER(ret, name, params, args, none) ret(*p_##name) params = nullptr;
    KESTRUNE_CURL_FUNCTIONS(KESTRUNE_CURL_POINTER)
#undef KESTRUNE_CURL_POINTER
    CURLcode (*setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*strerror)(CURLcode) = nullptr;
    std::string failure; // why the library could not be opened
    bool ready = false;
};

// Opens libcurl once, whichever thread asks first, and keeps it until the process ends: curl's global
// state must outlive every handle, whoever owns it. Not ready when it cannot be opened.
Api& load() {
    static Api* a = new Api();
    static std::once_flag once;
    std::call_once(once, [] {
        a->library = engine::SharedLibrary({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"});
        bool ok = a->library.isOpen() && a->library.bind(a->setopt, "curl_easy_setopt") &&
                  a->library.bind(a->getinfo, "curl_easy_getinfo") &&
                  a->library.bind(a->strerror, "curl_easy_strerror");
#define KESTRUNE_CURL_BIND(ret, name, params, args, none) ok = ok && a->library.bind(a->p_##name, #name);
        KESTRUNE_CURL_FUNCTIONS(KESTRUNE_CURL_BIND)
#undef KESTRUNE_CURL_BIND
        if (!ok) a->failure = "cannot load libcurl: " + a->library.error();
        a->ready = ok;
    });
    return *a;
}

} // namespace

extern "C" {

#define KESTRUNE_CURL_FORWARD(ret, name, params, args, none)                                                 \
    ret name params {                                                                                        \
        Api& api_ = load();                                                                                  \
        if (!api_.ready) return none;                                                                        \
        return api_.p_##name args;                                                                           \
    }
KESTRUNE_CURL_FUNCTIONS(KESTRUNE_CURL_FORWARD)
#undef KESTRUNE_CURL_FORWARD

// The option's number says what its one argument is, as curl reads it.
CURLcode(curl_easy_setopt)(CURL* e, CURLoption option, ...) {
    Api& a = load();
    if (!a.ready) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, option);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        code = a.setopt(e, option, va_arg(ap, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        code = a.setopt(e, option, va_arg(ap, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        code = a.setopt(e, option, va_arg(ap, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        code = a.setopt(e, option, va_arg(ap, curl_off_t));
    else
        code = a.setopt(e, option, va_arg(ap, void*));
    va_end(ap);
    return code;
}

// Every piece of information the web client reads comes back through a pointer.
CURLcode(curl_easy_getinfo)(CURL* e, CURLINFO info, ...) {
    Api& a = load();
    if (!a.ready) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, info);
    const CURLcode code = a.getinfo(e, info, va_arg(ap, void*));
    va_end(ap);
    return code;
}

const char* curl_easy_strerror(CURLcode code) {
    Api& a = load();
    return a.ready ? a.strerror(code) : a.failure.c_str();
}

} // extern "C"
