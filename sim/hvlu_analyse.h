// HVLU analysis of one square diagonal block (module `m_su25flo`): a
// Markowitz search with threshold pivoting over chains of columns grouped
// by live count, a bounded search depth, dense columns moved to a trailing
// dense block, the saved pivots of the previous analysis of the block tried
// first, and, for a singular block, a search for one small set of linearly
// dependent columns. `su24interface` is the entry; `su25_flo` the
// elimination; `apply_pivot`, `screen_dense_columns` and
// `create_col_chains` its steps. Results in the SU25A layout: ip(i) the
// position of row i, iq(k) the column at position k, np pivots at positions
// 1..np, rows and columns neither pivoted nor moved next in increasing
// number, moved columns (and rows emptied by the moves) from the last
// position down.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/hvlu_search.h"
#include "sim/lu_alloc.h"

namespace hv::hvlu {

// Saved pivots of one block.
struct PivotSave {
  std::int32_t nselect = 0;
  lu::LuArray<std::int32_t> ipiv, jpiv;  // pivot k: row ipiv(k), column jpiv(k)
};

// Module data of `m_su25flo`, kept between analyses.
struct MSu25flo {
  bool attempt_reuse = false;
  float lu_reuse_u = -1.0f;
  std::int32_t lu_max_search = 256;
  float lu_eps_col = 0.05f;
  std::int32_t lu_max_col_dense = 45000;
  bool hvluoptimize = false;
  bool pivs_allocated = false;
  std::vector<PivotSave> pivs;  // one per block of the saved block form
  std::int32_t nto_sing = 0;
  std::int32_t singular_j = 0;
};
MSu25flo& m_su25flo();
// Test aid: the defaults, no saved pivots.
void reset_m_su25flo();
// Releases `pivs` and allocates it again with nblock empty entries.
void reallocate_pivs(std::int32_t nblock);

// One elimination in hand: the lists, the chains and the output.
struct Elimination {
  HvluLists l;
  lu::LuArray<IlinkedListP> col_chains;  // chain c at (c+1), c = 0..n
  lu::LuArray<IlinkedList> celement_v;   // one per column
  std::int32_t ncol_dense = 0, nrow_dense = 0;
  std::int32_t nsing_dense = 0;  // singular columns moved, each in a slot of its own
  std::int32_t low_chain = 0;    // no chain below it holds a column
  std::int32_t* ip = nullptr;    // m
  std::int32_t* iq = nullptr;    // n
  IlinkedListP& chain(std::int32_t c) { return col_chains(c + 1); }
  IlinkedList* el() { return celement_v.data() - 1; }
};

// Analyses block iblock (m = n): a(1..ne), irn(1..ne) by columns with
// column starts iq(1..n) (overwritten by the column order). info(1..7),
// rinfo; lindepj (block-local columns) only when the block is singular and
// lindepj is not allocated. la and icntl are not used.
void su24interface(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t la, const float* a,
                   const std::int32_t* irn, std::int32_t* iq, const float* cntl, const std::int32_t* icntl,
                   std::int32_t* ip, std::int32_t& np, std::int32_t* info, float& rinfo, std::int32_t iblock,
                   lu::LuArray<std::int32_t>& lindepj);

// Gives back the lists, marks and pool chunks the analyses keep from one
// block (and one analysis) to the next; the saved pivots stay.
void release_analysis_work();

// The elimination on built lists (ip, iq: m and n entries).
void su25_flo(Elimination& e, std::int32_t m, std::int32_t n, std::int32_t& np, std::int32_t& nnum_sing,
              std::int32_t iblock, float u);
void apply_pivot(Elimination& e, std::int32_t ipiv, std::int32_t jpiv, std::int32_t msize, float eps_col);
void screen_dense_columns(Elimination& e, const std::int32_t* col_to_screen, std::int32_t len_cts, float thresh,
                          std::int32_t mat_size);
void create_col_chains(Elimination& e);

}  // namespace hv::hvlu
