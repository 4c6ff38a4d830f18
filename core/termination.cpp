// The file-termination list and the error-handling modes.
#include "core/termination.h"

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
  // Created on the first call and shared by all functions here.
  static TerminationState state;
  return state;
}

void add_file_handle(std::int32_t unit_nr, std::string_view description, std::string_view faction,
                     std::string_view fname) {
  TerminationState& s = termination_state();
  auto node = std::make_unique<file_termination>();
  // The plain pointer is taken before ownership moves into the chain, because node is null
  // afterwards.
  file_termination* raw = node.get();
  if (s.ft_last != nullptr) {
    // Assigning to a next that still owned nodes would free them, so the last node must have no
    // successor.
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
  // Runs after the node is linked and filled, so the new entry is complete by then. The action is
  // compared without padding; adding a "keep" file triggers no call.
  if (tf_trim(faction) == "delete") interruption_files_changed();
}

void delete_file_handle(std::int32_t unit_nr) {
  TerminationState& s = termination_state();
  file_termination* prev = nullptr;
  // Points at the owning pointer, either ft_start or some node's next, so the first node needs no
  // special case. prev trails one node behind.
  std::unique_ptr<file_termination>* link = &s.ft_start;
  while (*link) {
    if ((*link)->unit_nr == unit_nr) {
      // Holds the node until the end of the block, so its address can still be compared with
      // ft_last. Removing 53 from 51, 52, 53 makes 52 last; removing an only node sets ft_last to
      // null, as the next append requires.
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

// The list keeps ownership, so the result is valid only until that node is removed.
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
  // Called for either action, since the change may also turn "delete" into "keep". The file name
  // stays as registered.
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
  // With both ends null, the next append starts a new chain.
  s.ft_last = nullptr;
}

void activate_error_handling(std::string_view rname) {
  TerminationState& s = termination_state();
  // A negative size means the list does not exist yet. Names are appended without a duplicate
  // check.
  if (list_str_size(s.extra_output) < 0) s.extra_output = create_list_str(10, str("extra_output"));
  list_str_append(s.extra_output, str(rname));
}

void deactivate_error_handling(std::string_view rname) {
  TerminationState& s = termination_state();
  const std::int32_t n = list_str_size(s.extra_output);
  const str name(rname);
  // An uncreated list has size -1, so the loop does not run.
  for (std::int32_t i = 1; i <= n; ++i) {
    if (equals(list_str_get(s.extra_output, i), name)) {
      list_str_delete(s.extra_output, i);
      // Leaving at once matters: the deletion shortens the list and n no longer matches it.
      // Further equal entries stay.
      return;
    }
  }
}

}  // namespace hv
