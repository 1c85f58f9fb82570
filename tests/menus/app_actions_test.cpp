// The title's app actions: outside links (opened only when plainly safe), sounds,
// the title menu's wake and cursor release.
#include "menus/app_actions.h"

#include <gtest/gtest.h>

#include "engine/address.h"
#include "menus/btn_fx.h"
#include "menus/main_menu_vantor.h"
#include "tests/menus/menu_scenes.h"

namespace fp::test {
namespace {

using nlohmann::json;

// Both link components sit on one object, so a single SendMessage("OpenLink") reaches the two of
// them. When a test configures one address, the other link still answers with an error of its own,
// and the error counts below include it.
json LinksScene() {
  return Scene("level0",
               {Obj("links", json::array({{{"type", "MoreGames"}}, {{"type", "PrivacyPolicy"}}}))});
}

TEST(OpenLink, OpensOnlyPlainWebAddressesFromTheBuildSettings) {
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {
      {"https://apps.example.com/store/apps/developer?id=fpmission", true},
      {"http://policies.example.com/live/abc-123#top", true},
      // What RFC 3986 allows is an address, not a command: no shell ever sees it.
      {"https://apps.example.com/store/apps/details?id=fpmission&hl=en", true},
      {"https://example.com/a;b,c=d+e", true},
      {"https://example.com/it's(1)!*", true},
      {"https://example.com/$(reboot)", true},
      {"https://example.com/%20x", true},
      {"HTTPS://Example.COM:8443/", true},
      {"http://[2001:db8::1]/x", true},
      {"http://192.0.2.7", true},
      // Not well-formed, not the web, or no real host.
      {"https://example.com/`id`", false},
      {"https://example.com/a|sh", false},
      {"https://example.com/a b", false},
      {"https://example.com/a\nb", false},
      {"https://example.com/\x7f", false},
      {"https://example.com/<x>", false},
      {"https://example.com/caf\xc3\xa9", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/x", false},
      {"https:example.com", false},
      {"-https://example.com", false},
      {"https://", false},
      {"https://#", false},
      {"https://?q", false},
      {"https://@evil.example", false},
      {"https://user:pw@example.com/", false},
      {"https://-flag", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // Builds without the parser library check by hand, to the same rule.
    EXPECT_EQ(engine::IsOpenableAddressByHand(c.address), c.opened) << "checked by hand";
    // Each address is tried once through each link, with only that link configured, so both
    // components are held to the same rule as the check by hand.
    for (const char* which : {"moreGamesAddress", "privacyPolicyAddress"}) {
      engine::BuildConfig config;
      config.strings[which] = c.address;
      // A new stage for each pairing starts with an empty trace and no opened addresses, so the
      // counts below belong to this one message.
      Stage s({LinksScene()}, config);
      s.Frames(1);
      s.Object("links").SendMessage("OpenLink");
      const auto& opened = s.engine().services().openedAddresses;
      if (c.opened) {
        EXPECT_EQ(opened, std::vector<std::string>{c.address});
        EXPECT_EQ(s.Count("error"), 1) << "the other link has no address";
      } else {
        EXPECT_TRUE(opened.empty());
        // The other link has no address; two empty ones are the same fault, told once.
        ASSERT_EQ(s.Count("error"), *c.address ? 2 : 1);
        // For the empty string this is the only error there is, so a missing address has to be
        // reported as refused just like a malformed one.
        EXPECT_NE(s.Events("error")[0].detail.find("refused"), std::string::npos);
      }
    }
  }
}

TEST(OpenLink, AnOpenerThatDoesNotStartIsReportedNotTracedAsOpened) {
  struct Case {
    const char* opener;
    std::string address;
    bool opened;
  };
  // The prefix has 20 characters and 4 << 20 is 4194304, which makes 4194324 in all. Each of them
  // is allowed in an address, so the link passes the address rule and fails only when the opener
  // is started.
  const std::string huge = "https://example.com/" + std::string(4 << 20, 'a');
  const Case cases[] = {
      {"true", "https://example.com/ok", true},
      {"/nonexistent/fp-opener", "https://example.com/ok", false},
      {"true", huge, false},  // longer than exec takes
  };
  for (const Case& c : cases) {
    // The label leaves the address out, since the long case would print four million characters
    // with each failure.
    SCOPED_TRACE(c.opener + std::string(c.opened ? " opens" : " fails"));
    engine::BuildConfig config;
    config.strings["moreGamesAddress"] = c.address;
    Stage s({LinksScene()}, config);
    // The opener has to be replaced before OpenLink is called. The command "true" does nothing and
    // exits with success, so the passing case starts a real process without any browser appearing.
    s.engine().services().opener = c.opener;
    s.Frames(1);
    // This calls one component directly instead of sending the message to the object. The privacy
    // link, which has no address here, stays silent, so a successful opening leaves no errors at
    // all.
    s.Get<menus::MoreGames>("links").OpenLink();
    EXPECT_EQ(s.Count("open-address"), c.opened ? 1 : 0);
    EXPECT_EQ(s.engine().services().openedAddresses.size(), c.opened ? 1u : 0u);
    const auto errors = s.Events("error");
    EXPECT_EQ(errors.size(), c.opened ? 0u : 1u);
    // The size check above does not stop the test when it fails, so the list is tested again
    // before its first entry is read.
    if (!c.opened && !errors.empty()) {
      EXPECT_NE(errors[0].detail.find("did not start"), std::string::npos) << errors[0].detail;
    }
  }
}

TEST(btnFX, HoverAndClickOverlapOnTheSameSource) {
  // The myFx field names the object whose AudioSource plays the sounds, which here is the button
  // itself. Both clips therefore go through one source.
  Stage s({Scene("level0", {Obj("button", json::array({{{"type", "AudioSource"}},
                                                       {{"type", "btnFX"},
                                                        {"myFx", "button"},
                                                        {"hoverFx", "hover"},
                                                        {"clickFx", "click"}}}))})});
  s.Frames(1);
  auto& fx = s.Get<menus::btnFX>("button");
  fx.HoverSound();
  fx.ClickSound();
  auto sounds = s.Events("sound", "button");
  // This has to be an ASSERT, because the lines below index both entries.
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].value, "hover");
  EXPECT_EQ(sounds[1].value, "click");
  EXPECT_NE(sounds[0].detail.find("once"), std::string::npos) << "a one-shot, not a replay";
  // Starting the click must not cut off the hover sound that is still playing on the shared
  // source.
  EXPECT_EQ(s.Count("sound-stop"), 0);
}

TEST(MainMenuVantor, WakesTheGameFreesTheCursorAndPlayGameLoadsNothing) {
  Stage s({TitleScene()});
  // The cursor is put into the opposite state before the first frame, so the checks after it can
  // pass only if the title itself released and showed it.
  Input::SetCursorLocked(true);
  Input::SetCursorVisible(false);
  s.Frames(1);
  EXPECT_FALSE(Input::CursorLocked());
  EXPECT_TRUE(Input::CursorVisible());
  EXPECT_EQ(s.engine().services().adsInitialised, 1);

  auto& menu = s.Get<menus::MainMenuVantor>("title");
  menu.PlayGame();
  // A scene load is carried out in a later frame, so one more frame is played before checking that
  // PlayGame requested none.
  s.Frames(1);
  EXPECT_EQ(s.engine().services().interstitialsRequested, 1) << "none is ready; nothing shows";
  EXPECT_EQ(s.Count("load-request"), 0);

  menu.PauseGame();
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
  EXPECT_FLOAT_EQ(Audio::ListenerVolume(), 0.0f);
  menu.ResumeGame();
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
  EXPECT_FLOAT_EQ(Audio::ListenerVolume(), 1.0f);
}

}  // namespace
}  // namespace fp::test
