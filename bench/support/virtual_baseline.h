#pragma once
// The baseline a hook call is measured against: objects made behind a factory in
// another translation unit, so the loop over them makes a real indirect call the
// compiler cannot turn into an add.
#include <memory>
#include <vector>

namespace fp::bench {

struct Tickable {
  virtual ~Tickable() = default;
  virtual void Tick() = 0;
  long ticks = 0;
};

/// `n` objects of two kinds (as a level holds several behaviour classes).
std::vector<std::unique_ptr<Tickable>> MakeTickables(long n);

}  // namespace fp::bench
