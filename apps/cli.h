#pragma once
// The `fpmission` command: run, components, check, map.
namespace fp::app {
int Main(int argc, char** argv);
}  // namespace fp::app
