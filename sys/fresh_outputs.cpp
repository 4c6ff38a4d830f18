// Outputs written beside their names: the declaration, the opening of the
// fresh file, and putting it in place or removing it at the end.
#include "sys/fresh_outputs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/output.h"
#include "core/textfield.h"
#include "sys/interruption.h"
#include "sys/output_check.h"
#include "sys/platform.h"

namespace hv {

namespace {

// The most names tried for one fresh file before the opening fails.
constexpr int kFreshAttempts = 100;

bool is_fresh_of(const FreshOutput& fo, const std::string& full) {
  return fo.name == full || (!fo.fresh.empty() && fo.fresh == full);
}

// The name of attempt `attempt` for the fresh file of `fo`, or empty when
// the run has that name already: the name or fresh name of another output,
// or a file of the run's record (what it reads, the outputs it has named,
// the files its Command file names), so that no two of the run's files
// share one name, also where a long name is shortened to fit.
std::string fresh_name(const FreshOutput& fo, int attempt) {
  const std::string name = fio::beside_name(fo.name, attempt);
  const std::string full = fio::full_name(name);
  for (const FreshOutput& other : fresh_outputs()) {
    if (&other != &fo && is_fresh_of(other, full)) return {};
  }
  if (!output_refusal(full, {.kind = OutputKind::early, .quiet = true}).empty()) return {};
  return name;
}

// Renames the fresh file onto its name, with the permission bits of the
// file it replaces; only a regular file, a link or a free name is
// replaced. A name that another run holds locked (its log) is left, and
// the fresh file removed. 0 or the reason (EWOULDBLOCK for the lock).
int put_in_place(const FreshOutput& fo) {
  // A fresh file the run has deleted leaves the name as it is.
  if (fio::path_kind(fo.fresh) == fio::PathKind::missing && !fio::is_link(fo.fresh)) return 0;
  const fio::PathKind kind = fio::path_kind(fo.name);
  if (kind != fio::PathKind::missing && kind != fio::PathKind::regular && !fio::is_link(fo.name)) return EEXIST;
  if (file_lock_held(fo.name)) {
    fio::remove_name(fo.fresh);
    return EWOULDBLOCK;
  }
  if (fo.mode >= 0) fio::set_mode(fo.fresh, fo.mode);
  return fio::rename_file(fo.fresh, fo.name);
}

void report_not_placed(const FreshOutput& fo, int err) {
  if (err == EWOULDBLOCK) {
    hv_to_out('t', 0, "\\\\n %% Unable to put the output file '", fo.name, "' in place: it is in use by another run.");
    return;
  }
  hv_to_out('t', 0, "\\\\n %% Unable to put the output file '", fo.name, "' in place: ", std::strerror(err), ".");
  hv_to_out('t', 0, "  What the run wrote to it is in '", fo.fresh, "'.");
}

// An exit that passes by the ends of a run (a stop of the process on a
// fatal condition) leaves the earlier files as they were.
void remove_unsettled() { settle_fresh_outputs(false); }

}  // namespace

WriteBeside::WriteBeside(bool kept_at_every_end) : saved_(open_state().beside_scope) {
  open_state().beside_scope = kept_at_every_end ? 2 : 1;
}

WriteBeside::~WriteBeside() { open_state().beside_scope = saved_; }

void write_beside(std::string_view name, bool kept_at_every_end) {
  const std::string full = fio::full_name(tf_trim(name));
  if (full.empty()) return;
  if (!add_fresh_output(full, kept_at_every_end)) return;
  static const bool at_exit = std::atexit(remove_unsettled) == 0;
  (void)at_exit;
}

const FreshOutput* find_fresh_output(std::string_view name) {
  const std::string full = fio::full_name(tf_trim(name));
  return full.empty() ? nullptr : fresh_output_record(full);
}

void keep_fresh_output(std::string_view name) {
  if (const FreshOutput* fo = find_fresh_output(name)) set_fresh_kept(fo->name, true);
}

void keep_fresh_output_of_unit(std::int32_t unit) {
  fio::UnitInquiry inq;
  if (fio::inquire_unit(unit, inq) == 0 && inq.opened) keep_fresh_output(inq.name);
}

int target_refusal(std::string_view name, std::string* iomsg) {
  const std::string n(tf_trim(name));
  // A name the system cannot give the output is refused before its fresh
  // file, whose name is shortened to fit, is made.
  if (const int e = fio::name_part_fits(n, iomsg)) return e;
  // A link at the name is replaced, never written through.
  if (fio::is_link(n) || fio::path_kind(n) != fio::PathKind::regular) return 0;
  if (file_lock_held(n)) {
    const std::string text = "File in use by another run '" + fio::full_name(n) + "': " + std::strerror(EWOULDBLOCK);
    if (iomsg != nullptr) *iomsg = text;
    fio::state().last_message = text;
    return EWOULDBLOCK;
  }
  return fio::may_write(n, iomsg);
}

int open_fresh_output(fio::OpenSpec spec, const FreshOutput& fo, std::string* iomsg) {
  spec.shown_as = fo.name;
  if (!fo.fresh.empty()) {
    // The run's own file: emptied for the new writing.
    spec.name = fo.fresh;
    spec.status = fio::Status::replace;
    return fio::open(spec, iomsg);
  }
  // The target must be one the user could write, and no other run's log.
  if (const int refused = target_refusal(fo.name, iomsg)) return refused;
  // The fresh file is the owner's alone while it is written; it takes the
  // target's permission bits when it is put in place.
  spec.status = fio::Status::fresh;
  spec.mode = 0600;
  const int mode = fio::replaced_mode(fo.name);
  // Made and recorded with no interruption between.
  const InterruptionHold hold;
  int ios = EEXIST;
  for (int attempt = 1; attempt <= kFreshAttempts && (ios == EEXIST || ios == EISDIR); ++attempt) {
    spec.name = fresh_name(fo, attempt);
    if (spec.name.empty()) continue;
    ios = fio::open(spec, iomsg);
    if (ios == 0) note_fresh_file(fo.name, fio::full_name(spec.name), mode);
  }
  return ios;
}

void forgo_fresh_output(std::string_view name) {
  const FreshOutput* fo = find_fresh_output(name);
  if (fo == nullptr) return;
  // A kept output that replaces nothing is still put in place.
  if (fio::path_kind(fo->name) != fio::PathKind::missing || fio::is_link(fo->name)) set_fresh_kept(fo->name, false);
}

bool place_fresh_output(std::string_view name) {
  const std::string full = fio::full_name(tf_trim(name));
  for (const FreshOutput& fo : fresh_outputs()) {
    if (!is_fresh_of(fo, full)) continue;
    if (!fo.fresh.empty()) {
      if (const int err = put_in_place(fo); err != 0) {
        report_not_placed(fo, err);
        // The lock of another run removed the fresh file.
        if (err == EWOULDBLOCK) drop_fresh_output(std::string(fo.name));
        return false;
      }
    }
    drop_fresh_output(std::string(fo.name));
    return true;
  }
  return true;
}

bool settle_fresh_outputs(bool ok) {
  bool all = true;
  for (const FreshOutput& fo : take_fresh_outputs()) {
    if (fo.fresh.empty()) continue;
    if (ok || fo.kept) {
      if (const int err = put_in_place(fo); err != 0) {
        report_not_placed(fo, err);
        all = false;
      }
    } else {
      fio::remove_name(fo.fresh);
    }
  }
  // Until now an interruption removed the fresh files not yet settled.
  interruption_files_changed();
  return all;
}

bool removed_by_error_stop(std::string_view name) {
  const std::string full = fio::full_name(tf_trim(name));
  for (const FreshOutput& fo : fresh_outputs()) {
    if (is_fresh_of(fo, full)) return !fo.kept;
  }
  return false;
}

}  // namespace hv
