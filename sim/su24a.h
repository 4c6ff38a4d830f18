// Analyse phase of the sparse LU with pivot reuse (`su24a_clean`, module
// `su24mod`): check and sort the entries, find a maximum transversal,
// permute to block triangular form, choose a pivot sequence for every
// diagonal block that is not triangular (HVLU), and leave permutations and
// block structure in KEEP for the factorisation and the solve. The
// transversal, the block form and the pivots of the previous analysis are
// reused while `attempt_reuse` is on and they still fit the pattern.
//
// Entries: A(k), IRN(k), JCN(k), k = 1..NE, in any order. On return A is
// unchanged; IRN(1..NEWNE) holds the permuted row of each stored entry of
// the permuted matrix (NEWNE = entries kept: no out-of-range entry, one per
// repeated pair); JCN(k) is the position in that storage of entry k
// (duplicates share their pair's position; out-of-range entries get
// distinct positions NEWNE+1.. that the factors overwrite), with JCN(1)
// negated when repeated pairs were found, so the factorisation loads
// A(JCN(k)) by summing. Positions from 1:
//   KEEP(1..M)            position of each row of A
//   KEEP(M+1..M+N)        column of A at each position
//   KEEP(IPTRL+1..+N)     0 (factor pointers, set by the factorisation), IPTRL = M+N
//   KEEP(IPTRU+1..+N)     0 (likewise), IPTRU = M+2N
//   KEEP(IPTRD+1..+N+1)   column p's diagonal-block entries at KEEP(IPTRD+p) ..
//                         KEEP(IPTRD+p+1)-1, rows ascending; in a triangular block
//                         the diagonal comes first. IPTRD = M+3N
//   KEEP(IPTRO+1..+N+1)   column p's entries in rows of earlier blocks, after all
//                         diagonal-block entries; KEEP(IPTRO+N+1) = NEWNE+1.
//                         IPTRO = M+4N+1
//   KEEP(NBLOCK+3JB)      order of block JB, NBLOCK = M+5N
//   KEEP(MBLOCK+3JB)      -1 for a triangular block, else its pivot count NP
//                         (columns after NP form its dense part), MBLOCK = M+5N+1
//   KEEP(KBLOCK+3JB)      0 (start of its factors, set by the factorisation);
//                         KEEP(KBLOCK+3) holds NB instead, KBLOCK = M+5N+2
// so 6N+2+3NB entries are used when M = N. Within a non-triangular block the
// rows and columns are in HVLU's pivot order, so the factorisation takes
// the natural order as recommended. Blocks are upper block triangular.
// Runs of blocks of order 1 form one triangular block; blocks of order 2
// or more below ICNTL(6) are merged with the blocks after them.
//
// A structurally singular matrix: INFO(1) = -4, INFO(10) the structural
// rank, the unmatched rows ascending in KEEP(1..) and the unmatched
// columns ascending in KEEP(M+1..).
//
// INFO(1): 0; -1 M or N below 1; -2 NE below 1; -3 LA below 2NE (INFO(3) =
// 2NE); -4 structurally singular; -6 JOB outside 1..3; warnings add 1
// (repeated or out-of-range entries), 2 (rank deficient), 4 (entries
// dropped). INFO(3), INFO(4) lengths (INFO(4) = NE); INFO(5) rank estimate;
// INFO(7) largest non-triangular block, INFO(8) the sum of their orders,
// INFO(9) their entries; INFO(10) structural rank; INFO(11) repeated
// entries; INFO(12) out-of-range entries.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "sim/lu_alloc.h"
#include "sim/su24_reuse.h"
#include "sim/su24i.h"

