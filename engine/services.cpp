// Stand-ins for the app services: advertisements, the consent dialog, the system
// browser, quitting, the debug log. Each effect is a trace event.
#include "platform/services.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "engine/engine.h"

namespace fp {

using engine::Engine;
namespace {
Engine& E() { return Engine::Current(); }
}  // namespace

namespace Ads {
void Initialise() {
  ++E().services().adsInitialised;
  E().trace().Emit("ads", "", "advertisements initialised");
}
void ShowInterstitial() {
  ++E().services().interstitialsRequested;
  E().trace().Emit("ads", "",
                   E().services().interstitialReady ? "interstitial shown"
                                                    : "interstitial requested; none ready");
}
void SetConsent(bool given) {
  E().services().consent = given;
  E().trace().Emit("consent", "",
                   given ? "advertising consent given" : "advertising consent refused", given);
}
}  // namespace Ads

ConsentDialog& ConsentDialog::SetTermsLink(std::string url) {
  terms_ = std::move(url);
  return *this;
}
ConsentDialog& ConsentDialog::SetPrivacyLink(std::string url) {
  privacy_ = std::move(url);
  return *this;
}
void ConsentDialog::Show(std::function<void()> onClosed) {
  auto& s = E().services();
  s.dialogOpen = true;
  s.dialogTerms = terms_;
  s.dialogPrivacy = privacy_;
  s.dialogClosed = std::move(onClosed);
  E().trace().Emit("dialog", "",
                   fmt::format("consent dialog shown (terms {}, privacy {})", terms_, privacy_),
                   true);
}

namespace System {

/// An address we hand to the opener: http(s), a host, and no characters that a
/// shell or the opener could read as anything but part of the address.
bool IsSafeAddress(std::string_view url) {
  auto starts = [&](std::string_view p) { return url.substr(0, p.size()) == p; };
  std::string_view rest;
  if (starts("https://"))
    rest = url.substr(8);
  else if (starts("http://"))
    rest = url.substr(7);
  else
    return false;
  if (rest.empty() || rest.front() == '/' || rest.front() == '-') return false;
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return false;
    if (std::string_view("`$;|&<>\\\"'(){}*^!").find(c) != std::string_view::npos) return false;
  }
  return true;
}

void OpenAddress(std::string_view url) {
  auto& s = E().services();
  if (!IsSafeAddress(url)) {
    E().trace().Emit(
        "error", "",
        fmt::format("refused to open \"{}\": only plain http or https addresses are opened", url));
    return;
  }
  s.openedAddresses.emplace_back(url);
  E().trace().Emit("open-address", "", fmt::format("open {}", url), std::string(url));
  if (s.opener.empty()) return;
  // The opener gets the address as its one argument; no shell sees it. It is started
  // from a short-lived middle process, so the game neither waits for the browser nor
  // leaves a finished opener behind unreaped.
  const std::string address(url);
  pid_t middle = fork();
  if (middle == 0) {
    if (fork() == 0) {
      execlp(s.opener.c_str(), s.opener.c_str(), address.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    _exit(0);
  }
  if (middle < 0) {
    E().trace().Emit("error", "", "could not start the address opener");
    return;
  }
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
}

void Quit() {
  E().services().quitRequested = true;
  E().trace().Emit("quit", "", "application quit requested");
}

}  // namespace System

namespace Debug {
void Log(std::string_view line) {
  E().trace().Emit("log", "", std::string(line), std::string(line));
}
}  // namespace Debug

namespace BuildSettings {
std::string String(std::string_view key, std::string_view fallback) {
  const auto& strings = E().build().config.strings;
  auto it = strings.find(std::string(key));
  return it == strings.end() ? std::string(fallback) : it->second;
}
}  // namespace BuildSettings

}  // namespace fp
