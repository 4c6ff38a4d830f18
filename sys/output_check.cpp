// The identity of file names, the one record of a run's files (its inputs
// and named outputs, the files it made, the outputs written beside), the
// identity check of every file the run writes or reads against them, and
// the names of the run's own files.
#include "sys/output_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <system_error>

#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/fileio.h"
#include "sys/fresh_outputs.h"
#include "sys/interruption.h"
#include "sys/log_file.h"
#include "sys/platform_params.h"
#include "sys/tempnames.h"

namespace hv {

namespace {

// The absolute name of a file that does not exist (yet), symbolic links
// followed: those of its folders, and a link that names a file still to be
// made.
std::string resolved_name(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(name), ec);
  if (ec) return fio::full_name(name);
  for (int hops = 0; hops < 40; ++hops) {
    const fs::path folder = fs::weakly_canonical(p.parent_path(), ec);
    if (ec) break;
    p = folder / p.filename();
    if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p.lexically_normal().string();
}

}  // namespace

bool same_file(std::string_view a, std::string_view b) {
  const std::string na(tf_trim(a));
  const std::string nb(tf_trim(b));
  if (na.empty() || nb.empty()) return false;
  struct stat sa {};
  struct stat sb {};
  const bool ea = ::stat(na.c_str(), &sa) == 0;
  const bool eb = ::stat(nb.c_str(), &sb) == 0;
  if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (ea != eb) return false;
  return fio::full_name(na) == fio::full_name(nb) || resolved_name(na) == resolved_name(nb);
}

namespace {

// The case rule of file names, written once: two names are one name when
// they are equal, case ignored where the platform's file names ignore it.
bool one_name_as(std::string_view a, std::string_view b, bool ignore_case) {
  const std::string_view ta = tf_trim(a), tb = tf_trim(b);
  return ignore_case ? (ta.size() == tb.size() && eq_ic(ta, tb)) : ta == tb;
}

bool one_file_as(std::string_view a, std::string_view b, bool ignore_case) {
  const std::string_view ta = tf_trim(a), tb = tf_trim(b);
  if (ta.empty() || tb.empty()) return false;
  return one_name_as(ta, tb, ignore_case) || same_file(ta, tb);
}

bool names_ignore_case() {
  std::int32_t csen = 1;
  std::string e(70, ' ');
  hvbnf1("case-sensitive file names", csen, e);
  return csen == 0;
}

}  // namespace

bool one_file(std::string_view a, std::string_view b) { return one_file_as(a, b, names_ignore_case()); }

namespace {

// The record (see sys/output_check.h): only the routines of this file touch
// it.
struct RunFiles {
  // Noted while the data files are opened; `forget_run_files` empties them.
  std::vector<std::string> reads;   // trimmed names, in the order noted
  std::vector<std::string> writes;  // trimmed names, in the order named
  // The whole run's.
  std::vector<std::string> run_reads;
  std::vector<std::string> run_writes;
  std::vector<NamedFile> named;     // from the Command file's reader
  std::vector<made_file> made;      // in order of making
  std::vector<FreshOutput> fresh;   // in order of declaring
};

RunFiles& run_files() {
  static RunFiles state;
  return state;
}

void add(std::vector<std::string>& to, std::string_view name) {
  if (tf_len_trim(name) != 0) to.emplace_back(tf_trim(name));
}

}  // namespace

void note_read(std::string_view name) { add(run_files().reads, name); }
void note_write(std::string_view name) { add(run_files().writes, name); }
void note_run_read(std::string_view name) { add(run_files().run_reads, name); }
void note_run_write(std::string_view name) { add(run_files().run_writes, name); }

void note_reads_anew(const std::vector<std::string>& names) {
  run_files().reads.clear();
  for (const std::string& n : names) note_read(n);
}

void note_named(std::string_view name, char role, std::string_view logical) {
  if (tf_len_trim(name) != 0) {
    run_files().named.push_back({std::string(tf_trim(name)), role, std::string(tf_trim(logical))});
  }
}

const std::vector<NamedFile>& named_files() { return run_files().named; }
void forget_named_files() { run_files().named.clear(); }

void note_renamed(std::string_view from, std::string_view to) {
  const std::string was = fio::full_name(tf_trim(from));
  const std::string now = fio::full_name(tf_trim(to));
  RunFiles& s = run_files();
  for (auto* list : {&s.writes, &s.run_writes}) {
    for (std::string& n : *list) {
      if (fio::full_name(n) == was) n = now;
    }
  }
}

void forget_run_files() {
  run_files().reads.clear();
  run_files().writes.clear();
}

void forget_all_run_files() { run_files() = RunFiles(); }

// ---- the files the run made ------------------------------------------------

using fio::regular_identity;

void add_made_file(std::string_view fname, std::function<bool()> keep_when) {
  made_file f{std::string(tf_trim(fname)), 0, 0, std::move(keep_when)};
  if (f.fname.empty() || !regular_identity(f.fname, f.dev, f.ino)) return;
  // By its full name: the run's folder may change before the stop.
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(f.fname, ec);
  if (!ec) f.fname = full.string();
  auto& made = run_files().made;
  std::erase_if(made, [&](const made_file& m) { return m.dev == f.dev && m.ino == f.ino; });
  made.push_back(std::move(f));
  interruption_files_changed();
}

const made_file* find_made_file(std::uint64_t dev, std::uint64_t ino) {
  for (const made_file& m : run_files().made) {
    if (m.dev == dev && m.ino == ino) return &m;
  }
  return nullptr;
}

void forget_made_file(std::string_view fname) {
  std::uint64_t dev = 0, ino = 0;
  const std::string name(tf_trim(fname));
  auto& made = run_files().made;
  if (regular_identity(name, dev, ino)) {
    std::erase_if(made, [&](const made_file& m) { return m.dev == dev && m.ino == ino; });
  } else {
    std::erase_if(made, [&](const made_file& m) { return m.fname == name; });
  }
  interruption_files_changed();
}

void remove_made_files() {
  std::vector<made_file> made;
  made.swap(run_files().made);
  interruption_files_changed();
  for (const made_file& m : made) {
    if (m.keep_when && m.keep_when()) continue;
    std::uint64_t dev = 0, ino = 0;
    if (regular_identity(m.fname, dev, ino) && dev == m.dev && ino == m.ino) ::unlink(m.fname.c_str());
  }
}

// ---- the outputs written beside their names ------------------------------------

namespace {

FreshOutput* fresh_of(std::string_view name) {
  for (FreshOutput& fo : run_files().fresh) {
    if (fo.name == name) return &fo;
  }
  return nullptr;
}

}  // namespace

const FreshOutput* fresh_output_record(std::string_view name) { return fresh_of(name); }

bool add_fresh_output(std::string_view name, bool kept_at_every_end) {
  if (FreshOutput* fo = fresh_of(name)) {
    fo->kept = fo->kept || kept_at_every_end;
    return false;
  }
  run_files().fresh.push_back(FreshOutput{std::string(name), {}, kept_at_every_end});
  return true;
}

void note_fresh_file(std::string_view name, std::string_view fresh, int mode) {
  if (FreshOutput* fo = fresh_of(name)) {
    fo->fresh = std::string(fresh);
    fo->mode = mode;
  }
  interruption_files_changed();
}

void set_fresh_kept(std::string_view name, bool kept) {
  if (FreshOutput* fo = fresh_of(name)) fo->kept = kept;
}

void drop_fresh_output(std::string_view name) {
  std::erase_if(run_files().fresh, [&](const FreshOutput& fo) { return fo.name == name; });
  interruption_files_changed();
}

std::vector<FreshOutput> take_fresh_outputs() {
  std::vector<FreshOutput> all;
  all.swap(run_files().fresh);
  return all;
}

const std::vector<FreshOutput>& fresh_outputs() { return run_files().fresh; }

const std::vector<made_file>& made_files() { return run_files().made; }

// ---- the questions ----------------------------------------------------------

namespace {

// The first file of `reads`, then of `writes`, that `out` would replace;
// `input` says which list it is in. Null when none.
const std::string* first_clash(std::string_view to, const std::vector<std::string>& reads,
                               const std::vector<std::string>& writes, bool ignore_case, bool& input) {
  if (to.empty()) return nullptr;
  const auto same = [&](std::string_view other) { return one_file_as(other, to, ignore_case); };
  input = true;
  for (const std::string& in : reads) {
    if (same(in)) return &in;
  }
  if (fio::path_kind(std::string(to)) == fio::PathKind::char_device) return nullptr;
  input = false;
  for (const std::string& o : writes) {
    if (same(o)) return &o;
  }
  return nullptr;
}

}  // namespace

namespace {

// The refusal of `out` for the clash with `other`: neither file is
// replaced by what the run wrote beside it so far.
std::string refusal_of(std::string_view out, std::string_view other, bool input, bool quiet) {
  if (!quiet) {
    forgo_fresh_output(out);
    forgo_fresh_output(tf_trim(other));
    hv_to_out('t', 0, " %% The output file '", out, "' is the same file as '", tf_trim(other), "', which this run ",
              input ? "reads." : "writes.");
  }
  return std::string(input ? "E-Output file would replace an input file"
                           : "E-Output file would replace another output file");
}

}  // namespace

namespace {

// The record's files as the check sees them: the Command file's names
// (when asked for) first among the reads, a data file that exists read.
void record_lists(bool with_named, bool with_writes, std::vector<std::string>& reads,
                  std::vector<std::string>& writes) {
  const RunFiles& s = run_files();
  reads.clear();
  writes.clear();
  std::vector<std::string> named_writes;
  if (with_named) {
    // The names as the user gave them first, so that a report shows them.
    for (const NamedFile& f : s.named) {
      const bool input = f.role == '?' ? fio::path_kind(f.name) != fio::PathKind::missing : f.role == 'i';
      (input ? reads : named_writes).push_back(f.name);
    }
  }
  reads.insert(reads.end(), s.run_reads.begin(), s.run_reads.end());
  reads.insert(reads.end(), s.reads.begin(), s.reads.end());
  // The whole run's outputs (the log, the options menu's files, a new
  // Command file) are named before any data file.
  writes = s.run_writes;
  if (with_writes) writes.insert(writes.end(), s.writes.begin(), s.writes.end());
  writes.insert(writes.end(), named_writes.begin(), named_writes.end());
}

bool names_run_file(const std::string& name) {
  std::vector<std::string> reads, writes;
  record_lists(true, true, reads, writes);
  const auto taken = [&](const std::string& other) { return same_file(other, name); };
  return std::any_of(reads.begin(), reads.end(), taken) || std::any_of(writes.begin(), writes.end(), taken);
}

bool free_name(const std::string& name) {
  struct stat sb {};
  if (name.empty() || ::lstat(name.c_str(), &sb) == 0 || errno != ENOENT) return false;
  return !names_run_file(name);
}

}  // namespace

std::string own_file_name(std::string_view wanted, std::string_view suffix) {
  const std::string w(tf_trim(wanted));
  if (free_name(w)) return w;
  return free_numbered_name(suffix, [&](const std::string& n) { return free_name(n); });
}

namespace {

// Makes files with `take` until one is named like no file of the run (an
// empty name ends the search); a name given up was made by the run and is
// empty, so it is removed.
std::string first_own_temp_file(const std::function<std::string()>& take) {
  for (int tries = 0; tries < 100; ++tries) {
    const std::string n = take();
    if (n.empty() || !names_run_file(n)) return n;
    ::unlink(n.c_str());
  }
  return {};
}

}  // namespace

std::string own_temp_file(std::string_view suffix, std::string& errmes) {
  const std::string n = first_own_temp_file([&] {
    std::string name(512, ' ');
    hvlahtmn(suffix, name, errmes);
    return std::string(tf_trim(name));
  });
  if (n.empty() && (errmes.empty() || errmes[0] != 'E')) {
    tf_set_message(errmes, "E-Cannot find new temporary file name");
    error_stop("HVLAHTMN", errmes, user_err_id);
  }
  return n;
}

bool own_temp_file_in(std::string_view folder, std::string_view suffix, std::string& path) {
  path = first_own_temp_file([&] {
    std::string p;
    return take_temp_name_in(folder, suffix, p) ? p : std::string();
  });
  return !path.empty();
}

namespace {

// The files of the record that `out` is compared with, as `kind` says.
void compared_files(OutputKind kind, std::vector<std::string>& reads, std::vector<std::string>& writes) {
  reads.clear();
  writes.clear();
  if (kind == OutputKind::none) return;
  if (kind != OutputKind::inputs) {
    record_lists(kind == OutputKind::early, kind != OutputKind::planned, reads, writes);
    return;
  }
  // A data file of the Command file is no input yet: the model decides.
  const RunFiles& s = run_files();
  for (const NamedFile& f : s.named) {
    if (f.role == 'i') reads.push_back(f.name);
  }
  reads.insert(reads.end(), s.run_reads.begin(), s.run_reads.end());
  reads.insert(reads.end(), s.reads.begin(), s.reads.end());
}

}  // namespace

std::string output_refusal(std::string_view out, const WriteCheck& check) {
  // The user's name wins over the temporary log's.
  if (check.from_temporary_log) move_temporary_log_from(out);
  std::vector<std::string> reads = check.reads, writes = check.writes;
  std::vector<std::string> record_reads, record_writes;
  compared_files(check.kind, record_reads, record_writes);
  reads.insert(reads.end(), record_reads.begin(), record_reads.end());
  writes.insert(writes.end(), record_writes.begin(), record_writes.end());
  const std::string_view to = tf_trim(out);
  bool input = false;
  const std::string* other = first_clash(to, reads, writes, names_ignore_case(), input);
  if (other == nullptr) return {};
  const std::string refusal = refusal_of(to, *other, input, check.quiet);
  if (check.quiet || check.stop_as.empty()) return refusal;
  std::string own(70, ' ');
  std::string& errmes = check.errmes != nullptr ? *check.errmes : own;
  tf_set_message(errmes, refusal);
  error_stop(check.stop_as, errmes, user_err_id);
  return refusal;
}

std::string input_refusal(std::string_view in) {
  const std::string_view from = tf_trim(in);
  if (from.empty()) return {};
  for (const std::string& w : run_files().run_writes) {
    if (one_file(w, from)) return refusal_of(tf_trim(w), from, true, false);
  }
  return {};
}

bool same_file_name(std::string_view a, std::string_view b) { return one_name_as(a, b, names_ignore_case()); }

}  // namespace hv
