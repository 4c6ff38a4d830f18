// The one-line signal files of master and servant runs: a servant's master
// stop file (`mgcmsf`) and Running file (`writeslaverunningfile`), the
// master's servant stop file (`mgcssf`). Each appears whole: its line is
// written under a temporary name that is then renamed (`write_signal_file`),
// so a peer that tests for the file never finds it half written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// Writes `line` as the only line of `filename` (trailing blanks of the name
// dropped). `created` is false when the file could not be made; a failed
// write stops the run with `errmes` as its message.
void write_signal_file(std::string_view filename, std::string_view line, bool& created, std::string_view caller,
                       std::string_view errmes);

// Writes the master stop file of this servant: the message for the reason
// "fatal", the word itself for "outrange"; nothing when the file cannot be
// created. Another reason stops the run.
void mgcmsf(std::string_view stopreason, std::string_view message);
// The servant's Running file; stops the run when it cannot be created.
void writeslaverunningfile(std::string& errmes);
// The servant stop file of calculation `k`; nothing when it cannot be made.
void mgcssf(std::int32_t k, std::string& errmes);
// The servant's Finished file, written at the end of each of its runs;
// stops the run when it cannot be created.
void writeslavefinishedfile(std::string& errmes);

// Hands the servant's part of a stop (the master stop file of a fatal
// error, the Finished file) to the stop path of the runtime core; done
// when the program starts, by the record of the master and servant state.
void register_servant_stop_hooks();

}  // namespace hv
