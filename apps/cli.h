#pragma once
// The `fpmission` command: run, components, check, map; play and shot start the window.
namespace fp::app {
int Main(int argc, char** argv);
}  // namespace fp::app
