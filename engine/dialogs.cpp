/*
 * Applies a player's answer to an open dialog, clearing its open flag first so that a second
 * answer returns false and does nothing.
 */
#include "engine/dialogs.h"

#include "engine/engine.h"

namespace fp::engine {

bool CloseConsentDialog(Engine& engine) {
  auto& svc = engine.services();
  if (!svc.dialogOpen) return false;
  svc.dialogOpen = false;
  engine.ui().NoteInput({{"close_dialog", true}});
  engine.trace().Emit(TraceKind::Dialog, "", "consent dialog closed", false);
  // Taken out and cleared before the call, so it runs once, and a callback that opens another
  // dialog can set a new dialogClosed without it being wiped here.
  auto closed = std::move(svc.dialogClosed);
  svc.dialogClosed = nullptr;
  if (closed) closed();
  return true;
}

bool AnswerDeleteAll(Engine& engine, bool yes) {
  auto& svc = engine.services();
  if (!svc.deleteAllAsked) return false;
  svc.deleteAllAsked = false;
  // The answer is the player's input: a recording plays it back as a step.
  engine.ui().NoteInput({{"answer_reset", yes}});
  if (!yes) {
    engine.trace().Emit(TraceKind::SettingsResetRefused, "",
                        "stored settings kept: the player said no");
    return true;
  }
  engine.settings().DeleteAll();
  engine.trace().Emit(TraceKind::SettingsDeleted, "", "every stored setting deleted");
  return true;
}

}  // namespace fp::engine
