// Splitting the Auxiliary Statement file by loops (module `axs_splitting`).
// `split_axs_loops` copies the file record by record into temporary files:
// one for everything outside loops (deleted at once) and one per loop begin
// record, which holds the loop's own begin and end records, its body outside
// nested loops and the begin records of loops nested directly in it; the
// loop files stay open as temporary copies, listed for deletion at the end
// of the run. `unit_list` holds the statement sources: entry 1 the Statement
// file's own unit, entry k + 1 the file of the k-th loop begin record.
// `assign_loop_axs_files` gives every loop record of the statement groups
// the unit from which the statements after its mark are read;
// `close_axs_split_files` deletes the loop files when the run ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/lists.h"

namespace hv {

struct AxsSplitting {
  list_int unit_list;  // size -1 until the first split
};

AxsSplitting& axs_splitting();

void split_axs_loops(std::int32_t axsun, std::string_view axsfile);
void assign_loop_axs_files(std::int32_t numloopig);
void close_axs_split_files();

// Test aid: no list, as at the start of the process.
void reset_axs_splitting();

}  // namespace hv
