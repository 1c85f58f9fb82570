// What the class registry accepts: one class per authored name.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/platform.h"

namespace fp::test {
namespace {

class FirstTwin : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Twin";
  static void Describe(Describer<FirstTwin>&) {}
};
class SecondTwin : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Twin";
  static void Describe(Describer<SecondTwin>&) {}
};

TEST(Registry, RefusesASecondClassUnderATakenNameAndKeepsTheFirst) {
  Registry registry;
  registry.Add<FirstTwin>();
  registry.Add<FirstTwin>();  // the same class again changes nothing
  EXPECT_THROW(registry.Add<SecondTwin>(), std::logic_error);
  ASSERT_EQ(registry.All().size(), 1u);
  EXPECT_EQ(registry.Find("Twin")->type, registry.All()[0]->type);
  auto made = registry.Find("Twin")->create();
  EXPECT_NE(dynamic_cast<FirstTwin*>(made.get()), nullptr);
}

}  // namespace
}  // namespace fp::test
