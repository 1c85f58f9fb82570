// The tables of script step and expectation kinds: what the reader, its messages and
// the command-line guide know comes from them.
#include "engine/script_kinds.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "apps/kit_steps.h"
#include "engine/script.h"
#include "tests/apps/doc_blocks.h"

namespace fp::app {
namespace {

using nlohmann::json;

TEST(ScriptKinds, TheCommandLineGuideListsEveryStepAndExpectation) {
  RegisterKitSteps();
  const std::string doc = test::DocText("command-line.md");
  ASSERT_FALSE(doc.empty()) << "ctest sets FP_SOURCE_DIR";
  for (const engine::StepKind& kind : engine::StepKinds())
    EXPECT_NE(doc.find("{\"" + kind.key + "\""), std::string::npos)
        << "docs/command-line.md shows no {\"" << kind.key << "\": ...} step";
  for (const engine::ExpectKind& kind : engine::ExpectKinds())
    EXPECT_NE(doc.find("`" + kind.key + "`"), std::string::npos)
        << "docs/command-line.md names no `" << kind.key << "` expectation";
}

TEST(ScriptKinds, TheReaderKnowsStepsAndTheirFieldsFromTheTable) {
  RegisterKitSteps();
  // A kit step and the field only it reads pass; a step of no kind names the kinds.
  EXPECT_NO_THROW(engine::Script(json::parse(R"({"steps": [
      {"at": 0, "damage": "zombie", "amount": 3, "comment": "the kit's own step"}]})"),
                                 "kit.json"));
  try {
    engine::Script(json::parse(R"({"steps": [{"at": 0, "jump": 1}]})"), "jump.json");
    ADD_FAILURE() << "a step of no known kind was read";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(e.message.find("jump.json: step 1: unknown step \"jump\""), std::string::npos)
        << e.message;
    EXPECT_NE(e.message.find("hold, press"), std::string::npos) << e.message;
    EXPECT_NE(e.message.find("kill_player"), std::string::npos) << e.message;
  }
  // Another layer cannot take over a step the script itself defines.
  EXPECT_THROW(engine::AddStepKind({"click", {}, nullptr}), std::logic_error);
  EXPECT_THROW(engine::AddExpectKind({"text", nullptr}), std::logic_error);
}

}  // namespace
}  // namespace fp::app
