/*
 * Builds a list that alternates two Tickable classes, so a loop calling Tick switches override at
 * each element.
 */
#include "support/virtual_baseline.h"

namespace fp::bench {
namespace {
struct Counter final : Tickable {
  void Tick() override { ++ticks; }
};
struct DoubleCounter final : Tickable {
  void Tick() override { ticks += 2; }
};
}  // namespace

std::vector<std::unique_ptr<Tickable>> MakeTickables(long n) {
  std::vector<std::unique_ptr<Tickable>> out;
  // A negative n would wrap to a huge size here and make reserve throw.
  out.reserve(static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i) {
    if (i % 2 == 0)
      out.push_back(std::make_unique<Counter>());
    else
      out.push_back(std::make_unique<DoubleCounter>());
  }
  return out;
}
}  // namespace fp::bench
