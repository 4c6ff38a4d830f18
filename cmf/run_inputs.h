// The files a run reads, gathered before its outputs are made, so that no
// output replaces one of them (`run_input_files`): the Command file, the
// program file itself (and a servant's master Command file), the
// Stored-input file in use, the Auxiliary files, the files of "use ...
// file" statements and the original
// data files, whether already named in the table of logical files or still
// only named by an untaken "file <logical> = <name> ;" statement.
// `refuse_replacing_input` is the check itself, made before an output opens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cmf/hvcm.h"
#include "sys/run_files.h"

namespace hv {

// The words of Command-file statement `k`, a double-quoted word as one
// word, read without taking the statement.
std::vector<std::string> statement_words(const Hvcm& cm, std::int32_t k, std::string& errmes);

// The names of the Auxiliary files as read (stem and suffix); none before
// they are named.
std::vector<std::string> auxiliary_file_names(std::string& errmes);

// `cmrtok` and `cmroot` replace "<cmf>" in names of statements. The names
// come back trimmed, one per file (repeats possible).
std::vector<std::string> run_input_files(Hvcm& cm, const LogicalFiles& fl, bool iscmdf, bool cmrtok,
                                         std::string_view cmroot, std::string& errmes);

// Stops the run from routine `caller` with "E-Output file would replace an
// input file" (user error) after the refusal line when the output `out` is
// one of `inputs`. File names are compared as the platform compares them.
void refuse_replacing_input(std::string_view caller, std::string_view out, const std::vector<std::string>& inputs,
                            std::string& errmes);

// Opens the file `name` on `unit` by its full name as an output (status
// "new" or "wro"), after the check above; "old" opens without the check.
// The caller decides what a failure (`openok` false) means.
void open_output(std::string_view caller, const std::vector<std::string>& inputs, std::int32_t unit,
                 std::string_view name, std::string_view status, std::string_view ftype, bool& openok,
                 std::string& errmes);

}  // namespace hv
