// Address checks shared by the fetcher, the reachability probe and the link opener.
#include "engine/web/web_url.hpp"

#include <cctype>

namespace engine {
namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The length of the scheme part ("http://" or "https://"), or 0 for any other address.
std::size_t schemeLength(std::string_view url) {
    if (startsWithNoCase(url, "https://")) return 8;
    if (startsWithNoCase(url, "http://")) return 7;
    return 0;
}

} // namespace

bool isWebUrl(std::string_view url) {
    const std::size_t start = schemeLength(url);
    if (start == 0) return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '\\') return false;
    }
    // The authority ends at the first '/', '?' or '#'; it must name a host.
    const std::size_t end = url.find_first_of("/?#", start);
    std::string_view authority = url.substr(start, end == std::string_view::npos ? url.npos : end - start);
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    return !authority.empty() && authority.front() != ':';
}

bool isHttpsUrl(std::string_view url) {
    return isWebUrl(url) && startsWithNoCase(url, "https://");
}

namespace {

// The host of a web address, without user part, port or IPv6 brackets.
std::string_view hostOf(std::string_view url) {
    const std::size_t start = schemeLength(url);
    const std::size_t end = url.find_first_of("/?#", start);
    std::string_view authority = url.substr(start, end == std::string_view::npos ? url.npos : end - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        return authority.substr(1, close == std::string_view::npos ? close : close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

// localhost, ::1, or 127.x.y.z written as an address: a name that merely starts so is somebody else's.
bool isThisMachine(std::string_view host) {
    if (startsWithNoCase(host, "localhost") && host.size() == 9) return true;
    if (host == "::1") return true;
    if (host.substr(0, 4) != "127.") return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.')
            ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return dots == 3;
}

} // namespace

bool isLocalHttpUrl(std::string_view url) {
    return isWebUrl(url) && schemeLength(url) == 7 && isThisMachine(hostOf(url));
}

bool isPlainHost(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    bool colon = false;
    for (char c : host) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ':')
            colon = true;
        else if (!std::isalnum(u) && c != '.' && c != '-' && c != '_')
            return false;
    }
    if (!colon) return host.front() != '-' && host.front() != '.';
    for (char c : host)
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    return true;
}

} // namespace engine
