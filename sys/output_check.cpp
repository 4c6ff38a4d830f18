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
#include "sys/platform_params.h"
#include "sys/run_files.h"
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

OutputCheckState& output_check_state() {
  static OutputCheckState state;
  return state;
}

void note_read(std::string_view name) {
  if (tf_len_trim(name) != 0) output_check_state().reads.emplace_back(tf_trim(name));
}

void note_write(std::string_view name) {
  if (tf_len_trim(name) != 0) output_check_state().writes.emplace_back(tf_trim(name));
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

void forget_run_files() {
  output_check_state().reads.clear();
  output_check_state().writes.clear();
}

std::string output_clash(std::string_view out, const std::vector<std::string>& reads,
                         const std::vector<std::string>& writes, bool ignore_case) {
  const std::string_view to = tf_trim(out);
  if (to.empty()) return {};
  const auto same = [&](std::string_view other) {
    const std::string_view t = tf_trim(other);
    if (t.empty()) return false;
    const bool same_name = ignore_case ? (t.size() == to.size() && eq_ic(t, to)) : t == to;
    return same_name || same_file(t, to);
  };
  const auto refuse = [&](std::string_view other, bool input) {
    hv_to_out('t', 0, " %% The output file '", to, "' is the same file as '", tf_trim(other), "', which this run ",
              input ? "reads." : "writes.");
    return std::string(input ? "E-Output file would replace an input file"
                             : "E-Output file would replace another output file");
  };
  for (const std::string& in : reads) {
    if (same(in)) return refuse(in, true);
  }
  if (fio::path_kind(std::string(to)) == fio::PathKind::char_device) return {};
  for (const std::string& o : writes) {
    if (same(o)) return refuse(o, false);
  }
  return {};
}

namespace {

// The names the Command file gives, looked at once per search.
std::vector<std::string> command_file_files() {
  std::vector<std::string> names;
  for (const CommandFileName& f : command_file_names(hvbas1().cmdfil)) names.push_back(f.name);
  return names;
}

bool names_run_file(const std::string& name, const std::vector<std::string>& named) {
  const OutputCheckState& s = output_check_state();
  const auto taken = [&](const std::string& other) { return same_file(other, name); };
  return std::any_of(s.reads.begin(), s.reads.end(), taken) || std::any_of(s.writes.begin(), s.writes.end(), taken) ||
         std::any_of(named.begin(), named.end(), taken);
}

bool free_name(const std::string& name, const std::vector<std::string>& named) {
  struct stat sb {};
  if (name.empty() || ::lstat(name.c_str(), &sb) == 0 || errno != ENOENT) return false;
  return !names_run_file(name, named);
}

}  // namespace

std::string own_file_name(std::string_view wanted, std::string_view suffix) {
  const std::vector<std::string> named = command_file_files();
  const std::string w(tf_trim(wanted));
  if (free_name(w, named)) return w;
  return free_numbered_name(suffix, [&](const std::string& n) { return free_name(n, named); });
}

namespace {

// Makes files with `take` until one is named like no file of the run (an
// empty name ends the search); a name given up was made by the run and is
// empty, so it is removed.
std::string first_own_temp_file(const std::function<std::string()>& take) {
  const std::vector<std::string> named = command_file_files();
  for (int tries = 0; tries < 100; ++tries) {
    const std::string n = take();
    if (n.empty() || !names_run_file(n, named)) return n;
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
  std::int32_t csen = 1;
  std::string e(70, ' ');
  hvbnf1("case-sensitive file names", csen, e);
  const OutputCheckState& s = output_check_state();
  static const std::vector<std::string> none;
  return output_clash(out, s.reads, kind == OutputKind::planned ? none : s.writes, csen == 0);
}

void refuse_output_clash(std::string_view caller, std::string_view out, std::string& errmes, OutputKind kind) {
  const std::string refusal = run_file_clash(out, kind);
  if (refusal.empty()) return;
  tf_set_message(errmes, refusal);
  error_stop(caller, errmes, user_err_id);
}

}  // namespace hv
