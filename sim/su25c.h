// Solves with the factors of one sparse block (`su25c`) and with the dense
// LU factors of its full part (`su25h`).
//
// Factor layout of an M by N block, as the factorisation writes it and
// `su25c` reads it. FACT and IRNF are passed by the block's first position
// (position 1 below); IPTRL(1..N), IPTRU(1..N) likewise; IPTRL(0) means 2.
//   FACT(1) = drop tolerance, FACT(2) = pivot tolerance, IRNF(1) = entries
//   dropped, IRNF(2) = MF, the number of rows of the full (dense) part.
//   Column j (1..N) occupies positions IPTRL(j-1)+1 .. IPTRL(j):
//   - IPTRL(j-1)+1 .. IPTRU(j): its U entries; IRNF = i, an earlier column
//     (i < j), FACT = U(i,j) of the unit upper triangle U (column 1 has
//     none: IPTRU(1) = 2);
//   - IPTRU(j)+1 .. IPTRL(j): its L entries, only for j <= NP and only when
//     column j has a pivot (IPTRL(j) = IPTRU(j) marks a column without one;
//     columns after NP never have L entries). The first names the pivot row
//     (IRNF, a row number 1..M) and holds 1/pivot (FACT); the others name
//     further rows r and hold the value of the reduced column j in row r,
//     not divided by the pivot.
//   So with Lhat(:,j) the L entries of column j (the pivot itself in the
//   pivot row), column j of A (in the column order IQ) is
//   sum over i <= min(j, NP) of Lhat(:,i) U(i,j), plus for j > NP the
//   column j-NP of the full part D on the MF rows without a packed pivot.
//   Full part, IF1 = IPTRL(N)+1, NF = N-NP: IRNF(IF1 .. IF1+MF-1) the row
//   numbers of its rows (any order), FACT(IF1 ..) the MF by NF factors of D
//   from the dense kernels, column by column with leading dimension MF,
//   IRNF(IF1+MF .. IF1+MF+NF-1) their pivot record IPIV.
// Rows without a pivot anywhere and columns without a pivot get solution
// components 0.
#pragma once

#include <array>
#include <cstdint>

namespace hv {

// Control and information vectors of the block routines (7 integers each;
// entry k is element k-1). Control entry 5 is icntl(5) of the SU24 controls.
using Su25Icntl = std::array<std::int32_t, 7>;
using Su25Info = std::array<std::int32_t, 7>;

// Solves A x = b (trans false) or A' x = b with the factors above. b (M, or
// N when trans) is not altered; x has N (M when trans) elements; w is work
// of M (N when trans) elements. iq: column order, not applied when
// iq[0] <= 0. w may be b itself when iq[0] <= 0: b is then solved in place
// (and altered) without a copy. M < 1 or N < 1: info[0] = -1, else info is not touched.
// Under debug switch 24 a non-transposed solve writes a line for every
// solution component above 1.0E6 in magnitude.
void su25c(std::int32_t m, std::int32_t n, const Su25Icntl& icntl, const std::int32_t* iq, std::int32_t np, bool trans,
           std::int32_t lfact, const float* fact, const std::int32_t* irnf, const std::int32_t* iptrl,
           const std::int32_t* iptru, const float* b, float* x, float* w, Su25Info& info);

// Solves with dense M by N factors of the dense kernels (leading dimension
// lda, pivot record ipiv); b (max(M, N) elements) is overwritten by the
// solution. icntl5 > 0: level-2 BLAS, else vector sweeps.
void su25h(bool trans, std::int32_t m, std::int32_t n, const float* a, std::int32_t lda, const std::int32_t* ipiv,
           float* b, std::int32_t icntl5);

}  // namespace hv
