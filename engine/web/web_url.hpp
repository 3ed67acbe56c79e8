// Checks on addresses before anything is fetched or opened: only http(s) with a host, no odd characters.
#pragma once

#include <string_view>

namespace engine {

// True for "http://host..." or "https://host..." (scheme in any case) whose host part is not empty and
// which holds no blank, control character or backslash. Everything else (file:, javascript:, a bare
// path, a command line) is refused by the fetcher and by the link opener.
bool isWebUrl(std::string_view url);
bool isHttpsUrl(std::string_view url);
// Plain http to this machine: a web address whose host is localhost, 127.x.y.z or ::1 (for tests' servers).
bool isLocalHttpUrl(std::string_view url);

// True for a host name or address that can stand in a URL as it is: letters, digits, '.', '-', '_',
// or an IPv6 address (hex digits, ':' and '.'). No user part, port, path or blank can slip in.
bool isPlainHost(std::string_view host);

} // namespace engine
