/*
 * Decides whether a string may be opened as an http or https address, and gives a reason when it
 * may not. The hand-written check is built in either way; IsOpenableAddress forwards to it when
 * FP_NO_URIPARSER is defined, and otherwise lets uriparser split the address and judges the
 * pieces. Both paths screen the raw characters first, then look at scheme, user, host and the
 * rest. The first failed test ends the check through Refuse, so its reason is the one reported.
 */
#include "engine/address.h"

#ifndef FP_NO_URIPARSER
#include <uriparser/Uri.h>
#endif

#include <algorithm>
#include <cctype>

namespace fp::engine {

namespace {
// Returns false so that a caller can refuse in one return statement. A null `why` is allowed, and
// an accepted address leaves `why` unwritten.
bool Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

bool IsUnreserved(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ||
         c == '~';
}
bool IsSubDelim(char c) {
  return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

/// Whether `text` is made of the characters `allowed` lets through and of well-formed
/// percent escapes.
template <class Allowed>
bool AllOf(std::string_view text, Allowed allowed) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      // Both digits must lie inside the text: in "a%2" the escape starts at 1 and 1 + 2 reaches
      // the size 3, so it is refused, while "a%2F" passes and the index skips to the last digit.
      if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])) return false;
      i += 2;
    } else if (!allowed(text[i])) {
      return false;
    }
  }
  return true;
}
}  // namespace

bool IsOpenableAddressByHand(std::string_view url, std::string* why) {
  if (url.empty() || url.front() == '-') return Refuse(why, "not an http or https address");
  for (char c : url) {
    // Compared as unsigned, since where char is signed a byte of 0x80 or more would be negative
    // and count as a control character.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return Refuse(why, "it holds a space or a control character");
  }
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return Refuse(why, "not an http or https address");
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return Refuse(why, "not an http or https address");
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return Refuse(why, "it has no host");
  rest.remove_prefix(2);
  const std::size_t end = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, end);
  // The missing delimiter needs its own case, since substr throws when asked to start at npos.
  const std::string_view tail =
      end == std::string_view::npos ? std::string_view() : rest.substr(end);
  // "https://@evil.example" names a user, not the host it seems to.
  if (authority.find('@') != std::string_view::npos)
    return Refuse(why, "it names a user before its host");
  std::string_view host = authority, port;
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return Refuse(why, "it is not a well-formed address");
    // For "[::1]:8080" the host becomes "::1" and the port ":8080". The brackets are handled first
    // because the colons inside them would mislead the search for a port.
    host = authority.substr(1, close - 1);
    port = authority.substr(close + 1);
    if (!host.empty() && (host.front() == 'v' || host.front() == 'V'))
      return Refuse(why, "it has no usable host");
    // At least one colon is required, so a bracketed "[abc]" is refused although its characters
    // are all hex digits.
    const bool ip6 = !host.empty() && host.find(':') != std::string_view::npos &&
                     std::all_of(host.begin(), host.end(),
                                 [](char c) { return IsHex(c) || c == ':' || c == '.'; });
    if (!ip6) return Refuse(why, "it is not a well-formed address");
  } else {
    // The last colon starts the port. With "a:b:80" the host is "a:b", which the character test
    // below refuses because a colon is in neither set.
    const std::size_t portAt = authority.rfind(':');
    if (portAt != std::string_view::npos) {
      host = authority.substr(0, portAt);
      port = authority.substr(portAt);
    }
    if (host.empty()) return Refuse(why, "it has no host");
    if (host.front() == '-') return Refuse(why, "it has no usable host");
    if (!AllOf(host, [](char c) { return IsUnreserved(c) || IsSubDelim(c); }))
      return Refuse(why, "it is not a well-formed address");
  }
  // `port` still carries its leading colon here. A colon with no digits after it passes, as all_of
  // is true for an empty range.
  if (!port.empty() &&
      (port.front() != ':' || !std::all_of(port.begin() + 1, port.end(), [](char c) {
         return std::isdigit(static_cast<unsigned char>(c)) != 0;
       })))
    return Refuse(why, "it is not a well-formed address");
  // Path, query and fragment: characters of a path segment, '/' and '?'; one '#'.
  const std::size_t hash = tail.find('#');
  const std::string_view beforeFragment = tail.substr(0, hash);
  // Without the npos case, hash + 1 would wrap to 0 and the whole tail would be taken for the
  // fragment. A second '#' stays in the fragment and is refused there, as pathChar doesn't allow
  // it.
  const std::string_view fragment =
      hash == std::string_view::npos ? std::string_view() : tail.substr(hash + 1);
  auto pathChar = [](char c) {
    return IsUnreserved(c) || IsSubDelim(c) || c == ':' || c == '@' || c == '/' || c == '?';
  };
  if (!AllOf(beforeFragment, pathChar) || !AllOf(fragment, pathChar))
    return Refuse(why, "it is not a well-formed address");
  return true;
}

#ifdef FP_NO_URIPARSER
// Builds without the parser library (the browser build, where its source could not
// be fetched) check addresses by hand, to the same rule.
bool IsOpenableAddress(std::string_view url, std::string* why) {
  return IsOpenableAddressByHand(url, why);
}
#else
namespace {

// A null `first` marks a part the address doesn't have and gives an empty view. The view owns
// nothing, so it must not outlive the parsed text.
std::string_view Text(const UriTextRangeA& r) {
  if (!r.first) return {};
  return std::string_view(r.first, static_cast<std::size_t>(r.afterLast - r.first));
}

// Only `scheme` is lowercased, so `name` must be given in lower case. The lengths must match too:
// "https" is not taken for "http".
bool SchemeIs(std::string_view scheme, std::string_view name) {
  return std::equal(scheme.begin(), scheme.end(), name.begin(), name.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

/// Frees what the parser allocated, whichever way the checks leave.
struct ParsedUri {
  // Zeroed from the start, so the destructor has a defined structure to work on.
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
  // The text is passed as a begin and end pointer, so the view needs no terminating zero.
  if (uriParseSingleUriExA(&parsed.uri, url.data(), url.data() + url.size(), &error) != URI_SUCCESS)
    return Refuse(why, "it is not a well-formed address");
  const UriUriA& u = parsed.uri;
  const std::string_view scheme = Text(u.scheme);
  if (!SchemeIs(scheme, "http") && !SchemeIs(scheme, "https"))
    return Refuse(why, "not an http or https address");
  // "https://@evil.example" names a user, not the host it seems to.
  if (u.userInfo.first) return Refuse(why, "it names a user before its host");
  // The bracketed form that starts with a version, such as "[v1.a]", gets its own refusal before
  // the host text is looked at.
  if (u.hostData.ipFuture.first) return Refuse(why, "it has no usable host");
  const std::string_view host = Text(u.hostText);
  if (host.empty()) return Refuse(why, "it has no host");
  if (!u.hostData.ip6 && host.front() == '-') return Refuse(why, "it has no usable host");
  return true;
}
#endif

}  // namespace fp::engine
