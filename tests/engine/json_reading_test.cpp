// The strict reader builds the same document as the library's own reader, whatever
// nests in what, and refuses a repeated key at its line.
#include <gtest/gtest.h>

#include "engine/build.h"
#include "engine/json_file.h"

namespace fp::test {
namespace {

using nlohmann::json;

TEST(JsonReading, BuildsWhatTheLibraryBuilds) {
  const char* texts[] = {
      "7",
      "\"text\"",
      "[]",
      "{}",
      R"([1, -2, 3.5, 18446744073709551615, true, false, null, "a", [], {}])",
      R"({"b": [[1, [2, {"c": [3, []]}]], {"d": {}}], "a": {"e": [{"f": null}, {"g": "h"}]}})",
      R"([{"x": [1, 2]}, {"y": [3, {"z": [4, 5]}]}, [[[]]], {"": ""}])",
  };
  for (const char* text : texts)
    EXPECT_EQ(engine::ParseJsonText(text, "t.json"), json::parse(text)) << text;
}

TEST(JsonReading, ARepeatedKeyIsRefusedAtItsLineEvenWhenItsValueDiffers) {
  try {
    engine::ParseJsonText("{\"a\": {\"k\": 1},\n \"b\": [{\"k\": 1,\n\n \"k\": [2]}]}", "t.json");
    FAIL() << "read";
  } catch (const engine::LoadError& e) {
    EXPECT_EQ(e.message,
              "t.json: line 4: not valid JSON: the key \"k\" is given twice in one object");
  }
}

}  // namespace
}  // namespace fp::test
