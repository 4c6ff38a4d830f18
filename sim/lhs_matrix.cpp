// Cutting the full equation matrix in place to the left-hand side.
#include "sim/lhs_matrix.h"

#include <algorithm>

#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/text_listing.h"
#include "sim/mgsin1.h"

namespace hv {
namespace {

// Cuts the full matrix down to the kept columns inside its own arrays, then numbers the entries by
// column and has the result checked. wkflhm drives the work: it asks cntpos which components of a
// variable stay, moves their entries down, closes colptr, and only then calls wkcolp and eqrcz2,
// which are handed the finished pointers. The list cursor nlistu passes from one cntpos call to
// the next, so variables must be taken in order.
auto at(std::int32_t i) { return static_cast<std::size_t>(i - 1); }

// Being noreturn, a failed check cannot fall through to the indexing that follows it.
[[noreturn]] void stop(std::string_view routine, std::string& errmes, std::string_view text, std::int32_t cls) {
  stop_as(routine, errmes, text, cls);
}

}  // namespace

void cntpos(std::int32_t lenvar, std::int32_t numcom, std::int32_t /*mmlist*/, std::int32_t totinl,
            std::span<const std::int32_t> list, std::int32_t& nlistu, std::span<std::int32_t> positi,
            std::string& errmes) {
  // A count, entry or cursor outside what it indexes would give the wrong
  // columns without a word: each is an internal error.
  if (numcom > lenvar) stop("CNTPOS", errmes, "E-More components listed than the variable has", prog_err_id);
  // A variable kept whole has no entries in the component list, so the cursor must not move here;
  // the positions are simply 1 to lenvar.
  if (numcom == lenvar) {
    for (std::int32_t c = 1; c <= lenvar; ++c) positi[at(c)] = c;
    return;
  }
  // The cursor counts entries already used: with nlistu 4 and numcom 3, entries 5 to 7 are read,
  // so totinl must be at least 7.
  if (nlistu + numcom > totinl) stop("CNTPOS", errmes, "E-Component list cursor past its end", prog_err_id);
  // Zero means not listed. The caller reuses this array for each variable, so marks left by the
  // previous one have to go.
  std::fill_n(positi.begin(), lenvar, 0);
  for (std::int32_t i = 1; i <= numcom; ++i) {
    const std::int32_t c = list[at(nlistu + i)];
    if (c < 1 || c > lenvar) stop("CNTPOS", errmes, "E-Listed component out of range", prog_err_id);
    // For five components and the list 2, 5 the positions become 0, 1, 0, 0, 2.
    positi[at(c)] = i;
  }
  nlistu += numcom;
}

void wkcolp(std::string_view /*caller*/, std::int32_t& nz, std::int32_t entries, std::int32_t nendco,
            std::int32_t /*nequat*/, std::int32_t /*nvar*/, std::int32_t /*mmtvec*/,
            std::span<const std::int32_t> /*vectle*/, std::int32_t /*dcolp*/, std::span<const std::int32_t> colptr,
            std::int32_t /*llicn*/, std::span<std::int32_t> icn, std::string& /*errmes*/) {
  nz = entries;
  for (std::int32_t j = 1; j <= nendco; ++j) {
    // A column without entries has two equal pointers and writes nothing: pointers 1, 3, 3, 4 give
    // the column numbers 1, 1, 3.
    for (std::int32_t k = colptr[at(j)]; k < colptr[at(j + 1)]; ++k) icn[at(k)] = j;
  }
}

void wkflhm(std::string_view caller, std::int32_t nvar, std::int32_t mmtvec, std::span<const std::int32_t> vectle,
            const LhsNames& names, std::int32_t nequat, std::span<const std::int32_t> orendc, std::int32_t mmaxli,
            std::int32_t torndl, std::span<const std::int32_t> orendl, std::int32_t llicn, std::span<float> a,
            std::span<std::int32_t> icn, std::int32_t llirn, std::span<std::int32_t> irn, std::int32_t dcolp,
            std::span<std::int32_t> colptr, bool isup17, std::int32_t mmnzpr, bool isup26, std::int32_t& nz,
            std::int32_t mmaxle, std::span<std::int32_t> positions, std::int32_t drowp,
            std::span<std::int32_t> rowptr, std::string& errmes) {
  static constexpr char kName[] = "WKFLHM";
  if (caller != "wk" && caller != "mg") stop(kName, errmes, "E-Unexpected CALLER", prog_err_id);

  // One forward pass: a kept column's new place and its entries' new
  // positions are never beyond the old ones.
  nz = 0;
  std::int32_t nendco = 0;
  std::int32_t offset = 0;
  std::int32_t nlistu = 0;
  for (std::int32_t v = 1; v <= nvar; ++v) {
    const std::int32_t len = vectle[at(v)];
    // A count of zero means no component of this variable is kept; it has no part in the list, so
    // cntpos is not called.
    if (orendc[at(v)] != 0) {
      incpar(len, mmaxle, "MMAXLE", errmes);
      cntpos(len, orendc[at(v)], mmaxli, torndl, orendl, nlistu, positions, errmes);
      for (std::int32_t c = 1; c <= len; ++c) {
        if (positions[at(c)] == 0) continue;
        const std::int32_t i = offset + c;
        // Both old pointers are read before colptr is written below. While nothing has been
        // dropped, nendco catches up with i and the write lands on the very slot that held first.
        const std::int32_t first = colptr[at(i)], past = colptr[at(i + 1)];
        ++nendco;
        colptr[at(nendco)] = nz + 1;
        for (std::int32_t k = first; k < past; ++k) {
          ++nz;
          // With pointers 1, 3, 4, 6 and columns 1 and 3 kept, entries 4 and 5 move to 3 and 4,
          // and the pointers end as 1, 3, 5.
          a[at(nz)] = a[at(k)];
          irn[at(nz)] = irn[at(k)];
        }
      }
    }
    // The offset counts columns of the full matrix, so it also advances past variables that keep
    // none.
    offset += len;
  }
  // The check comes before the last pointer is written, which needs it.
  tstlei(nendco, dcolp - 1, "E 3 250", errmes, user_err_id);
  // This closing pointer ends the last kept column; wkcolp reads it as colptr(j + 1).
  colptr[at(nendco + 1)] = nz + 1;

  wkcolp(caller, nz, nz, nendco, nequat, nvar, mmtvec, vectle, dcolp, colptr, llicn, icn, errmes);

  EmptyFlags flags;
  eqrcz2(nequat, nendco, "lhs", llicn, llirn, nz, a, irn, icn, mmtvec, nvar, vectle, orendc, mmaxli, orendl, names,
         drowp, rowptr, dcolp, colptr, flags, errmes);

  hv_to_out('t', 0, "\\\\n  (Total number of endogenous variables is ", std::to_string(nendco), ".)");
  hv_to_out('t', 0, "  (Total number of nonzero entries \\\\n   in the left hand side matrix is ", std::to_string(nz),
            ".)");
  // The arrays are printed ahead of the stops below, so a run that ends there still shows them.
  if (isup17 && nz < mmnzpr) {
    hv_to_out('t', 0, "\\\\n  Array A");
    hvtoar("t", 0, llicn, a, 1, nz, 1, errmes);
    hv_to_out('t', 0, "\\\\n  Array IRN");
    hvtoai("t", 0, llirn, irn, 1, nz, 1, errmes);
    hv_to_out('t', 0, "\\\\n  Array ICN");
    hvtoai("t", 0, llicn, icn, 1, nz, 1, errmes);
    hv_to_out('t', 0, "\\\\n  Array COLPTR");
    hvtoai("t", 0, dcolp, colptr, 1, nendco + 1, 1, errmes);
  }
  // Only rows or columns without any entry stop the run here; those whose entries are all zero set
  // other flags, which are not tested.
  if (flags.colne || flags.rowne) {
    hv_to_out('t', 0, "\\\\n  LHS matrix must be structurally singular, because ");
    hv_to_out('t', 0, "   at least one row or column contains no entries.");
    hv_to_out('t', 0, "  See above for detailed information about which row(s) and/or column(s).");
    // The mark has to be set first, because stop does not return.
    mgsin1().lhsing = true;
    stop(kName, errmes, "E-One row or column of LHS matrix has no entries", user_err_id);
  }
  if (nendco != nequat && !isup26) {
    hv_to_out('t', 0, " **STOP since NENDOG is not equal to the number of equations.");
    hv_to_out('t', 0, " DO NOT do LU decomposition.");
    stop(kName, errmes, "E-NENDOG does not equal NEQUAT", user_err_id);
  }
}

}  // namespace hv
