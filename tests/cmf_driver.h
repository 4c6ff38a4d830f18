// Test driver of the Command-file reader: loads a Command file as the model
// program does with the words of its command line ("-p<d>=value",
// "-newcmf=name", "-deb=n" and the Command-file name), counts and stores
// its statements, reads the debug options and counts the extra statements,
// then writes the store to a dump file and ends the run. Runs in a child.
#pragma once

#include <string>
#include <vector>

namespace hv::cmf_driver {

// Never returns: the run ends through the end of a run (status 0) or the
// error stop of the routine that failed.
[[noreturn]] void run(const std::vector<std::string>& words, const std::string& dump_path);

// The dump of the statement store: the statement count, then one line per
// statement ("k: text", "k* text" for a taken one; the line-break marker of
// a verbal description shown as "<NP>"), the extra-statement counts and the
// debug options that are on.
std::string dump_store();

}  // namespace hv::cmf_driver
