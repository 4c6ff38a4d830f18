// The file-termination list (one node per open file: what becomes of it if
// the run stops on an error) and the error-handling modes that change what
// the fatal-error stop does (module `termination_types`).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists.h"

namespace hv {

inline constexpr std::size_t kFtNameLength = 80;
inline constexpr std::size_t kFtDescriptionLength = 50;
inline constexpr std::size_t kFtActionLength = 10;

// One registered file (`file_termination`).
struct file_termination {
  std::int32_t unit_nr = 0;
  std::string fname;             // 80 characters, cut or blank-padded
  std::string file_description;  // 50 characters
  std::string faction;           // 10 characters: "keep" or "delete"
  std::unique_ptr<file_termination> next;
};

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

struct TerminationState {
  std::unique_ptr<file_termination> ft_start;  // first node (owns the chain)
  file_termination* ft_last = nullptr;         // last node
  list_str extra_output;                       // error modes; size -1 until created
  std::vector<made_file> made;                 // in order of making
  ~TerminationState();                         // frees the chain without deep recursion
};

TerminationState& termination_state();

// Appends a node with the texts in their fixed widths.
void add_file_handle(std::int32_t unit_nr, std::string_view description, std::string_view faction,
                     std::string_view fname);
// Removes the first node with the unit; none: nothing.
void delete_file_handle(std::int32_t unit_nr);
// Changes the description and action of the first node with the unit; none:
// a free-format line " Unit Number ... not in list" on standard output.
void set_file_handle(std::int32_t unit_nr, std::string_view description, std::string_view faction);
// The first node with the unit, or nullptr.
file_termination* find_file_handle(std::int32_t unit_nr);
// One free-format line per node: unit, description, action.
void print_file_handles();
// Frees every node.
void destroy_file_termination_type();

// Records the regular file `fname` as made by this run (nothing when it is
// not a regular file now); a record of the same file replaces the older.
void add_made_file(std::string_view fname, std::function<bool()> keep_when = {});
// The record of the file with this identity, or nullptr.
const made_file* find_made_file(std::uint64_t dev, std::uint64_t ino);
// The file is complete: an error stop leaves it.
void forget_made_file(std::string_view fname);
// Removes every recorded file that is still the file recorded and is not to
// be kept; the records are cleared. Called by the error stop once the
// listed files are closed.
void remove_made_files();

// Appends a mode name (the list is created with volume 10 on first use).
void activate_error_handling(std::string_view rname);
// Removes the first entry equal to the name (case of A-Z ignored).
void deactivate_error_handling(std::string_view rname);

}  // namespace hv
