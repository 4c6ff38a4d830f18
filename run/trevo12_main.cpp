// The entry of the model program trevo12: keeps the command line, sets the
// handler of fatal signals and runs the main program, which ends the
// process itself.
#include "run/fatal_signals.h"
#include "run/main_program.h"
#include "sys/oscmd.h"

int main(int argc, char** argv) {
  hv::set_program_arguments(argc, argv);
  hv::install_fatal_signal_handlers();
  hv::mg_program();
  return 0;
}
