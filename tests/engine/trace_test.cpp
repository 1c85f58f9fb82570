// The trace: text lines that level data cannot forge, and a long run that forgets
// what it has told while its expectations still see it.
#include "engine/trace.h"

#include <gtest/gtest.h>

namespace fp::engine {
namespace {

TEST(Trace, TextLinesEscapeControlCharactersOfLevelData) {
  TraceEvent e;
  e.scene = "a\nb";
  e.kind = TraceKind::GuiLabel;
  // After its line break the label imitates a whole trace line with a passed expectation; the end
  // holds a tab and the terminal sequence that clears the screen.
  e.detail = "label \"hi\n[    9    0.150s] level1     expect           as expected\" \t\x1b[2J";
  const std::string line = Trace::FormatText(e);
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
  // The scene name comes from level data too, so it is escaped like the detail.
  EXPECT_NE(line.find("a\\nb"), std::string::npos) << line;
  EXPECT_NE(line.find("hi\\n[    9"), std::string::npos) << line;
  EXPECT_NE(line.find("\\t\\x1b[2J"), std::string::npos) << line;
  // Letters outside ASCII are several bytes with the high bit set; they are not control characters
  // and must pass unchanged.
  EXPECT_EQ(Trace::Printable("plain text, ünïcode"), "plain text, ünïcode");
}

TEST(Trace, DroppedEventsStillAnswerWatchedMentionsAndLogLines) {
  Trace trace;
  // Set before the events are emitted, so the mention is noted and outlives them.
  trace.Watch("door opened");
  trace.Emit(TraceKind::Log, "", "ShowAds");
  trace.Emit(TraceKind::Active, "door", "door opened");
  trace.Emit(TraceKind::Active, "lamp", "lamp on");
  trace.DropEvents();
  EXPECT_TRUE(trace.events().empty());
  EXPECT_TRUE(trace.Mentioned("door opened"));
  EXPECT_FALSE(trace.Mentioned("lamp on")) << "not watched: forgotten with its event";
  // Log lines need no Watch to be remembered.
  EXPECT_TRUE(trace.Logged("ShowAds"));
  EXPECT_FALSE(trace.Logged("ShowAdMobAds"));
}

TEST(Trace, AnEventWrittenWhereADroppedOneWasKeepsNothingOfIt) {
  Trace trace;
  // Sets the scene alone, which is why frame and both times are still 0 in the JSON below.
  trace.SetClock([](TraceEvent& e) { e.scene = "yard"; });
  trace.EmitFormatted(TraceKind::Trigger, "gate", "OnTriggerStay", "{} stays in {}", "player",
                      "gate");
  // Leaves a number as the value at index 1, where the "door" event with its string value comes to
  // stand after the drop.
  trace.Emit(TraceKind::Text, "label", "label shows \"3\"", 3);
  trace.DropEvents();
  trace.Emit(TraceKind::Log, "", "ShowAds");
  trace.EmitFormatted(TraceKind::Trigger, "door", "OnTriggerEnter", "{} enters {}", "crate",
                      "door");
  trace.EmitFormatted(TraceKind::Trigger, "well", "OnTriggerLeave", "{} leaves {}", "crate",
                      "well");
  ASSERT_EQ(trace.events().size(), 3u);
  const TraceEvent& log = trace.events()[0];
  // Index 0 held the "gate" event before, with an object and a value; a log line has neither.
  EXPECT_EQ(log.object, "");
  EXPECT_TRUE(log.value.is_null()) << log.value;
  EXPECT_EQ(log.scene, "yard");
  const TraceEvent& enter = trace.events()[1];
  EXPECT_EQ(enter.kind, TraceKind::Trigger);
  EXPECT_EQ(enter.detail, "crate enters door");
  EXPECT_EQ(enter.value, "OnTriggerEnter") << "a number was there before";
  // The whole object is compared, so a stray field would fail too. The keys come out in
  // alphabetical order, as nlohmann::json sorts them.
  EXPECT_EQ(Trace::ToJson(trace.events()[2]).dump(),
            R"({"detail":"crate leaves well","frame":0,"kind":"trigger","object":"well",)"
            R"("scene":"yard","time":0.0,"unscaled":0.0,"value":"OnTriggerLeave"})");
}

}  // namespace
}  // namespace fp::engine
