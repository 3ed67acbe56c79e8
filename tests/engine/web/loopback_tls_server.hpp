// LoopbackTlsServer: an https server on 127.0.0.1 with a self-signed certificate made at test time.
#pragma once

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <sys/time.h>

#include <atomic>
#include <csignal>
#include <string>
#include <thread>

#include "loopback_http_server.hpp"

namespace webtest {

// A fresh P-256 key and a certificate for the names given ("DNS:localhost,IP:127.0.0.1"), valid for a
// day and signed by itself.
struct SelfSigned {
    // Both pointers are owned here and released in the destructor. An SSL_CTX given them takes
    // references of its own, so the two lifetimes don't have to match.
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;

    explicit SelfSigned(const char* subjectAltNames) {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        // X.509 versions count from zero, so 2 means v3, the version that permits the extensions
        // added below.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // The start lies a minute back, so the certificate already counts as valid in a handshake
        // made right after it, even if the clocks or their whole-second rounding differ a little.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("loopback test"), -1, -1, 0);
        // The subject was edited in place through the certificate's own name object; copying it as
        // the issuer makes the two equal, as a self-signed certificate needs.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // Issuer and subject are the same certificate here too. The context has no config
        // database, so extension values must be complete in their strings.
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        add(ctx, NID_subject_alt_name, subjectAltNames);
        add(ctx, NID_basic_constraints, "critical,CA:TRUE");
        add(ctx, NID_key_usage, "critical,digitalSignature,keyCertSign");
        // Signing comes last because the signature covers all the fields and extensions above; a
        // later change would make it invalid.
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    SelfSigned(const SelfSigned&) = delete;
    SelfSigned& operator=(const SelfSigned&) = delete;

    std::string pem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert);
        char* data = nullptr;
        // This yields a pointer into the BIO's own buffer, with no terminator, so the text is
        // copied by length before the BIO is freed.
        const long n = BIO_get_mem_data(bio, &data);
        std::string out(data, static_cast<std::size_t>(n));
        BIO_free(bio);
        return out;
    }

private:
    void add(X509V3_CTX& ctx, int nid, const char* value) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        // The certificate stores a copy of the extension (-1 appends it), which is why the one
        // made here is still freed.
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
};

// Answers every request that completes its handshake with 200 "ok".
class LoopbackTlsServer {
public:
    explicit LoopbackTlsServer(const char* subjectAltNames = "DNS:localhost,IP:127.0.0.1")
        : identity(subjectAltNames) {
        // A client that rejects the certificate hangs up; writing to it must not kill the test.
        std::signal(SIGPIPE, SIG_IGN);
        ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx, identity.cert);
        SSL_CTX_use_PrivateKey(ctx, identity.key);
        // The thread starts last, since acceptLoop uses the filled ctx at once.
        acceptor = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackTlsServer() {
        stop = true;
        // The join must come before SSL_CTX_free, because the loop creates sessions from ctx. An
        // idle loop notices stop within one 20 ms poll slice; a stalled client can delay it by its
        // receive time-out.
        acceptor.join();
        SSL_CTX_free(ctx);
    }
    LoopbackTlsServer(const LoopbackTlsServer&) = delete;
    LoopbackTlsServer& operator=(const LoopbackTlsServer&) = delete;

    std::string url(std::string_view host = "127.0.0.1") const {
        return "https://" + std::string(host) + ":" + std::to_string(listener.port()) + "/version.txt";
    }
    std::string certificatePem() const { return identity.pem(); }
    int handshakes() const { return completed; }

private:
    // One connection at a time is plenty for these tests.
    void acceptLoop() {
        while (waitReadable(listener.socket(), stop)) {
            int c = ::accept(listener.socket(), nullptr, nullptr);
            if (c < 0) continue;
            timeval limit{2, 0}; // a client that stalls mid-handshake cannot hold the server
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            SSL* ssl = SSL_new(ctx);
            SSL_set_fd(ssl, c);
            if (SSL_accept(ssl) == 1) {
                // Counted before the reply goes out, so a client holding its answer is already
                // included. A client that breaks off the handshake is not counted and gets no
                // reply.
                ++completed;
                char buf[4096];
                // One read takes in the request and its content is ignored, so the path makes no
                // difference to the reply.
                SSL_read(ssl, buf, sizeof buf);
                const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
                // The -1 leaves out the literal's terminating zero, so the body is exactly the two
                // bytes announced.
                SSL_write(ssl, reply, sizeof reply - 1);
                SSL_shutdown(ssl);
            }
            // SSL_set_fd leaves the descriptor with the caller, so freeing the session doesn't
            // close the socket and c needs its own close.
            SSL_free(ssl);
            ::close(c);
        }
    }

    SelfSigned identity;
    LoopbackListener listener;
    SSL_CTX* ctx = nullptr;
    std::atomic<bool> stop{false};
    std::atomic<int> completed{0};
    std::thread acceptor;
};

} // namespace webtest
