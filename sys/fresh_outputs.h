// Outputs written beside their names. A new data or result file (the
// data outputs, the Display, coefficient, Solution, Equations and new
// Command files) is made under a fresh name in its own folder, created
// exclusively (never through a link), readable and writable by its owner
// alone until it takes the permission bits of the file it replaces when it
// is put in place. A file the user could not write, or another run's log,
// is refused before the fresh file is made, and asked again (the lock)
// before the rename. Every later opening of the output in the run goes to that
// file. It takes its name at the run's normal end, or earlier where it is
// handed on by name; an error stop removes it and the earlier file stays
// as it was, except for the outputs kept at every end, which are put in
// place then too. A character device is written through under its own
// name and never written beside. The outputs and their fresh files are
// entries of the one record of the run's files (sys/output_check.h), which
// the identity check and the error stop read too; the routines here
// change them only through that module's routines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sys/fileio.h"
#include "sys/open.h"
#include "sys/output_check.h"

namespace hv {

// The openings for writing in its scope (`opseq` with status "new" or
// "nwk") make outputs written beside; `kept_at_every_end` for those put in
// place by an error stop too.
class WriteBeside {
 public:
  explicit WriteBeside(bool kept_at_every_end = false);
  ~WriteBeside();
  WriteBeside(const WriteBeside&) = delete;
  WriteBeside& operator=(const WriteBeside&) = delete;

 private:
  int saved_;
};

// Declares `name` an output written beside (a second declaration of one
// name changes nothing but may make it kept).
void write_beside(std::string_view name, bool kept_at_every_end = false);
// The record of the output with this name (full names compared, links not
// followed), or nullptr.
const FreshOutput* find_fresh_output(std::string_view name);
// Why `name` may not be written as an output: its last part is longer than
// its folder takes (ENAMETOOLONG, also for a free name), or the existing
// file is one the user could not open for writing (the system's reason),
// or another run holds it locked as its log (EWOULDBLOCK); the layer's
// text in `iomsg`. 0 when it may, and for a free name, a link or a device.
int target_refusal(std::string_view name, std::string* iomsg = nullptr);
// Opens `spec` (an opening for writing of the output `fo`) on the output's
// fresh file: made now when it has none (after `target_refusal`), else
// emptied. The status of `fio::open`.
int open_fresh_output(fio::OpenSpec spec, const FreshOutput& fo, std::string* iomsg = nullptr);

// The output written beside `name` (or the output on `unit`) is kept at
// every end from now on; nothing for another name.
void keep_fresh_output(std::string_view name);
void keep_fresh_output_of_unit(std::int32_t unit);

// The output written beside `name` clashed with another file of the run:
// when a file has that name, an error stop removes the fresh file, even
// one kept at every end, and the earlier file stays as it was.
void forgo_fresh_output(std::string_view name);

// Puts the fresh file of `name` in place now (renamed onto the name); true
// also when there is none. False, with a line naming both files, when the
// name cannot take it (the fresh file is then left; it is removed when
// another run holds the name locked as its log).
bool place_fresh_output(std::string_view name);
// The end of the run: after a normal end (`ok`) every fresh file is put in
// place (false when one could not be); after an error stop the kept ones
// are, the others removed. The record is emptied.
bool settle_fresh_outputs(bool ok);
// Will an error stop remove what is written for `name` (an output written
// beside, not kept at every end)? `name` may be the fresh name.
bool removed_by_error_stop(std::string_view name);

}  // namespace hv
