#pragma once
// Outside addresses the game may hand to the system browser.
#include <string>
#include <string_view>

namespace fp::engine {

/// Whether `url` is an address to open: an http or https URI as RFC 3986 writes it,
/// with a real host (a name, an IPv4 or an IPv6 address) and no user information,
/// free of spaces and control characters. When not, `why` says what is wrong with it.
bool IsOpenableAddress(std::string_view url, std::string* why = nullptr);

/// The same rule checked without the parser library, for builds that lack it.
bool IsOpenableAddressByHand(std::string_view url, std::string* why = nullptr);

}  // namespace fp::engine
