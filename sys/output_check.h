// The one record of the files a run touches and the one answer to "may
// this name be written": the files the run reads or will read, the outputs
// it has named, the files its Command file names (as its reader stored
// them) and the files the run has made, with the check that a file about
// to be made is none of the others. Two names are one file when they are
// the same name (case ignored where file names ignore it) or name the same
// file, links followed (hard links included: the same device and inode). A
// character device (a null device, a terminal) is written through: it
// replaces no other output, and clashes with an input only when it is that
// input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hv {

// Do the two names name one file: the same device and inode when both
// exist; when neither does, the same absolute name once symbolic links
// (of the folders, and a link to a file still to be made) are followed.
bool same_file(std::string_view a, std::string_view b);
// The same file for this run: the same name, case ignored when the
// platform's file names ignore it ("case-sensitive file names" 0), or
// `same_file`.
bool one_file(std::string_view a, std::string_view b);

// A file the Command file names: 'i' an input (an Auxiliary file, "xfile
// (old)", "use ... file"), 'o' an output (the Display file, "xfile
// (new)"), 'u' the updated file of "updated file <logical> = <name> ;",
// '?' a data file of "file <logical> = <name> ;", which the model makes an
// input or an output (taken as an input when it exists); `logical` is the
// logical name of the last two.
struct NamedFile {
  std::string name;
  char role = '?';
  std::string logical;
};

struct OutputCheckState {
  // Noted while the data files are opened; `forget_run_files` empties them.
  std::vector<std::string> reads;   // trimmed names, in the order noted
  std::vector<std::string> writes;  // trimmed names, in the order named
  // The whole run's: the program, the Command file read (also after a new
  // one is written), the Stored-input and Auxiliary files; the log, the new
  // Command file, the options menu's files.
  std::vector<std::string> run_reads;
  std::vector<std::string> run_writes;
  std::vector<NamedFile> named;     // from the Command file's reader
  std::vector<std::string> made;    // files the run created
};

OutputCheckState& output_check_state();

// Notes a file the run reads or will read, or an output it has named (an
// empty name is ignored); `forget_run_files` empties both lists.
void note_read(std::string_view name);
void note_write(std::string_view name);
void forget_run_files();
// The same for the whole run; `forget_all_run_files` empties the record.
void note_run_read(std::string_view name);
void note_run_write(std::string_view name);
void note_named(std::string_view name, char role, std::string_view logical = {});
void forget_all_run_files();
// Notes that the run created the file `name`; `run_made` tells whether it
// did (the same full name, or the same file by identity).
void note_made(std::string_view name);
bool run_made(std::string_view name);
// The run's own file `from` now has the name `to`: the record's notes of
// it (as an output and as a file made) follow it.
void note_renamed(std::string_view from, std::string_view to);

// The clash of the output `out` with one of `reads` (first) or of `writes`:
// the line " %% The output file '<out>' is the same file as '<other>',
// which this run reads|writes." is written and the message ("E-Output file
// would replace an input file" or "E-Output file would replace another
// output file") returned; empty when there is none.
std::string output_clash(std::string_view out, const std::vector<std::string>& reads,
                         const std::vector<std::string>& writes, bool ignore_case);

// The files the run makes for itself (its scratch and work files) take
// names that no file of the run has: `wanted` when it is free, else the
// first free numbered temporary name with `suffix` (empty when none is).
// Free: nothing has the name yet (no file, folder or link), and it is none
// of the files the run reads, the outputs it has named, or the files its
// Command file names (which may be outputs still to be named). The record
// is only looked at.
std::string own_file_name(std::string_view wanted, std::string_view suffix);
// A new empty file in the TEMP folder with `suffix` (as `hvlahtmn` makes
// them) whose name is none of those files; the run stops as `hvlahtmn`
// does when the folder cannot be used.
std::string own_temp_file(std::string_view suffix, std::string& errmes);
// The same in `folder`, as `take_temp_name_in` makes them: its path in
// `path`; false (nothing printed) when the folder cannot be used.
bool own_temp_file_in(std::string_view folder, std::string_view suffix, std::string& path);

// The check of the record, by which every writer stops (a user error of
// routine `caller`) before it creates the file `out` (a name the temporary
// log has is first given up by it); `run_file_clash`
// gives the message (the line written) and leaves the stop to the caller.
// A planned output, compared with the other data outputs when they were
// all named, is compared with the reads and the whole run's outputs only
// when it is made. An early output
// (the log, a new Command file, the options menu's files), chosen before
// the data files are opened, is compared with the files the Command file
// names too.
enum class OutputKind { own, planned, early };
std::string run_file_clash(std::string_view out, OutputKind kind = OutputKind::own);
// The clash of `out` with the files the run surely reads only (the inputs
// the Command file names among them, not its data files, which the model
// makes inputs or outputs), written as `run_file_clash` writes it: for an
// output the Command file names, checked before its other outputs are
// known.
std::string input_file_clash(std::string_view out);
// Do file names ignore case here ("case-sensitive file names" 0).
bool file_names_ignore_case();
// The same question, nothing written.
bool clashes_with_run_file(std::string_view out, OutputKind kind = OutputKind::own);
void refuse_output_clash(std::string_view caller, std::string_view out, std::string& errmes,
                         OutputKind kind = OutputKind::own);

}  // namespace hv
