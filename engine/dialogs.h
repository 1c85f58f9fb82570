#pragma once
// Answers to the dialogs the app services put up, as a player gives them: by a script
// step headless, by a click in a window.
namespace fp::engine {

class Engine;

/// Closes the consent dialog and runs its callback once; false when none is open.
bool CloseConsentDialog(Engine& engine);

/// Answers the question asked before every stored setting is deleted: yes deletes
/// them, no keeps them. Returns false, doing nothing, when no question is up.
bool AnswerDeleteAll(Engine& engine, bool yes);

}  // namespace fp::engine
