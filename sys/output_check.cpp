// The identity of file names, the record of a run's inputs and named
// outputs, the identity check of every file the run writes against them,
// and the names of the run's own files.
#include "sys/output_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/fileio.h"
#include "sys/fresh_outputs.h"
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
bool one_file_as(std::string_view a, std::string_view b, bool ignore_case) {
  const std::string_view ta = tf_trim(a), tb = tf_trim(b);
  if (ta.empty() || tb.empty()) return false;
  const bool same_name = ignore_case ? (ta.size() == tb.size() && eq_ic(ta, tb)) : ta == tb;
  return same_name || same_file(ta, tb);
}

bool names_ignore_case() {
  std::int32_t csen = 1;
  std::string e(70, ' ');
  hvbnf1("case-sensitive file names", csen, e);
  return csen == 0;
}

}  // namespace

bool one_file(std::string_view a, std::string_view b) { return one_file_as(a, b, names_ignore_case()); }

OutputCheckState& output_check_state() {
  static OutputCheckState state;
  return state;
}

namespace {

void add(std::vector<std::string>& to, std::string_view name) {
  if (tf_len_trim(name) != 0) to.emplace_back(tf_trim(name));
}

}  // namespace

void note_read(std::string_view name) { add(output_check_state().reads, name); }
void note_write(std::string_view name) { add(output_check_state().writes, name); }
void note_run_read(std::string_view name) { add(output_check_state().run_reads, name); }
void note_run_write(std::string_view name) { add(output_check_state().run_writes, name); }

void note_named(std::string_view name, char role, std::string_view logical) {
  if (tf_len_trim(name) != 0) {
    output_check_state().named.push_back({std::string(tf_trim(name)), role, std::string(tf_trim(logical))});
  }
}

void note_made(std::string_view name) {
  const std::string full = fio::full_name(tf_trim(name));
  if (!full.empty() && !run_made(full)) output_check_state().made.push_back(full);
}

bool run_made(std::string_view name) {
  const std::string full = fio::full_name(tf_trim(name));
  if (full.empty()) return false;
  const auto& made = output_check_state().made;
  return std::any_of(made.begin(), made.end(), [&](const std::string& m) { return m == full || same_file(m, full); });
}

void note_renamed(std::string_view from, std::string_view to) {
  const std::string was = fio::full_name(tf_trim(from));
  const std::string now = fio::full_name(tf_trim(to));
  OutputCheckState& s = output_check_state();
  for (auto* list : {&s.writes, &s.run_writes, &s.made}) {
    for (std::string& n : *list) {
      if (fio::full_name(n) == was) n = now;
    }
  }
}

void forget_run_files() {
  output_check_state().reads.clear();
  output_check_state().writes.clear();
}

void forget_all_run_files() { output_check_state() = OutputCheckState(); }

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

std::string output_clash(std::string_view out, const std::vector<std::string>& reads,
                         const std::vector<std::string>& writes, bool ignore_case) {
  const std::string_view to = tf_trim(out);
  bool input = false;
  const std::string* other = first_clash(to, reads, writes, ignore_case, input);
  if (other == nullptr) return {};
  // The refusal stops the run: neither file is replaced by what the run
  // wrote beside it so far.
  forgo_fresh_output(to);
  forgo_fresh_output(tf_trim(*other));
  hv_to_out('t', 0, " %% The output file '", to, "' is the same file as '", tf_trim(*other), "', which this run ",
            input ? "reads." : "writes.");
  return std::string(input ? "E-Output file would replace an input file"
                           : "E-Output file would replace another output file");
}

namespace {

// The record's files as the check sees them: the Command file's names
// (when asked for) first among the reads, a data file that exists read.
void record_lists(bool with_named, bool with_writes, std::vector<std::string>& reads,
                  std::vector<std::string>& writes) {
  const OutputCheckState& s = output_check_state();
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

std::string run_file_clash(std::string_view out, OutputKind kind) {
  std::vector<std::string> reads, writes;
  record_lists(kind == OutputKind::early, kind != OutputKind::planned, reads, writes);
  return output_clash(out, reads, writes, names_ignore_case());
}

std::string input_file_clash(std::string_view out) {
  const OutputCheckState& s = output_check_state();
  // A data file of the Command file is no input yet: the model decides.
  std::vector<std::string> reads;
  for (const NamedFile& f : s.named) {
    if (f.role == 'i') reads.push_back(f.name);
  }
  reads.insert(reads.end(), s.run_reads.begin(), s.run_reads.end());
  reads.insert(reads.end(), s.reads.begin(), s.reads.end());
  return output_clash(out, reads, {}, names_ignore_case());
}

bool file_names_ignore_case() { return names_ignore_case(); }

bool clashes_with_run_file(std::string_view out, OutputKind kind) {
  std::vector<std::string> reads, writes;
  record_lists(kind == OutputKind::early, kind != OutputKind::planned, reads, writes);
  bool input = false;
  return first_clash(tf_trim(out), reads, writes, names_ignore_case(), input) != nullptr;
}

void refuse_output_clash(std::string_view caller, std::string_view out, std::string& errmes, OutputKind kind) {
  // The user's name wins over the temporary log's.
  move_temporary_log_from(out);
  const std::string refusal = run_file_clash(out, kind);
  if (refusal.empty()) return;
  tf_set_message(errmes, refusal);
  error_stop(caller, errmes, user_err_id);
}

}  // namespace hv
