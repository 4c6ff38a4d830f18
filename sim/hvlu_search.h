// Search and update on the HVLU lists (module `su25flo_methods`): the
// largest magnitude of a column, binary search in a sorted part, the
// Markowitz search with threshold pivoting over one chain of columns, the
// best pivot row of one column, the update of one column by the pivot
// column (fill-in into the augmentation), and building all lists from
// column-ordered storage. Positions returned by the searches are from 1
// (0: absent).
#pragma once

#include <cstdint>
#include <vector>

#include "sim/hvlu_lists.h"
#include "sim/lu_alloc.h"

namespace hv::hvlu {

// The lists of one block under elimination and the scratch of a column
// update; row r is row_col_map(r), column j is col_row_map(j) / vals(j).
struct HvluLists {
  std::int32_t m = 0, n = 0;
  lu::LuArray<IvecP> row_col_map;
  lu::LuArray<IvecP> col_row_map;
  lu::LuArray<RvecP> vals;
  lu::LuArray<std::int32_t> pos;        // n: positions found by an intersection
  lu::LuArray<std::int32_t> fill_rows;  // n
  lu::LuArray<float> fill_vec;          // n: fill values of one column update
  // Scratch of `convert_hsl`: the entries by rows.
  lu::LuArray<std::int32_t> rstart, rcol, rnext;
  lu::LuArray<float> rval;
};

// Lists of an m x n block (stops on failure); arrays already long enough
// are kept. Their first m rows and n columns are left for convert_hsl,
// which sets every field of them.
void allocate_lists(HvluLists& l, std::int32_t m, std::int32_t n);
void free_lists(HvluLists& l);

float get_maxent(RvecP& val, const IvecP& col);
std::int32_t find_in_ordered(std::int32_t itarget, const std::int32_t* list, std::int32_t istart, std::int32_t iend);
std::int32_t find_in_ordered_row(std::int32_t itarget, const std::int32_t* list, std::int32_t istart,
                                 std::int32_t iend);

// Examines the chain; updates cpiv, pivrat, ipiv, jpiv, isearch and the
// chain's minc. True when the column j it was examining has largest
// magnitude <= cntl4 (the caller treats j as zero).
bool find_pivot_column(IlinkedListP& chain, IlinkedList* el, HvluLists& l, std::int32_t& j, float& cpiv, float rlen,
                       float cntl4, float u, float& pivrat, std::int32_t& ipiv, std::int32_t& jpiv, float& maxent,
                       std::int32_t& isearch, std::int32_t msrch);

// Best pivot row of column j; ipiv, jpiv untouched when none qualifies;
// maxent 0 for a column without live entries.
void find_piv_row_in_j(std::int32_t j, HvluLists& l, float cntl4, float u, std::int32_t& ipiv, std::int32_t& jpiv,
                       float& maxent);

// Eliminates row ipiv from column j with the folded pivot column (rows
// all live, values rv_piv, ipiv at piv_pos); the rows gaining fill have
// room for column j.
void apply_pivot_to_col(std::int32_t ipiv, const IvecP& pcol, const float* rv_piv, std::int32_t piv_pos,
                        std::int32_t j, HvluLists& l);
// The same with row ipiv already marked in `used_row` (for every column of
// an elimination step), left marked. Where the pivot column's block has
// room past its rows, that place is read: a row number above every other
// there (the elimination step puts one) lets the update walk the column
// and the pivot column together.
void apply_pivot_to_marked_col(std::int32_t ipiv, const IvecP& pcol, const float* rv_piv, std::int32_t piv_pos,
                               std::int32_t j, HvluLists& l);

// Builds the lists of an m x n matrix of ne entries: column j holds
// row_numbers / values at col_starts(j) .. col_starts(j+1)-1 (1-based
// arrays; the last column ends at ne). Rows come out ascending in every
// column and columns ascending in every row.
// With `kept`, the lists' layout is kept there; when the next call on it
// brings the same pattern (m, n, ne, rows and column starts), the layout
// is taken over and only the values are gathered: the lists come out as
// the whole conversion makes them, each column's largest magnitude known
// too (as the chains' set-up would find it). The layout is kept only while `kept`
// may hold `kept_bytes_left` more bytes (the amount is lowered by what it
// takes).
struct HslPattern {
  std::int32_t m = -1, n = -1, ne = -1;
  std::vector<std::int32_t> irn, starts;  // the pattern as given
  std::vector<std::int32_t> rstart;       // m+1: where each row starts in rcol
  std::vector<std::int32_t> rcol;         // ne: the columns, row after row
  std::vector<std::int32_t> crow;         // ne: the rows, column after column
  std::vector<std::int32_t> src;          // ne: the entry each slot of crow takes its value from
  // The caller's layout (the replay state's) the pattern was last made or
  // checked under, 0 none: under it the pattern given is the same.
  std::uint64_t layout = 0;
  std::int64_t bytes() const {
    return static_cast<std::int64_t>(sizeof(std::int32_t)) *
           static_cast<std::int64_t>(irn.size() + starts.size() + rstart.size() + rcol.size() + crow.size() +
                                     src.size());
  }
};
void convert_hsl(HvluLists& l, std::int32_t m, std::int32_t n, std::int32_t ne, const std::int32_t* row_numbers,
                 const std::int32_t* col_starts, const float* values, HslPattern* kept = nullptr,
                 std::int64_t* kept_bytes_left = nullptr);

}  // namespace hv::hvlu