namespace hv {

using Su24Info = std::array<std::int32_t, 12>;

// What the last complete analysis was given and gave back, so that the
// next one on the same pattern can skip the entry sort, the transversal
// and block-form checks and the assembly of KEEP: only the blocks' values
// are gathered and each block's pivots tried as before; when every block
// then ends as it did, KEEP, IRN, JCN and INFO are those kept here.
struct Su24Reuse {
  bool valid = false;
  std::int32_t m = 0, n = 0, ne = 0, smallest = 0;
  PackedInts irn_in, jcn_in;  // the entries' rows and columns as given
  // Per entry: its slot in the blocks' values (1-based; negative when it
  // adds to the slot of an earlier repeat), 0 outside every block.
  std::vector<std::int32_t> slot;
  struct Block {
    std::int32_t jb = 0, nc = 0, nzb = 0, first_slot = 0;
    std::vector<std::int32_t> brow, bstart;  // block-local rows, column starts
    std::vector<std::int32_t> ip, iq;        // what HVLU gave back
    std::int32_t np = 0;
    std::array<std::int32_t, 7> info{};
  };
  std::vector<Block> blocks;  // non-triangular blocks, last first
  std::int32_t nslots = 0;
  // KEEP as the analysis left it but for the factor pointers (2N zeros
  // after the permutations): its first M+N entries, and the rest from
  // IPTRD+1 on. Held only while `held` is set: a pattern whose blocks
  // end otherwise on two analyses running is not copied out again until
  // its blocks end as before (KEEP is then assembled once more, to the
  // same entries).
  PackedInts keep_perm, keep_rest;
  PackedInts irn_out, jcn_out;
  bool held = false;
  Su24Info info{};
  float rinfo = 0.0f;
  // How the last analysis ended: 0 the whole way, 1 the same pattern but
  // some block ended otherwise, 2 every block as before (KEEP the one
  // kept).
  std::int32_t path = 0;
};

// The column sort of the last analysis that got as far as KEEP (the
// arrays of its sort from their entry 1): a later analysis of the same
// pattern whose blocks end otherwise assembles KEEP from it without
// sorting again.
struct Su24KeptSort {
  std::vector<std::int32_t> cstart, urow, map;
  // Each column's kept entries in the order of their row positions at the
  // last assembly of KEEP (from entry 1): a fresh pivot order mostly keeps
  // a column's rows in that order, so the next assembly finds its parts
  // nearly sorted.
  std::vector<std::int32_t> placed;
  // Each column's count of entries in rows of its own block (from entry
  // 1): the pivot orders move rows and columns only within their blocks,
  // so the count stays while the blocks do.
  std::vector<std::int32_t> in_block;
  std::int32_t nu = 0, ndup = 0, nout = 0;
  // Every entry is its own kept entry, in order (map[k] = k): the entries
  // came sorted by column, none repeated or out of range.
  bool in_order = false;
};

// The slots of the last complete analysis read the other way round: the
// entry that sets each slot, then each repeat's (slot, entry) in entry
// order. Every slot has one entry that sets it (the first of its pair), so
// a gather on the same pattern writes the slots in order and each slot
// still takes its entries in the order they come.
struct Su24Gather {
  std::vector<std::int32_t> src;                           // per slot, from 0
  std::vector<std::pair<std::int32_t, std::int32_t>> rep;  // slot and entry, from 0
};

// The work arrays of KEEP's assembly, kept from call to call (grown, never
// cleared, as each use sets what it reads).
struct Su24KeepWork {
  std::vector<std::pair<std::int32_t, std::int32_t>> dbuf, obuf;  // one column's parts
  // Per column of A (from entry 1): the first position of its block, its
  // own position when the block is triangular (else 0), and where its two
  // parts start in IRN.
  struct Part {
    std::int32_t lo, diag, d, o;
  };
  std::vector<Part> part;
};

// The module's state: what the last analyses found, for the next to reuse.
struct Su24mod {
  lu::LuArray<std::int32_t> diag_perm;     // row -> matched column
  lu::LuArray<std::int32_t> strong_perm;   // position -> index
  lu::LuArray<std::int32_t> block_starts;  // first position of each block
  std::int32_t nblock_save = 0;
  Su24Reuse last;  // the last complete analysis
  Su24KeptSort sort;
  Su24Gather gather;
  // The blocks' values of the analysis in hand, their room kept.
  std::vector<float> values;
  // Per saved block (in the order of `last.blocks`): the serial of the
  // replay record whose order its ip and iq hold, 0 when none is known.
  std::vector<std::uint64_t> held_orders;
  // Which set-up of the blocks' patterns (`last.blocks`) is in hand: a new
  // number whenever they are set up afresh, 0 while none is known. Under
  // one number a block's pattern stays as it was given to HVLU, so its
  // replay record needs no compare. The numbers made go on counting
  // through a reset, so that no record checked under an old one matches.
  std::uint64_t layouts_made = 0, layout = 0;
  Su24KeepWork keep_work;
};
Su24mod& su24mod();
// Test aid: nothing saved (the count of layouts made goes on).
void reset_su24mod();

// M = N is required (the order of the left-hand-side matrix). a and irn
// hold LA entries, jcn NE; keep must hold 6N+2+3NB (M+N for a structurally
// singular matrix).
void su24a_clean(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, std::int32_t la, float* a,
                 std::int32_t* irn, std::int32_t* jcn, std::span<std::int32_t> keep, const Su24Cntl& cntl,
                 const Su24Icntl& icntl, Su24Info& info, float& rinfo, lu::LuArray<std::int32_t>& lindepj);

}  // namespace hv
