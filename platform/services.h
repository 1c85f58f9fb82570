#pragma once
// App services: advertisements, the consent dialog, the system browser, quitting,
// the debug log, and the build's settings.
#include <functional>
#include <string>
#include <string_view>

namespace fp {

namespace Ads {
/// Safe to call again on every return to the title.
void Initialise();
/// Asks for an interstitial; none may be ready, and nothing reports back.
void ShowInterstitial();
void SetConsent(bool given);
}  // namespace Ads

/// The terms-of-service dialog: two links, and a callback run once when it closes.
class ConsentDialog {
 public:
  ConsentDialog& SetTermsLink(std::string url);
  ConsentDialog& SetPrivacyLink(std::string url);
  /// Shows the dialog; `onClosed` runs once when the player closes it.
  void Show(std::function<void()> onClosed);

 private:
  std::string terms_, privacy_;
};

namespace System {
/// Opens an http or https address in the system browser. Anything else is refused
/// with a message; the address is never handed to a shell.
void OpenAddress(std::string_view url);
void Quit();
}  // namespace System

namespace Debug {
void Log(std::string_view line);
}  // namespace Debug

namespace BuildSettings {
/// A string setting of the build manifest ("settings" object), or `fallback`.
std::string String(std::string_view key, std::string_view fallback = "");
}  // namespace BuildSettings

}  // namespace fp
