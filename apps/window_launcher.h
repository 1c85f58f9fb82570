#pragma once
// `fpmission play` and `fpmission shot` run in the window front end, a program of its
// own beside this one, so that the headless command needs no display or window
// libraries.
namespace fp::app {

/// Whether `argv` asks for the window (`play` or `shot`).
bool WantsWindow(int argc, char** argv);
/// Replaces this process with fpmission-window and the same arguments; returns 2
/// after saying what to install when it is not built.
int StartWindow(int argc, char** argv);

}  // namespace fp::app
