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
// floating-point operations. debg(mmdebg): the run's debug switches.
void su25bg(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, const float* aa,
            const std::int32_t* irna, const std::int32_t* iptra, const Su25Cntl& cntl, const Su25Icntl& icntl,
            std::int32_t* ip, const std::int32_t* iq, std::int32_t np, std::int32_t lfact, float* fact,
            std::int32_t* irnf, std::int32_t* iptrl, std::int32_t* iptru, float* w, std::int32_t* iw, Su25Info& info,
            float& rinfo, std::int32_t mmdebg, const std::int32_t* debg, Su25HoldInt& holdint50b,
            Su25HoldReal& holdreal50b, std::string& errmes);

}  // namespace hv
