// Loading the Command file (`mgrwcmf`): the whole file goes into the loaded
// lines of the in-memory Command file (cmf/hvcm.h) with every parameter
// reference "<p" digit ">" replaced by the value of the command-line option
// "-p<digit>=" (module mgbas1); with "-newcmf=" the substituted lines are
// also written to a new Command file, which the run then works on.
//
// `read_command_file` runs what the main program does with a Command file:
// loading, the store prepared, the counting pass, the store sized, the
// storing pass. It ends the run on any error, as the main program does.
#pragma once

#include <string>
#include <string_view>

namespace hv {

// Every failure stops the run. `newcmfname` (a field) receives the new
// file's name, or blanks; `newcmffilewritten` of mgbas1 says whether one was
// written.
void mgrwcmf(std::string_view thiscmfname, std::string& newcmfname, std::string& errmes);

// The Command file's statements are stored: the files the run reads and
// the files the statements name go into the record of the run's files,
// then the new Command file of "-newcmf=" is written (`newcmffilewritten`
// set, `cmdfil` naming it) and the log named on the command line opened,
// each after the check that it replaces none of them.
void command_file_stored(std::string& errmes);
void write_new_command_file(std::string& errmes);

// Loads and reads the Command file named `cmffile` into the statement store;
// afterwards `cmdfil` names the file in use (the new one when written).
void read_command_file(std::string_view cmffile, std::string& errmes);

}  // namespace hv
