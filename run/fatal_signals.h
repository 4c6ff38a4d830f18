// Fatal signals of the model program (a crash, an illegal instruction, an
// abort): the handler writes the signal and a backtrace of the failing
// thread to standard error, removes the run's fresh outputs and own files
// as an interruption does (sys/interruption.h) and ends the process with
// status 4, the status of an internal error.
#pragma once

namespace hv {

void install_fatal_signal_handlers();

}  // namespace hv
