#include "engine/dialogs.h"

#include "engine/engine.h"

namespace fp::engine {

bool CloseConsentDialog(Engine& engine) {
  auto& svc = engine.services();
  if (!svc.dialogOpen) return false;
  svc.dialogOpen = false;
  engine.NoteInterfaceInput({{"close_dialog", true}});
  engine.trace().Emit("dialog", "", "consent dialog closed", false);
  auto closed = std::move(svc.dialogClosed);
  svc.dialogClosed = nullptr;
  if (closed) closed();
  return true;
}

void AnswerDeleteAll(Engine& engine, bool yes) {
  auto& svc = engine.services();
  if (!svc.deleteAllAsked) return;
  svc.deleteAllAsked = false;
  if (!yes) {
    engine.trace().Emit("settings-reset-refused", "", "stored settings kept: the player said no");
    return;
  }
  engine.settings().DeleteAll();
  engine.trace().Emit("settings-deleted", "", "every stored setting deleted");
}

}  // namespace fp::engine
