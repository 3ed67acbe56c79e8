// Address checks: which links may be fetched or opened, and which probe hosts are plain.
#include <gtest/gtest.h>

#include "engine/web/web_url.hpp"

using namespace engine;

TEST(WebUrl, OnlyHttpAndHttpsWithAHost) {
    struct Case {
        const char* url;
        bool web;
        bool https;
    } cases[] = {
        {"https://example.org/kestrune", true, true},
        {"HTTPS://Example.org", true, true},
        {"http://localhost:8080/version.txt", true, false},
        {"https://user@example.org/", true, true},
        {"https://example.org?q=1", true, true},
        {"https://", false, false},
        {"https:///etc/passwd", false, false},
        {"https://:443/", false, false},
        {"https://@/", false, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"steam://run/1", false, false},
        {"mailto:a@example.org", false, false},
        {" https://example.org", false, false},
        {"https://example.org/a b", false, false},
        {"https://example.org/\n", false, false},
        {"https://example.org\\@evil.test", false, false},
        {"-https://example.org", false, false},
        {"", false, false},
    };
    // Both checks run on each row, so a new address needs both expectations filled in. The scheme
    // matches in either case, while a space, line break or backslash anywhere refuses the whole
    // address, even after a good host.
    for (const Case& c : cases) {
        EXPECT_EQ(isWebUrl(c.url), c.web) << c.url;
        EXPECT_EQ(isHttpsUrl(c.url), c.https) << c.url;
    }
}

// A colon alone doesn't decide: "::1" and "fe80::1" pass as IPv6 literals, but "host:80" fails
// because it carries a port. A leading dash and an empty host fail as well.
TEST(WebUrl, PlainHosts) {
    struct Case {
        const char* host;
        bool plain;
    } cases[] = {
        {"127.0.0.1", true}, {"localhost", true},  {"rooms.example.org", true},
        {"::1", true},       {"fe80::1", true},    {"", false},
        {"a/b", false},      {"user@host", false}, {"host:80", false},
        {"a b", false},      {"-oProxy", false},   {"host?x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPlainHost(c.host), c.plain) << c.host;
}
