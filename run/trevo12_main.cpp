// The entry of the model program trevo12: opens the closed standard
// streams on the null device, keeps the command line, sets the handlers of
// fatal signals and of interruptions and runs the main program, which ends
// the process itself.
#include "run/fatal_signals.h"
#include "run/main_program.h"
#include "sys/interruption.h"
#include "sys/oscmd.h"
#include "sys/platform.h"

int main(int argc, char** argv) {
  hv::open_closed_standard_streams();
  hv::set_program_arguments(argc, argv);
  hv::install_fatal_signal_handlers();
  hv::install_interruption_handlers();
  hv::mg_program();
  return 0;
}
