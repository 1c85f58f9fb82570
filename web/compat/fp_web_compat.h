// Fills the two C++20 library gaps of the browser build's toolchain (Debian's
// emscripten 3.1.6: clang 14 with libc++ 13) so the game's sources build unchanged:
//   - <coroutine>: libc++ 13 has the coroutine types only in std::experimental;
//     clang 14 accepts those for C++20 coroutines, so they are named in std here.
//   - std::bit_cast: arrived in libc++ 14; clang 14 has the builtin it wraps.
// It adds nothing else and changes no behaviour.
//
// The web build force-includes it (-include fp_web_compat.h) and puts this folder
// first on the include path, where the file named `coroutine` beside it stands in
// for the missing header. On any other toolchain it passes straight through.
#pragma once
#include <version>  // defines _LIBCPP_VERSION when libc++ is the standard library

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <experimental/coroutine>
#include <type_traits>

// clang 14 warns at every coroutine that it found the std::experimental traits
// (here it always does), and -Werror would make that an error. Deliberately not
// popped: it has to cover the rest of the translation unit.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
           is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
