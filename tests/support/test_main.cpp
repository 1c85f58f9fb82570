// Test entry: registers every component class once, as the game does.
#include <gtest/gtest.h>

#include "apps/game_registry.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  fp::app::RegisterGame(fp::GlobalRegistry());
  return RUN_ALL_TESTS();
}
