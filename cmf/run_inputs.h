// The files a run reads, gathered before its outputs are made, so that no
// output replaces one of them (`run_input_files`): the Command file, the
// program file itself (and a servant's master Command file), the
// Stored-input file in use, the Auxiliary files, the inputs the Command
// file names and the original data files, whether already named in the
// table of logical files or still only named by a "file <logical> =
// <name> ;" statement; and the record's notes of them, taken from the
// statements the Command file's reader stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cmf/hvcm.h"
#include "sys/output_check.h"
#include "sys/run_files.h"

namespace hv {

// The names of the Auxiliary files as read (stem and suffix); none before
// they are named.
std::vector<std::string> auxiliary_file_names(std::string& errmes);

// The files the run reads by the time its data files are opened (the
// whole run's inputs noted in the record first): the inputs the Command
// file names, its data files that the model reads, and the original data
// files of the table of logical files. Trimmed, repeats possible.
std::vector<std::string> run_input_files(const LogicalFiles& fl);

// Notes in the record of the run's files (sys/output_check.h) the files
// the run reads that are known at any time: the Command file in use, a
// servant's master Command file, the Stored-input file open, the
// Auxiliary files once named.
void note_run_inputs();

// Stops the run (a user error, the statement shown) at the first stored
// statement that names a file by an empty name: "file <logical> = ;"
// (also when an unset parameter was removed from it), or "" as the name of
// a "file", "updated file", "xfile", "log file", "log only" or "display
// file" statement.
void refuse_empty_file_names(const Hvcm& cm, std::string& errmes);

// Notes the files that the stored statements of the Command file name
// (`cmrtok` and `cmroot` replace "<cmf>"): the data files of "file
// <logical> = <name> ;", the outputs of "display file", "updated file" and
// "xfile (new)", the inputs of "xfile (old)", "use ... file" and
// "auxiliary files"; the record's list of them is made afresh.
void note_command_file_names(const Hvcm& cm, bool cmrtok, std::string_view cmroot, std::string& errmes);

// The logs that "log file = <name> ;" and "log only = <name> ;" name, as
// the log's opening takes the name ("<cmf>" replaced, "yes" the Command
// file's root with ".log", quotes off).
std::vector<std::string> command_file_log_names(const Hvcm& cm, bool cmrtok, std::string_view cmroot,
                                                std::string& errmes);

// Opens the file `name` on `unit` by its full name as an output (status
// "new" or "wro"), after the run's identity check of outputs (of kind
// `kind`); "old" opens without the check. The caller decides what a
// failure (`openok` false) means.
void open_output(std::string_view caller, std::int32_t unit, std::string_view name, std::string_view status,
                 std::string_view ftype, bool& openok, std::string& errmes, OutputKind kind = OutputKind::own);

}  // namespace hv
