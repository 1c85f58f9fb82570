// Stand-ins for the app services: advertisements, the consent dialog, the system
// browser, quitting, the debug log. Each effect is a trace event.
#include "platform/services.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/address.h"
#include "engine/engine.h"

namespace fp {

using engine::TraceKind;

using engine::Engine;
namespace {
Engine& E() { return Engine::Current(); }
}  // namespace

namespace Ads {
void Initialise() {
  ++E().services().adsInitialised;
  E().trace().Emit(TraceKind::Ads, "", "advertisements initialised");
}
void ShowInterstitial() {
  ++E().services().interstitialsRequested;
  E().trace().Emit(TraceKind::Ads, "",
                   E().services().interstitialReady ? "interstitial shown"
                                                    : "interstitial requested; none ready");
}
void SetConsent(bool given) {
  E().services().consent = given;
  E().trace().Emit(TraceKind::Consent, "",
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
  E().trace().Emit(TraceKind::Dialog, "",
                   fmt::format("consent dialog shown (terms {}, privacy {})", terms_, privacy_),
                   true);
}

namespace System {

namespace {
/// Starts `opener` with `address` as its one argument, no shell between them. It is
/// started from a short-lived middle process, so the game neither waits for the
/// browser nor leaves a finished opener behind unreaped. A pipe closed on exec tells
/// whether the start worked: on success it closes empty, on failure it carries the
/// error. Returns 0 or that error.
int StartOpener(const std::string& opener, const std::string& address) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return errno;
  const pid_t middle = fork();
  if (middle == 0) {
    close(pipeEnds[0]);
    const pid_t child = fork();
    if (child == 0) {
      execlp(opener.c_str(), opener.c_str(), address.c_str(), static_cast<char*>(nullptr));
      const int error = errno;
      (void)!write(pipeEnds[1], &error, sizeof error);
      _exit(127);
    }
    if (child < 0) {  // no opener process at all: the middle one reports it
      const int error = errno;
      (void)!write(pipeEnds[1], &error, sizeof error);
    }
    _exit(0);
  }
  const int forkError = errno;
  close(pipeEnds[1]);
  int error = 0;
  if (middle < 0) {
    error = forkError;
  } else {
    ssize_t got;
    while ((got = read(pipeEnds[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (got != static_cast<ssize_t>(sizeof error)) error = 0;  // closed empty: it started
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
  }
  close(pipeEnds[0]);
  return error;
}
}  // namespace

void OpenAddress(std::string_view url) {
  auto& s = E().services();
  std::string why;
  if (!engine::IsOpenableAddress(url, &why)) {
    E().ReportFault(
        fmt::format("refused to open \"{}\": {}; only http or https addresses with "
                    "a host are opened",
                    url, why));
    return;
  }
  const std::string address(url);
  if (!s.opener.empty()) {
    if (const int error = StartOpener(s.opener, address)) {
      E().ReportFault(fmt::format("could not open \"{}\": the opener '{}' did not start ({})", url,
                                  s.opener, std::strerror(error)));
      return;
    }
  }
  s.openedAddresses.push_back(address);
  E().trace().Emit(TraceKind::OpenAddress, "", fmt::format("open {}", url), address);
}

void Quit() {
  E().services().quitRequested = true;
  E().trace().Emit(TraceKind::Quit, "", "application quit requested");
}

}  // namespace System

namespace Debug {
void Log(std::string_view line) {
  E().trace().Emit(TraceKind::Log, "", std::string(line), std::string(line));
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
