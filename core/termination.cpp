// The file-termination list and the error-handling modes.
#include "core/termination.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/format.h"
#include "core/plain_stop.h"
#include "core/textfield.h"
#include "sys/interruption.h"

namespace hv {

TerminationState::~TerminationState() {
  // Unlink iteratively so that a long chain does not recurse.
  while (ft_start) ft_start = std::move(ft_start->next);
  ft_last = nullptr;
}

TerminationState& termination_state() {
  static TerminationState state;
  return state;
}

void add_file_handle(std::int32_t unit_nr, std::string_view description, std::string_view faction,
                     std::string_view fname) {
  TerminationState& s = termination_state();
  auto node = std::make_unique<file_termination>();
  file_termination* raw = node.get();
  if (s.ft_last != nullptr) {
    if (s.ft_last->next) plain_stop("FILE_TERMINATION: next of last should not be associated");
    s.ft_last->next = std::move(node);
  } else {
    if (s.ft_start) plain_stop("FILE_TERMINATION: start not be associated");
    s.ft_start = std::move(node);
  }
  s.ft_last = raw;
  raw->unit_nr = unit_nr;
  raw->file_description = tf_fit(description, kFtDescriptionLength);
  raw->faction = tf_fit(faction, kFtActionLength);
  raw->fname = tf_fit(fname, kFtNameLength);
  if (tf_trim(faction) == "delete") interruption_files_changed();
}

namespace {
bool regular_identity(const std::string& name, std::uint64_t& dev, std::uint64_t& ino) {
  struct stat sb {};
  if (::lstat(name.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return false;
  dev = static_cast<std::uint64_t>(sb.st_dev);
  ino = static_cast<std::uint64_t>(sb.st_ino);
  return true;
}
}  // namespace

void add_made_file(std::string_view fname, std::function<bool()> keep_when) {
  made_file f{std::string(tf_trim(fname)), 0, 0, std::move(keep_when)};
  if (f.fname.empty() || !regular_identity(f.fname, f.dev, f.ino)) return;
  // By its full name: the run's folder may change before the stop.
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(f.fname, ec);
  if (!ec) f.fname = full.string();
  auto& made = termination_state().made;
  std::erase_if(made, [&](const made_file& m) { return m.dev == f.dev && m.ino == f.ino; });
  made.push_back(std::move(f));
  interruption_files_changed();
}

const made_file* find_made_file(std::uint64_t dev, std::uint64_t ino) {
  for (const made_file& m : termination_state().made) {
    if (m.dev == dev && m.ino == ino) return &m;
  }
  return nullptr;
}

void forget_made_file(std::string_view fname) {
  std::uint64_t dev = 0, ino = 0;
  const std::string name(tf_trim(fname));
  auto& made = termination_state().made;
  if (regular_identity(name, dev, ino)) {
    std::erase_if(made, [&](const made_file& m) { return m.dev == dev && m.ino == ino; });
  } else {
    std::erase_if(made, [&](const made_file& m) { return m.fname == name; });
  }
  interruption_files_changed();
}

void remove_made_files() {
  std::vector<made_file> made;
  made.swap(termination_state().made);
  interruption_files_changed();
  for (const made_file& m : made) {
    if (m.keep_when && m.keep_when()) continue;
    std::uint64_t dev = 0, ino = 0;
    if (regular_identity(m.fname, dev, ino) && dev == m.dev && ino == m.ino) ::unlink(m.fname.c_str());
  }
}

void delete_file_handle(std::int32_t unit_nr) {
  TerminationState& s = termination_state();
  file_termination* prev = nullptr;
  std::unique_ptr<file_termination>* link = &s.ft_start;
  while (*link) {
    if ((*link)->unit_nr == unit_nr) {
      std::unique_ptr<file_termination> gone = std::move(*link);
      *link = std::move(gone->next);
      if (s.ft_last == gone.get()) s.ft_last = prev;
      interruption_files_changed();
      return;
    }
    prev = link->get();
    link = &(*link)->next;
  }
}

file_termination* find_file_handle(std::int32_t unit_nr) {
  for (file_termination* n = termination_state().ft_start.get(); n != nullptr; n = n->next.get()) {
    if (n->unit_nr == unit_nr) return n;
  }
  return nullptr;
}

void set_file_handle(std::int32_t unit_nr, std::string_view description, std::string_view faction) {
  file_termination* n = find_file_handle(unit_nr);
  if (n == nullptr) {
    fmt::write_free_line({std::string_view(" Unit Number "), unit_nr, std::string_view(" with description "),
                          description, std::string_view(" not in list")});
    return;
  }
  n->file_description = tf_fit(description, kFtDescriptionLength);
  n->faction = tf_fit(faction, kFtActionLength);
  interruption_files_changed();
}

void print_file_handles() {
  for (file_termination* n = termination_state().ft_start.get(); n != nullptr; n = n->next.get()) {
    fmt::write_free_line({n->unit_nr, std::string_view(n->file_description), std::string_view(n->faction)});
  }
}

void destroy_file_termination_type() {
  TerminationState& s = termination_state();
  while (s.ft_start) s.ft_start = std::move(s.ft_start->next);
  s.ft_last = nullptr;
}

void activate_error_handling(std::string_view rname) {
  TerminationState& s = termination_state();
  if (list_str_size(s.extra_output) < 0) s.extra_output = create_list_str(10, str("extra_output"));
  list_str_append(s.extra_output, str(rname));
}

void deactivate_error_handling(std::string_view rname) {
  TerminationState& s = termination_state();
  const std::int32_t n = list_str_size(s.extra_output);
  const str name(rname);
  for (std::int32_t i = 1; i <= n; ++i) {
    if (equals(list_str_get(s.extra_output, i), name)) {
      list_str_delete(s.extra_output, i);
      return;
    }
  }
}

}  // namespace hv
