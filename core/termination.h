// The file-termination list (one node per open file: what becomes of it if
// the run stops on an error) and the error-handling modes that change what
// the fatal-error stop does (module `termination_types`). The files the run
// made, which an error stop removes, are entries of the one record of the
// run's files (sys/output_check.h: `add_made_file` ... `remove_made_files`).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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

struct TerminationState {
  std::unique_ptr<file_termination> ft_start;  // first node (owns the chain)
  file_termination* ft_last = nullptr;         // last node
  list_str extra_output;                       // error modes; size -1 until created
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

// Appends a mode name (the list is created with volume 10 on first use).
void activate_error_handling(std::string_view rname);
// Removes the first entry equal to the name (case of A-Z ignored).
void deactivate_error_handling(std::string_view rname);

}  // namespace hv
