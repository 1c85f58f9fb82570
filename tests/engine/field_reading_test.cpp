// What a scene file may put into a field: only values its C++ type holds.
#include <gtest/gtest.h>

#include "engine/build.h"
#include "tests/support/harness.h"

namespace fp::test {
namespace {

using nlohmann::json;

// Loads small scenes holding one component with fields of several types, and checks which JSON
// values are taken, how the others are refused and how an enumeration is written back. Gauge
// describes its fields for the loader, the fixture puts it in the registry, and LoadError turns a
// load into a string the tests can compare.
class Gauge : public Behaviour {
 public:
  static constexpr const char* kTypeName = "TestGauge";
  // The values leave a gap at 1, so a number between two members can be shown to be refused.
  enum class Mode { Walk = 0, Run = 2 };
  int count = 0;
  float speed = 0;
  Mode mode = Mode::Walk;
  std::vector<int> steps;
  std::vector<ObjectRef> targets;
  static void Describe(Describer<Gauge>& d) {
    d.Field("count", &Gauge::count)
        .Field("speed", &Gauge::speed)
        .Enum("mode", &Gauge::mode, {{"Walk", Mode::Walk}, {"Run", Mode::Run}})
        .Field("steps", &Gauge::steps)
        .Field("targets", &Gauge::targets);
  }
};

class FieldReading : public testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs before each test but the registry is global, so the type is added only the first
    // time.
    if (!GlobalRegistry().Find(Gauge::kTypeName)) GlobalRegistry().Add<Gauge>();
  }
  /// The load error of a scene whose gauge has `field` set to `value`; empty if it loads.
  static std::string LoadError(const std::string& field, const json& value) {
    json gauge = {{"type", Gauge::kTypeName}, {field, value}};
    try {
      // Object "x" gives the reference lists a name that resolves; "nobody" has none.
      Stage s({Scene("a", {Obj("g", json::array({gauge})), Obj("x")})});
    } catch (const engine::LoadError& e) {
      return e.message;
    }
    return "";
  }
};

TEST_F(FieldReading, RefusesValuesTheFieldCannotHoldAndSaysWhere) {
  struct Case {
    const char* field;
    json value;
    std::vector<std::string> said;
  };
  // The first two counts lie one past either end of a 32-bit int, and 1e39 is above the largest
  // float, about 3.4e38. List elements count from 0, so the third step, 4294967296, is reported as
  // element 2.
  const Case cases[] = {
      {"count", 2147483648LL, {"field 'count'", "2147483648 is out of range"}},
      {"count", -2147483649LL, {"-2147483649 is out of range"}},
      {"count", 18446744073709551615ULL, {"out of range"}},
      {"count", 1.5, {"expected a whole number"}},
      {"speed", 1e39, {"field 'speed'", "out of range"}},
      {"mode", 1, {"field 'mode'", "expected one of Walk (0), Run (2), found 1"}},
      {"mode", "Fly", {"expected one of Walk (0), Run (2), found \"Fly\""}},
      {"steps", json::array({1, 2, 4294967296LL}), {"out of range", "(element 2 of the list)"}},
      {"targets", json::array({"x", "nobody"}), {"'nobody'", "(element 1 of the list)"}},
  };
  for (const Case& c : cases) {
    const std::string error = LoadError(c.field, c.value);
    for (const std::string& part : c.said)
      EXPECT_NE(error.find(part), std::string::npos)
          << c.field << " = " << c.value.dump() << ": " << error;
  }
}

TEST_F(FieldReading, TakesEveryValueTheFieldHolds) {
  // The lowest int is written as a subtraction because 2147483648 alone does not fit an int. A
  // null is a valid entry in a list of references.
  const std::pair<const char*, json> cases[] = {
      {"count", 2147483647},    {"count", -2147483647 - 1},
      {"speed", -3.5},          {"speed", 3.0e38},
      {"mode", "Run"},          {"mode", 2},
      {"steps", json::array()}, {"targets", json::array({"x", nullptr})}};
  for (const auto& [field, value] : cases)
    EXPECT_EQ(LoadError(field, value), "") << field << " = " << value.dump();
}

TEST_F(FieldReading, AnEnumerationGivenByItsValueReadsAsItsName) {
  Stage s({Scene("a", {Obj("g", json::array({{{"type", Gauge::kTypeName}, {"mode", 2}}}))})});
  const Ref<Gauge> gauge = s.Object("g").GetComponent<Gauge>();
  EXPECT_EQ(gauge->mode, Gauge::Mode::Run);
  EXPECT_EQ(gauge->classInfo().FindField("mode")->write(*gauge), json("Run"));
}

}  // namespace
}  // namespace fp::test
