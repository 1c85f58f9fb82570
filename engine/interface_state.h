#pragma once
// The interface of the frame: input waiting for its turn in the frame, what a recorder
// listens for, and the immediate-mode labels and edit-mode gizmos drawn.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/world.h"
#include "platform/ui.h"

namespace fp::engine {

/// A drawn immediate-mode label of the current frame.
struct DrawnLabel {
  Rect rect;
  std::string text;
  LabelStyle style;
  std::string object;
};

/// Edit-mode gizmo, as drawn by OnDrawGizmos.
struct Gizmo {
  Color color;
  Vec3 center;
  Vec3 size;
  std::string object;
};

class InterfaceState {
 public:
  /// Interface input (a click, a slider drag) is delivered after the frame's
  /// per-frame hooks, as a touch interface dispatches its events: a button's effects
  /// then stand when the frame ends, even over a screen that writes every frame.
  void Queue(std::function<void()> event) { events_.push_back(std::move(event)); }
  /// The input queued so far, taken to be delivered.
  std::vector<std::function<void()>> TakeQueued() { return std::exchange(events_, {}); }

  /// What a front end's interface did, written as the script step that does the same
  /// ({"click": id}, {"slide": id, "value": v}, {"close_dialog": true}); kept only
  /// while a recorder listens, and taken by it before the next frame.
  void NoteInput(nlohmann::json step) {
    if (noting_) noted_.push_back(std::move(step));
  }
  void NoteInputs(bool on) { noting_ = on; }
  std::vector<nlohmann::json> TakeNotedInput() { return std::exchange(noted_, {}); }

  /// The labels drawn this frame, in drawing order.
  const std::vector<DrawnLabel>& labels() const { return labels_; }
  void DrawLabel(DrawnLabel label) { labels_.push_back(std::move(label)); }
  /// The frame's labels, taken as a new frame starts drawing (to trace what changed).
  std::vector<DrawnLabel> TakeLabels() { return std::exchange(labels_, {}); }
  void ClearLabels() { labels_.clear(); }

  /// The gizmos of the last edit-mode drawing, in the colour set before each.
  const std::vector<Gizmo>& gizmos() const { return gizmos_; }
  void BeginGizmos() {
    gizmos_.clear();
    gizmoColor_ = Color{1, 1, 1, 1};
  }
  void SetGizmoColor(Color c) { gizmoColor_ = c; }
  void DrawGizmo(Vec3 center, Vec3 size, std::string object) {
    gizmos_.push_back({gizmoColor_, center, size, std::move(object)});
  }

  /// The button under the pointer after the last interface pass; true when it changed.
  bool Hover(ObjectId under) {
    if (under == hovered_) return false;
    hovered_ = under;
    return true;
  }

 private:
  std::vector<std::function<void()>> events_;
  std::vector<nlohmann::json> noted_;
  bool noting_ = false;
  std::vector<DrawnLabel> labels_;
  std::vector<Gizmo> gizmos_;
  Color gizmoColor_{1, 1, 1, 1};
  ObjectId hovered_{};
};

}  // namespace fp::engine
