// Numerical factorisation of one sparse block (`su25bg`): a left-looking,
// column-by-column LU with threshold row pivoting over the packed columns
// 1..NP, then the rows still without a pivot and the columns after NP
// gathered into one dense block and factorised by the dense kernel that
// icntl(5) selects. The factors are written in the layout of sim/su25c.h.
//
// A factorisation that runs out of factor space saves its working state in
// the caller's two hold arrays and returns info(1) = 11 with the length it
// needs in holdint50b(33); once the caller has lengthened `fact` and `irnf`
// (keeping their first holdint50b(34) positions) a second call goes on at
// the column where the first stopped. Under debug switch 109 the shortage
// instead returns -3 with the length needed in info(4).
//
// Arrays are passed by their first element (position 1). Integers are
// 4 bytes; sizes and positions are formed in 64 bits and checked against
// the 4-byte limit before they are stored.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/su25c.h"

namespace hv {

// cntl(1..4): sparse-to-dense density (not read here), threshold u, drop
// tolerance, pivot tolerance.
using Su25Cntl = std::array<float, 4>;
using Su25HoldInt = std::array<std::int32_t, 34>;
using Su25HoldReal = std::array<float, 5>;

// m rows, n columns, ne entries by columns: column j at iptra(j) ..
// iptra(j+1)-1 (to ne for the last) of aa and irna. job 1 factorise, 2
// refactorise on the pattern of an earlier job 1 call, 3 factorise taking
// the earlier pivot order as recommended. ip(m): position of each row in
// the recommended order (ip(1) <= 0: natural), on return its position in
// the pivot order; iq(n): iq(k) the column treated k-th (iq(1) <= 0:
// natural), not changed. np: columns of the packed part. lfact: length of
// fact and irnf. w(m), iw(m+2n): work; an interrupted call keeps state in
// them. info(7): info(1) status, info(4) smallest sufficient lfact, info(5)
// rank, info(6) entries dropped, info(7) rows of the dense part. rinfo:
// floating-point operations. debg(ndebg): the run's debug switches.
// keepslot: 0, or the number (from 1) of the caller's block, under which
// what the search found is kept for the next call on the same pattern
// (Su25Keep below); the results do not depend on it.
void su25bg(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, const float* aa,
            const std::int32_t* irna, const std::int32_t* iptra, const Su25Cntl& cntl, const Su25Icntl& icntl,
            std::int32_t* ip, const std::int32_t* iq, std::int32_t np, std::int32_t lfact, float* fact,
            std::int32_t* irnf, std::int32_t* iptrl, std::int32_t* iptru, float* w, std::int32_t* iw, Su25Info& info,
            float& rinfo, std::int32_t ndebg, const std::int32_t* debg, Su25HoldInt& holdint50b,
            Su25HoldReal& holdreal50b, std::string& errmes, std::int32_t keepslot = 0);

// What one block keeps between calls: the pattern that last passed the
// repeated-rows check (iq empty when the columns are in natural order), and
// of the last job 1 or 3 call from column 1, for its columns 1 .. valid,
// each column's pivot row (0 for none), the positions in its candidate
// list of the L entries it dropped and the columns its search reached, in
// the order the elimination visits them. Column k of a later call whose
// columns up to k have the kept rows visits the kept order instead of
// searching while every column before it has the same pivot row and the
// same dropped L entries: the search depends on nothing else.
struct Su25KeptBlock {
  std::int32_t m = 0, n = 0, ne = 0;
  bool checked = false;
  std::vector<std::int32_t> iptra, irna, iq;
  bool ordered = false;  // no column of the pattern ends before its start
  std::int32_t valid = 0;
  std::vector<std::int32_t> pivot;
  // n + 1 starts from 0 (at most the bound below, which stays within the
  // 4-byte range).
  std::vector<std::int32_t> order_at, drop_at;
  std::vector<std::int32_t> order, drops;
  // Kept 4-byte entries.
  std::int64_t entries() const {
    return static_cast<std::int64_t>(iptra.size() + irna.size() + iq.size() + pivot.size() + order_at.size() +
                                     drop_at.size() + order.size() + drops.size());
  }
};

struct Su25Keep {
  std::vector<Su25KeptBlock> blocks;  // by keepslot - 1
  // Past this many kept 4-byte entries in all blocks, nothing more is kept
  // (nor past 2^31 - 1, whatever the bound).
  std::int64_t bound = std::int64_t{1} << 25;
  std::int64_t held = 0;
  // Of the last call: the columns that took a kept order, and whether the
  // repeated-rows check ran.
  std::int32_t reused = 0;
  bool rows_checked = false;
};
Su25Keep& su25_keep();
// Forgets every kept block.
void su25_keep_clear();

}  // namespace hv
