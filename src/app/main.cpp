/*
 * Hands the command line to RunApp and returns its exit code.
 */
#include "app/AppRunner.h"

int main(int argc, char** argv) { return Ostrelle::Tarvix::RunApp(argc, argv); }
