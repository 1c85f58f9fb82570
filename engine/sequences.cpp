#include "engine/sequences.h"

#include <algorithm>

#include "engine/engine.h"

namespace fp::engine {

namespace {
using OwnerAt = std::pair<const Behaviour*, std::size_t>;
bool ByOwner(const OwnerAt& a, const OwnerAt& b) {
  if (a.first != b.first) return std::less<const Behaviour*>{}(a.first, b.first);
  return a.second < b.second;
}
}  // namespace

SequenceScheduler::~SequenceScheduler() { Clear(); }

void SequenceScheduler::Start(Behaviour& owner, Sequence seq, std::string name) {
  Sequence::Handle h = seq.release();
  if (!h) return;
  auto* item = new Item{&owner, std::move(name), h};
  items_.push_back(item);
  indexed_ = false;
  if (!Resume(*item)) {
    items_.erase(std::find(items_.begin(), items_.end(), item));
    h.destroy();
    delete item;
  }
}

bool SequenceScheduler::Resume(Item& item) {
  item.executing = true;
  item.handle.promise().wait = Sequence::promise_type::Wait::None;
  Engine::Context saved = engine_.context();
  engine_.context() = {item.owner, item.name.empty() ? "sequence" : item.name.c_str()};
  item.handle.resume();
  engine_.context() = saved;
  item.executing = false;
  auto& promise = item.handle.promise();
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const MissingReference& m) {
      engine_.ReportMissing(item.owner, item.name.empty() ? "sequence" : item.name, m.what);
    } catch (const FieldError& e) {
      engine_.ReportFault(item.owner->classInfo().name + " sequence: " + e.message);
    }
    return false;
  }
  if (item.cancelled || item.handle.done()) return false;
  Arm(item);
  return true;
}

void SequenceScheduler::Arm(Item& item) {
  const auto& p = item.handle.promise();
  item.armedFrame = engine_.clock().frame();
  if (p.wait == Sequence::promise_type::Wait::Seconds)
    item.resumeAt = engine_.clock().gameClock() + p.seconds;
}

void SequenceScheduler::StopNamed(const Behaviour& owner, std::string_view name) {
  for (Item* i : items_)
    if (i->owner == &owner && i->name == name) i->cancelled = true;
  Sweep();
}

void SequenceScheduler::StopAll(const Behaviour& owner) {
  for (Item* i : items_)
    if (i->owner == &owner) i->cancelled = true;
  Sweep();
}

void SequenceScheduler::StopAllInBatch(const Behaviour& owner) {
  if (!indexed_) {
    // The first one as StopAll, which also frees what an earlier stop left; what runs
    // after it is indexed by behaviour in the order the sequences started.
    StopAll(owner);
    indexed_ = true;
    byOwner_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) byOwner_.emplace_back(items_[i]->owner, i);
    std::sort(byOwner_.begin(), byOwner_.end(), ByOwner);
    return;
  }
  auto it = std::lower_bound(byOwner_.begin(), byOwner_.end(), OwnerAt{&owner, 0}, ByOwner);
  for (; it != byOwner_.end() && it->first == &owner; ++it) {
    Item& item = *items_[it->second];
    item.cancelled = true;
    if (item.executing || !item.handle) continue;  // freed when it suspends, as in Sweep
    item.handle.destroy();
    item.handle = nullptr;
    // A frame's last words that started or stopped sequences moved the list: the rest
    // of this behaviour's go as StopAll finds them.
    if (!indexed_) return StopAll(owner);
  }
}

void SequenceScheduler::EndBatch() {
  if (indexed_) Sweep();
}

void SequenceScheduler::Sweep() {
  indexed_ = false;  // the index names places in the list
  // A sequence that stops itself (or deactivates its own object) is still on the
  // stack: it is freed when it suspends, in Resume or ResumeDue.
  items_.erase(std::remove_if(items_.begin(), items_.end(),
                              [](Item* i) {
                                if (!i->cancelled || i->executing) return false;
                                if (i->handle) i->handle.destroy();
                                delete i;
                                return true;
                              }),
               items_.end());
}

void SequenceScheduler::ResumeDue() {
  const double now = engine_.clock().gameClock();
  // Sequences started during this pass wait for the next one. The list of those due
  // is kept from frame to frame, so a frame allocates nothing for it.
  std::vector<Item*>& due = due_;
  due.clear();
  for (Item* i : items_) {
    // A wait that began in this frame ends in a later one at the earliest.
    if (i->cancelled || i->armedFrame >= engine_.clock().frame()) continue;
    const auto wait = i->handle.promise().wait;
    if (wait == Sequence::promise_type::Wait::NextFrame ||
        // Frame times are floats: a microsecond of slack keeps fifty 0.02 s frames
        // from falling just short of a one-second wait.
        (wait == Sequence::promise_type::Wait::Seconds && now + 1e-6 >= i->resumeAt))
      due.push_back(i);
  }
  for (Item* i : due) {
    if (i->cancelled) continue;
    if (!Resume(*i)) i->cancelled = true;
  }
  Sweep();
}

void SequenceScheduler::Clear() {
  indexed_ = false;
  std::vector<Item*> stillOnStack;
  for (Item* i : items_) {
    if (i->executing) {
      i->cancelled = true;
      stillOnStack.push_back(i);
      continue;
    }
    if (i->handle) i->handle.destroy();
    delete i;
  }
  items_ = std::move(stillOnStack);
}

}  // namespace fp::engine
