#pragma once
// The scheduler of timed sequences. Each sequence belongs to a behaviour; it ends
// when it finishes, when it is stopped, or when its object is deactivated or destroyed.
#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/sequence.h"

namespace fp::engine {

class Engine;

class SequenceScheduler {
 public:
  explicit SequenceScheduler(Engine& engine) : engine_(engine) {}
  ~SequenceScheduler();

  /// Takes the coroutine and runs it at once up to its first wait.
  void Start(Behaviour& owner, Sequence seq, std::string name);
  void StopNamed(const Behaviour& owner, std::string_view name);
  void StopAll(const Behaviour& owner);
  /// StopAll for each of many behaviours stopped one after the other (those a frame
  /// destroys, those a switched-off group holds), without going over every running
  /// sequence for each one: the first call indexes them by behaviour. Frames are
  /// destroyed at once, as StopAll destroys them, while their behaviour still exists.
  void StopAllInBatch(const Behaviour& owner);
  /// Ends a batch of StopAllInBatch calls: the stopped sequences leave the list in one
  /// pass.
  void EndBatch();
  /// Resumes every sequence whose wait has ended (after the per-frame hooks).
  void ResumeDue();
  /// Ends everything (scene replaced).
  void Clear();
  std::size_t running() const { return items_.size(); }

 private:
  struct Item {
    Behaviour* owner;
    std::string name;
    Sequence::Handle handle;
    double resumeAt = 0;     ///< game clock, for second-waits
    long armedFrame = 0;     ///< frame in which the current wait began
    bool cancelled = false;  ///< ended while running; freed when it suspends
    bool executing = false;
  };
  /// Resumes one item; returns false when it is finished (or failed) and can go.
  bool Resume(Item& item);
  void Arm(Item& item);
  void Sweep();
  Engine& engine_;
  std::vector<Item*> items_;
  std::vector<Item*> due_;  ///< scratch of ResumeDue
  /// The running sequences by behaviour, then by start, while a batch stops them
  /// (kept from batch to batch for its storage).
  std::vector<std::pair<const Behaviour*, std::size_t>> byOwner_;
  bool indexed_ = false;  ///< byOwner_ matches items_; any change to the list clears it
};

}  // namespace fp::engine
