#include "engine/address.h"

#ifndef FP_NO_URIPARSER
#include <uriparser/Uri.h>
#endif

#include <algorithm>
#include <cctype>

namespace fp::engine {

#ifdef FP_NO_URIPARSER
bool IsOpenableAddress(std::string_view, std::string* why) {
  if (why) *why = "this build cannot check addresses, so it opens none";
  return false;
}
#else
namespace {
bool Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

std::string_view Text(const UriTextRangeA& r) {
  if (!r.first) return {};
  return std::string_view(r.first, static_cast<std::size_t>(r.afterLast - r.first));
}

bool SchemeIs(std::string_view scheme, std::string_view name) {
  return std::equal(scheme.begin(), scheme.end(), name.begin(), name.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

/// Frees what the parser allocated, whichever way the checks leave.
struct ParsedUri {
  UriUriA uri{};
  ~ParsedUri() { uriFreeUriMembersA(&uri); }
};
}  // namespace

bool IsOpenableAddress(std::string_view url, std::string* why) {
  // The opener takes the address as its one argument: one that reads as an option
  // is never passed, whatever a parser would make of it.
  if (url.empty() || url.front() == '-') return Refuse(why, "not an http or https address");
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return Refuse(why, "it holds a space or a control character");
  }
  ParsedUri parsed;
  const char* error = nullptr;
  if (uriParseSingleUriExA(&parsed.uri, url.data(), url.data() + url.size(), &error) != URI_SUCCESS)
    return Refuse(why, "it is not a well-formed address");
  const UriUriA& u = parsed.uri;
  const std::string_view scheme = Text(u.scheme);
  if (!SchemeIs(scheme, "http") && !SchemeIs(scheme, "https"))
    return Refuse(why, "not an http or https address");
  // "https://@evil.example" names a user, not the host it seems to.
  if (u.userInfo.first) return Refuse(why, "it names a user before its host");
  if (u.hostData.ipFuture.first) return Refuse(why, "it has no usable host");
  const std::string_view host = Text(u.hostText);
  if (host.empty()) return Refuse(why, "it has no host");
  if (!u.hostData.ip6 && host.front() == '-') return Refuse(why, "it has no usable host");
  return true;
}
#endif

}  // namespace fp::engine
