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

namespace hv {

namespace {

// The most names tried for one fresh file before the opening fails.
constexpr int kFreshAttempts = 100;

bool is_fresh_of(const FreshOutput& fo, const std::string& full) {
  return fo.name == full || (!fo.fresh.empty() && fo.fresh == full);
}

// Renames the fresh file onto its name; only a regular file, a link or a
// free name is replaced. 0 or the reason.
int put_in_place(const FreshOutput& fo) {
  // A fresh file the run has deleted leaves the name as it is.
  if (fio::path_kind(fo.fresh) == fio::PathKind::missing && !fio::is_link(fo.fresh)) return 0;
  const fio::PathKind kind = fio::path_kind(fo.name);
  if (kind != fio::PathKind::missing && kind != fio::PathKind::regular && !fio::is_link(fo.name)) return EEXIST;
  const int err = fio::rename_file(fo.fresh, fo.name);
  if (err == 0) note_made(fo.name);
  return err;
}

void report_not_placed(const FreshOutput& fo, int err) {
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
  if (FreshOutput* fo = find_fresh_output(full)) {
    fo->kept = fo->kept || kept_at_every_end;
    return;
  }
  open_state().fresh_outputs.push_back(FreshOutput{full, {}, kept_at_every_end});
  static const bool at_exit = std::atexit(remove_unsettled) == 0;
  (void)at_exit;
}

FreshOutput* find_fresh_output(std::string_view name) {
  const std::string full = fio::full_name(tf_trim(name));
  if (full.empty()) return nullptr;
  for (FreshOutput& fo : open_state().fresh_outputs) {
    if (fo.name == full) return &fo;
  }
  return nullptr;
}

void keep_fresh_output(std::string_view name) {
  if (FreshOutput* fo = find_fresh_output(name)) fo->kept = true;
}

void keep_fresh_output_of_unit(std::int32_t unit) {
  fio::UnitInquiry inq;
  if (fio::inquire_unit(unit, inq) == 0 && inq.opened) keep_fresh_output(inq.name);
}

int open_fresh_output(fio::OpenSpec spec, FreshOutput& fo, std::string* iomsg) {
  spec.shown_as = fo.name;
  if (!fo.fresh.empty()) {
    // The run's own file: emptied for the new writing.
    spec.name = fo.fresh;
    spec.status = fio::Status::replace;
    return fio::open(spec, iomsg);
  }
  spec.status = fio::Status::fresh;
  spec.mode = fio::replaced_mode(fo.name);
  // Made and recorded with no interruption between.
  const InterruptionHold hold;
  int ios = EEXIST;
  for (int attempt = 1; attempt <= kFreshAttempts && (ios == EEXIST || ios == EISDIR); ++attempt) {
    spec.name = fio::beside_name(fo.name, attempt);
    ios = fio::open(spec, iomsg);
    if (ios == 0) fo.fresh = fio::full_name(spec.name);
  }
  interruption_files_changed();
  return ios;
}

void forgo_fresh_output(std::string_view name) {
  FreshOutput* fo = find_fresh_output(name);
  if (fo == nullptr) return;
  // A kept output that replaces nothing is still put in place.
  if (fio::path_kind(fo->name) != fio::PathKind::missing || fio::is_link(fo->name)) fo->kept = false;
}

bool place_fresh_output(std::string_view name) {
  auto& outs = open_state().fresh_outputs;
  const std::string full = fio::full_name(tf_trim(name));
  for (auto it = outs.begin(); it != outs.end(); ++it) {
    if (!is_fresh_of(*it, full)) continue;
    if (!it->fresh.empty()) {
      if (const int err = put_in_place(*it); err != 0) {
        report_not_placed(*it, err);
        return false;
      }
    }
    outs.erase(it);
    interruption_files_changed();
    return true;
  }
  return true;
}

bool settle_fresh_outputs(bool ok) {
  auto& outs = open_state().fresh_outputs;
  bool all = true;
  for (const FreshOutput& fo : outs) {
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
  outs.clear();
  interruption_files_changed();
  return all;
}

bool removed_by_error_stop(std::string_view name) {
  const std::string full = fio::full_name(tf_trim(name));
  for (const FreshOutput& fo : open_state().fresh_outputs) {
    if (is_fresh_of(fo, full)) return !fo.kept;
  }
  return false;
}

}  // namespace hv
