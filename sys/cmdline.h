// The general command-line keys of the program family (`hvpcml`): -sti and
// -cmf (a Stored-input or Command file; either turns input recovery off),
// -log, -lon and -los (a log file; -lon and -los send output to the log
// only, -los also silences the terminal), -in=name and -out=name, and extra
// words kept in order for the program itself. The log name may be given as
// %sti, #sti<suffix>, %cmf or #cmf<suffix>: the Stored-input or Command
// file's name with its suffix changed. The parse only records the choices
// in the run-wide record (core/state.h); nothing is opened.
#pragma once

#include <string>
#include <string_view>

namespace hv {

// Parses the command line (`os_state().arguments`, as `hvcml` joins them).
// `prname` is the program kind: "MGPROG", "DORPAX" and "WULKO" accept
// -cmf. Every error prints its explanation and stops the run.
void hvpcml(std::string_view prname, std::string& errmes);

}  // namespace hv
