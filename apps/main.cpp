/*
 * Hands the command line to Main and returns its exit status.
 */
#include "apps/cli.h"

int main(int argc, char** argv) { return fp::app::Main(argc, argv); }
