// The one record of the files a run touches and the one answer to "may
// this name be written" (and to "may this name be read"): the files the
// run reads or will read, the outputs it has named, the files its Command
// file names (as its reader stored them), the files it made that an error
// stop removes and the outputs it writes beside their names, with the
// check that a file about to be made is none of the others. Two names are
// one file when they are the same name (case ignored where file names
// ignore it) or name the same file, links followed (hard links included:
// the same device and inode). A character device (a null device, a
// terminal) is written through: it replaces no other output, and clashes
// with an input only when it is that input.
#pragma once

#include <cstdint>
#include <functional>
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
// `same_file`. The one test of two names in the code.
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

// The record itself (`RunFiles`, in sys/output_check.cpp) is private to
// this module: the routines below are the only way to note, change or
// forget what it holds. It holds, besides the names above:
//   - the files the run noted for the current data files (`note_read`,
//     `note_write`) and for the whole run (`note_run_read`,
//     `note_run_write`: the program, the Command file read, the
//     Stored-input and Auxiliary files; the log, the new Command file, the
//     options menu's files), and the files the Command file names
//     (`note_named`);
//   - the files the run made where nothing had their names, which an error
//     stop removes (`add_made_file` ... `remove_made_files`);
//   - the outputs written beside their names with their fresh files
//     (sys/fresh_outputs.h reaches them through `fresh_output_record` ...
//     `take_fresh_outputs`).
// A made file or a fresh file enters the record, changes its name and
// leaves it in this module alone: `add_made_file` / `forget_made_file` /
// `remove_made_files` for the run's own files, `note_fresh_file` /
// `drop_fresh_output` / `take_fresh_outputs` for the fresh files. Each
// change but `take_fresh_outputs` renews the names an interruption removes
// (sys/interruption.h); the caller that takes the fresh outputs renews them
// once it has settled them. `set_fresh_kept` changes none of those names:
// an interruption removes every fresh file, kept ones included, and leaves
// the earlier files as they were.

// Notes a file the run reads or will read, or an output it has named (an
// empty name is ignored); `forget_run_files` empties both lists, and
// `note_reads_anew` makes `names` the files the run reads.
void note_read(std::string_view name);
void note_write(std::string_view name);
void forget_run_files();
void note_reads_anew(const std::vector<std::string>& names);
// The same for the whole run; `forget_all_run_files` empties the record.
void note_run_read(std::string_view name);
void note_run_write(std::string_view name);
void forget_all_run_files();
// The files the Command file names, as its reader stored them, in the
// order noted; `forget_named_files` empties that list.
void note_named(std::string_view name, char role, std::string_view logical = {});
const std::vector<NamedFile>& named_files();
void forget_named_files();
// The run's own file `from` now has the name `to`: the record's notes of
// it as an output follow it.
void note_renamed(std::string_view from, std::string_view to);

// ---- the files the run made ------------------------------------------------

// A file that the run made where nothing of its name was before (a scratch
// file of its own, a new data file still to be written): an error stop
// removes it unless `keep_when` says that it holds what the run kept it
// for. It is known by its identity, so that a file put in its place since
// is never removed.
struct made_file {
  std::string fname;
  std::uint64_t dev = 0;
  std::uint64_t ino = 0;
  std::function<bool()> keep_when;
};

// Records the regular file `fname` as made by this run (nothing when it is
// not a regular file now); a record of the same file replaces the older.
void add_made_file(std::string_view fname, std::function<bool()> keep_when = {});
// The record of the file with this identity, or nullptr.
const made_file* find_made_file(std::uint64_t dev, std::uint64_t ino);
// The file is complete: an error stop leaves it.
void forget_made_file(std::string_view fname);
// The files recorded, in order of making.
const std::vector<made_file>& made_files();
// Removes every recorded file that is still the file recorded and is not to
// be kept; the records are cleared. Called by the error stop once the
// listed files are closed.
void remove_made_files();

// ---- the outputs written beside their names (sys/fresh_outputs.h) ------------

// An output written beside its name: every opening of `name` goes to
// `fresh` until it is put in place (renamed onto `name`) or removed.
struct FreshOutput {
  std::string name;   // full name of the output (links not followed)
  std::string fresh;  // full name of the file made beside it; empty until made
  bool kept = false;  // put in place at every end, an error stop included
  int mode = -1;      // the permission bits it takes in place (set when made)
};

// The output of the full name `name` (links not followed), or nullptr.
const FreshOutput* fresh_output_record(std::string_view name);
// Declares the output `name` (a full name); true when it is new.
bool add_fresh_output(std::string_view name, bool kept_at_every_end);
// The output's fresh file was made: its full name and the permission bits
// it takes in place.
void note_fresh_file(std::string_view name, std::string_view fresh, int mode);
// The output is kept at every end, or no more.
void set_fresh_kept(std::string_view name, bool kept);
// The output leaves the record (put in place early, or given up).
void drop_fresh_output(std::string_view name);
// Every output, in the order declared; the record's list is emptied.
std::vector<FreshOutput> take_fresh_outputs();
// The outputs, looked at.
const std::vector<FreshOutput>& fresh_outputs();

// ---- the questions ----------------------------------------------------------

// What a name about to be written is compared with, by `output_refusal`:
//   - `kind`: which of the record's files. `own` (a file of the run's own,
//     and the default): the files read and every output. A planned
//     output, compared with the other data outputs when they were all
//     named, is compared with the reads and the whole run's outputs only
//     when it is made. An early output (the log, a new Command file, the
//     options menu's files), chosen before the data files are opened, is
//     compared with the files the Command file names too. `inputs`
//     compares it with the files the run surely reads only (the inputs the
//     Command file names among them, not its data files, which the model
//     makes inputs or outputs): for an output the Command file names,
//     checked before its other outputs are known. `none` compares it with
//     the files given here alone.
//   - `reads`, `writes`: files compared besides, first.
//   - `quiet`: nothing written, nothing stopped.
//   - `from_temporary_log`: a name the temporary log has is first given up
//     by it (the user's name wins).
//   - `stop_as`: a clash stops the run, a user error of that routine, with
//     the message in `errmes` when given.
enum class OutputKind { own, planned, early, inputs, none };
struct WriteCheck {
  OutputKind kind = OutputKind::own;
  std::vector<std::string> reads{};
  std::vector<std::string> writes{};
  bool quiet = false;
  bool from_temporary_log = false;
  std::string_view stop_as{};
  std::string* errmes = nullptr;
};

// May the name `out` be written: empty when it may; else the line " %% The
// output file '<out>' is the same file as '<other>', which this run
// reads|writes." is written and the message ("E-Output file would replace
// an input file" or "E-Output file would replace another output file")
// comes back (or the run stops, as `check` says). Two names are one file as
// `one_file` says; a device clashes with an input only when it is that
// input. Neither the output nor the file it clashes with is replaced by
// what the run wrote beside it so far.
std::string output_refusal(std::string_view out, const WriteCheck& check = {});
// May the file `in` be read: empty when it may; else it is one of the whole
// run's outputs (the log, the options menu's files), the line naming both
// is written and "E-Output file would replace an input file" comes back.
std::string input_refusal(std::string_view in);
// Are `a` and `b` the same name, case ignored where the platform's file
// names ignore it (no file looked at)?
bool same_file_name(std::string_view a, std::string_view b);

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

}  // namespace hv
