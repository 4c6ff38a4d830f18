// Work-file save and restore of the engine's array stores.
#include "model/engine_work_files.h"

#include <algorithm>

#include "cmf/result_units.h"
#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/record_chains.h"
#include "har/text_listing.h"
#include "model/engine_arrays.h"
#include "model/engine_counts.h"
#include "sys/close.h"
#include "sys/platform_params.h"

namespace hv {

namespace {

// Looks up an integer limit by its key. The callers use mmrlr for chains of reals, mmrli for
// integers and mmrlch for characters, and pass the result to the writers as the record limit; the
// readers take no such limit.
std::int32_t limit(std::string_view key, std::string& errmes) {
  std::int32_t v = 0;
  hvbnf1(key, v, errmes);
  return v;
}

// Tells whether LSTSOL belongs to the saved group. The name is trimmed first, so a blank-padded
// "gragg " matches; the comparison is exact and in lower case, and another name such as "euler "
// gives false.
bool two_column_method(std::string_view method) {
  const std::string_view m = tf_trim(method);
  return m == "gragg" || m == "midpt";
}

// Number of subtotal positions in MSTSOL and LSTSOL, one more than the bound mmsbt: mmsbt = 1
// gives 2. Save and restore both loop to this value, so mmsbt must not change between them, or the
// chains would no longer line up with the columns.
std::int32_t subtotal_columns() { return dxinc5().mmsbt + 1; }

// The first TBCOL x DMSTSL x (MMSBT+1) values of MSTSOL, in storage order.
void print_mstsol(std::string& errmes) {
  // The product is formed in 64 bits and capped at INT32_MAX before it is narrowed, because three
  // 32-bit factors can overflow. With tbcol = 3, dmstsl = 2 and mmsbt = 1 it is 3 x 2 x 2 = 12
  // values.
  Dxinc5& d = dxinc5();
  const std::int64_t number =
      static_cast<std::int64_t>(d.tbcol) * d.dmstsl * (static_cast<std::int64_t>(d.mmsbt) + 1);
  const auto size = static_cast<std::int32_t>(std::min<std::size_t>(d.mstsol.v.size(), INT32_MAX));
  hvtoar("t", 0, size, d.mstsol.all(), 1, static_cast<std::int32_t>(std::min<std::int64_t>(number, INT32_MAX)), 1,
         errmes);
}

// Ends the run when a count on the simulation file differs from the one in memory. The routine
// name is fixed to that of the caller, mgarsimwk, so the message names the restore and not this
// helper.
void count_stop(std::string_view text, std::string& errmes) {
  tf_set_message(errmes, text);
  error_stop("MGARSIMWK", errmes, prog_err_id);
}

}  // namespace

// ---- MSTSOL ----------------------------------------------------------------

void mgwdmstsol(std::int32_t ntowrite, bool debg123, std::string& errmes) {
  // Printing comes first because the values are gone from memory once the placeholder is in. With
  // the file switched off the routine returns after the optional print and MSTSOL keeps its full
  // size and contents.
  CallName cn("MGWDMSTSOL");
  Dxinc5& d = dxinc5();
  const EngineWorkFiles& ew = engine_work_files();
  if (debg123) print_mstsol(errmes);
  if (!ew.usemstsolwk) return;
  const std::int32_t mrecl = limit("mmrlr", errmes);
  hvrew(ew.mstsolwkun, errmes);
  // One chain per column, subtotal index outside and calculation inside. With mmsbt = 1 and dmstsl
  // = 2 the order is (1,1), (1,2), (2,1), (2,2). mgarmstsol and readpartmstsol count chains in
  // this order, so the three loops must change together.
  for (std::int32_t i = 1; i <= subtotal_columns(); ++i) {
    for (std::int32_t j = 1; j <= d.dmstsl; ++j) {
      wr1r1(ew.mstsolwkun, d.mbncol, d.mstsol.column(i, j), 1, ntowrite, mrecl, errmes);
    }
  }
  // Must come after the last write, since it discards the full array. The one-row array keeps the
  // subtotal and calculation extents and sets dim1_mstsol to 1.
  dall_mstsol();
  all_mstsol(1, errmes);
}

// ntoread receives the count found in the chains and ends with that of the last one read. It is
// left as it was when doread is false or the file is not in use.
void mgarmstsol(bool doread, std::int32_t& ntoread, bool debg123, std::string& errmes) {
  CallName cn("MGARMSTSOL");
  Dxinc5& d = dxinc5();
  const EngineWorkFiles& ew = engine_work_files();
  if (ew.usemstsolwk) {
    dall_mstsol();
    // Full size means mbncol rows, which may be more than were saved. Rows beyond the saved count
    // keep the zeros of the new allocation: saving 2 of 3 rows brings back two values and a 0 in
    // each column.
    all_mstsol(d.mbncol, errmes);
    if (doread) {
      hvrew(ew.mstsolwkun, errmes);
      for (std::int32_t i = 1; i <= subtotal_columns(); ++i) {
        for (std::int32_t j = 1; j <= d.dmstsl; ++j) {
          rd1r1(ew.mstsolwkun, d.mbncol, d.mstsol.column(i, j), 1, ntoread, errmes);
        }
      }
    }
  }
  if (debg123) print_mstsol(errmes);
}

// Copies one MSTSOL column into the caller's array without restoring the whole store, so it also
// works while only the placeholder is in memory. Elements of workarray beyond the values delivered
// are not changed.
void readpartmstsol(std::int32_t thissubto, std::int32_t thismstsl, std::int32_t dimworkarray,
                    std::span<float> workarray, std::string& errmes) {
  static constexpr char kName[] = "ReadPartMSTSOL";
  CallName cn("READPARTMSTSOL");
  Dxinc5& d = dxinc5();
  const EngineWorkFiles& ew = engine_work_files();
  auto stop = [&](std::string_view text) {
    tf_set_message(errmes, text);
    error_stop(kName, errmes, prog_err_id);
  };
  if (dimworkarray < d.tbcol) stop("E-DimWorkArray is too small");
  // The subtotal index may run to nsubto + 1, the subtotals in use plus one, while the calculation
  // index is bounded by dmstsl. Both start at 1, so 0 stops the run.
  if (thissubto > d.nsubto + 1 || thismstsl < 1 || thismstsl > d.dmstsl || thissubto < 1) {
    stop("E-ThisSubto or ThisMSTSL out of expected range");
  }
  // The file is sequential, so the chains before the wanted one are read as well, each over the
  // last in workarray. For column (2,1) with dmstsl = 2 the third chain is the one that remains.
  if (ew.usemstsolwk) {
    hvrew(ew.mstsolwkun, errmes);
    for (std::int32_t i = 1; i <= subtotal_columns(); ++i) {
      for (std::int32_t j = 1; j <= d.dmstsl; ++j) {
        // The count argument is tbcol itself, so the count held in the chain replaces it. If tbcol
        // was 3 and 2 values per column were saved, tbcol is 2 after this call.
        rd1r1(ew.mstsolwkun, dimworkarray, workarray, 1, d.tbcol, errmes);
        if (i == thissubto && j == thismstsl) return;
      }
    }
    // The column asked for lies beyond the subtotals the file holds.
    stop("E-ThisSubto or ThisMSTSL out of expected range");
  }
  // The column must lie within MSTSOL as allocated, and hold TBCOL values.
  if (thissubto > d.mstsol.n2 || thismstsl > d.mstsol.n3 || d.tbcol > d.mstsol.n1 ||
      static_cast<std::size_t>(std::max(d.tbcol, 0)) > workarray.size()) {
    stop("E-ThisSubto or ThisMSTSL out of expected range");
  }
  // Rows vary fastest in storage, so a column is one contiguous span. A negative tbcol is taken as
  // 0 and copies nothing.
  const std::span<const float> col = d.mstsol.column(thissubto, thismstsl);
  std::copy_n(col.begin(), std::max(d.tbcol, 0), workarray.begin());
}

// ---- SOL1 ------------------------------------------------------------------

void mgwdsol1(std::int32_t ntowrite, std::string_view method, std::string& errmes) {
  // Saves FULSOL, CPMSOL and, for the two-column methods, one LSTSOL chain per subtotal position,
  // then gives up the memory. The restore has to be called with the same method, because the
  // method alone decides whether LSTSOL chains are expected.
  CallName cn("MGWDSOL1");
  Dxinc5& d = dxinc5();
  const EngineWorkFiles& ew = engine_work_files();
  const bool twocol = two_column_method(method);
  if (ew.usesol1wk) {
    const std::int32_t mrecl = limit("mmrlr", errmes);
    const std::int32_t un = ew.sol1wkun;
    hvrew(un, errmes);
    wr1r1(un, d.mbncol, d.fulsol.all(), 1, ntowrite, mrecl, errmes);
    wr1r1(un, d.mbncol, d.cpmsol.all(), 1, ntowrite, mrecl, errmes);
    if (twocol) {
      for (std::int32_t i = 1; i <= subtotal_columns(); ++i) {
        wr1r1(un, d.mbncol, d.lstsol.column(i), 1, ntowrite, mrecl, errmes);
      }
    }
  }
  // FULSOL and CPMSOL are released even when the file is not in use, and their values are then not
  // kept. LSTSOL shrinks to one row only if it has just been saved; otherwise it stays as it is.
  dall_sol1(errmes);
  if (ew.usesol1wk && twocol) {
    dall_lstsol();
    all_lstsol(1, errmes);
  }
}

void mgarsol1(bool doread, std::int32_t& ntoread, std::string_view method, std::string& errmes) {
  CallName cn("MGARSOL1");
  Dxinc5& d = dxinc5();
  const EngineWorkFiles& ew = engine_work_files();
  // Without the file nothing is re-allocated, so arrays released by mgwdsol1 stay released and
  // ntoread is unchanged.
  if (!ew.usesol1wk) return;
  const bool twocol = two_column_method(method);
  dall_sol1(errmes);
  all_sol1(d.mbncol, errmes);
  if (twocol) {
    dall_lstsol();
    all_lstsol(d.mbncol, errmes);
  }
  // Returning here leaves the group at mbncol rows with its initial fill, for a caller that needs
  // the room but not the old values.
  if (!doread) return;
  const std::int32_t un = ew.sol1wkun;
  hvrew(un, errmes);
  rd1r1(un, d.mbncol, d.fulsol.all(), 1, ntoread, errmes);
  rd1r1(un, d.mbncol, d.cpmsol.all(), 1, ntoread, errmes);
  if (twocol) {
    for (std::int32_t i = 1; i <= subtotal_columns(); ++i) {
      rd1r1(un, d.mbncol, d.lstsol.column(i), 1, ntoread, errmes);
    }
  }
}

// ---- MV --------------------------------------------------------------------

void mgwmvk(std::string& errmes) {
  // Writes six chains of tnummv values, without releasing anything. mgrmvk has to read them in the
  // same order and with the matching type: four of reals, one of integers, one of single
  // characters.
  CallName cn("MGWMVK");
  Dxinc5& d = dxinc5();
  const EngineWorkFiles& ew = engine_work_files();
  if (!ew.usemvwk) return;
  const std::int32_t mrlr = limit("mmrlr", errmes);
  const std::int32_t mrli = limit("mmrli", errmes);
  const std::int32_t mrlch = limit("mmrlch", errmes);
  const std::int32_t un = ew.mvwkun;
  hvrew(un, errmes);
  wr1r1(un, d.dimmv, d.mvmaxp.all(), 1, d.tnummv, mrlr, errmes);
  wr1r1(un, d.dimmv, d.mvmaxc.all(), 1, d.tnummv, mrlr, errmes);
  wr1r1(un, d.dimmv, d.mvmeap.all(), 1, d.tnummv, mrlr, errmes);
  wr1r1(un, d.dimmv, d.mvmeac.all(), 1, d.tnummv, mrlr, errmes);
  wr1i1(un, d.dimmv, d.mvsint.all(), 1, d.tnummv, mrli, errmes);
  wr1c1(un, d.dimmv, d.mvxtpc.all(), 1, 1, d.tnummv, mrlch, errmes);
}

// Reads into arrays that must already be allocated for dimmv entries. The count argument is
// tnummv, so it is set from the file.
void mgrmvk(std::string& errmes) {
  CallName cn("MGRMVK");
  Dxinc5& d = dxinc5();
  const EngineWorkFiles& ew = engine_work_files();
  if (!ew.usemvwk) return;
  const std::int32_t un = ew.mvwkun;
  hvrew(un, errmes);
  rd1r1(un, d.dimmv, d.mvmaxp.all(), 1, d.tnummv, errmes);
  rd1r1(un, d.dimmv, d.mvmaxc.all(), 1, d.tnummv, errmes);
  rd1r1(un, d.dimmv, d.mvmeap.all(), 1, d.tnummv, errmes);
  rd1r1(un, d.dimmv, d.mvmeac.all(), 1, d.tnummv, errmes);
  rd1i1(un, d.dimmv, d.mvsint.all(), 1, d.tnummv, errmes);
  rd1c1(un, d.dimmv, d.mvxtpc.all(), 1, 1, d.tnummv, errmes);
}

// The release follows the save and happens even if the MV file is not in use, in which case the
// figures are lost.
void mgwdmv(std::string& errmes) {
  CallName cn("MGWDMV");
  mgwmvk(errmes);
  dallmv(errmes);
}

void mgarmv(bool doread, std::string& errmes) {
  CallName cn("MGARMV");
  dallmv(errmes);
  // The new size comes from tnummv before the file is read, so that count must still be the saved
  // one. The size is exact and not the former room: 2 figures saved from arrays of 3 come back in
  // arrays of 2. A count of 0 still gives one element.
  allmv(std::max(dxinc5().tnummv, 1), errmes);
  if (doread && engine_work_files().usemvwk) mgrmvk(errmes);
}

// ---- FGA -------------------------------------------------------------------

void mgwfga(std::string& errmes) {
  CallName cn("MGWFGA");
  Dxinc5& d = dxinc5();
  const EngineWorkFiles& ew = engine_work_files();
  if (!ew.usefgawk) return;
  const std::int32_t mrlch = limit("mmrlch", errmes);
  hvrew(ew.fgawkun, errmes);
  // The count is in names, not characters; clen gives the width of a name. Two names of width 6
  // make a chain with count 2 and 12 characters.
  wr1c1(ew.fgawkun, d.dvnfga, d.vnfga.all(), d.vnfga.clen, 1, d.tvnfga, mrlch, errmes);
}

void mgrfga(std::string& errmes) {
  CallName cn("MGRFGA");
  Dxinc5& d = dxinc5();
  const EngineWorkFiles& ew = engine_work_files();
  if (!ew.usefgawk) return;
  hvrew(ew.fgawkun, errmes);
  rd1c1(ew.fgawkun, d.dvnfga, d.vnfga.all(), d.vnfga.clen, 1, d.tvnfga, errmes);
}

// Any names in memory are dropped before the read, so call it with doread only after mgwfga has
// saved them. tvnfga sizes the new array, raised to at least 1, and is then set again from the
// file.
void mgarfga(bool doread, std::string& errmes) {
  CallName cn("MGARFGA");
  dalfga();
  allfga(std::max(dxinc5().tvnfga, 1), errmes);
  if (doread && engine_work_files().usefgawk) mgrfga(errmes);
}

// The old DATNFGA contents are not carried over; the caller gets fresh room for tdatnfga entries,
// at least one.
void mgardatnfga(std::string& errmes) {
  CallName cn("MGARDATNFGA");
  daldatnfga();
  alldatnfga(std::max(dxinc5().tdatnfga, 1), errmes);
}

// ---- simulation ------------------------------------------------------------

void mgwdsimwk(std::int32_t totcol, bool dowrite, std::string& errmes) {
  static constexpr char kName[] = "MGWDSIMWK";
  CallName cn(kName);
  Dxinc5& d = dxinc5();
  const EngineWorkFiles& ew = engine_work_files();
  // Unlike the MV and SOL1 saves, nothing is released when the file is not in use.
  if (!ew.usesimwk) return;
  const std::int32_t un = ew.simwkun;
  std::int32_t mrlr = 0, mrli = 0, mrlch = 0;
  if (dowrite) {
    mrlr = limit("mmrlr", errmes);
    mrli = limit("mmrli", errmes);
    mrlch = limit("mmrlch", errmes);
    hvrew(un, errmes);
    // With no levels the four level chains are left out altogether, not written empty. mgarsimwk
    // applies the same test to tlval, so the count must be the same at both calls.
    if (d.tlval > 0) {
      for (EngineArray<float>* a : {&d.prelev, &d.pstlev, &d.prelvi, &d.pstlvi}) {
        wr1r1(un, d.mmlval, a->all(), 1, d.tlval, mrlr, errmes);
      }
    }
  }
  // Cuts the level arrays to one element and sets mmlval to 1, so it must follow the level writes.
  // Releasing group by group, rather than after the last write, frees memory as the save goes on.
  alllva(1, false, errmes);
  if (dowrite) {
    wr1r1(un, d.mbncol, d.endsol.all(), 1, d.tbcol, mrlr, errmes);
    wr1r1(un, d.mbncol, d.pndsol.all(), 1, d.tbcol, mrlr, errmes);
  }
  engine_release(kName, d.endsol, errmes);
  engine_release(kName, d.pndsol, errmes);
  if (dowrite) {
    wr1i1(un, d.mmncol, d.lhsmap.all(), 1, totcol, mrli, errmes);
    wr1r1(un, d.mmncol, d.cpfsol.all(), 1, totcol, mrlr, errmes);
    wr1c1(un, d.mmncol, d.cpxnap.all(), 1, 1, totcol, mrlch, errmes);
    wr1c1(un, d.mmncol, d.cpshap.all(), 1, 1, totcol, mrlch, errmes);
  }
  // ENV, BGSET1, SBSET1 and the three XSHOC arrays are released without having been written; the
  // restore gives them back blank or zero. The four column arrays released after them were saved
  // just above if dowrite was set.
  engine_release(kName, d.env, errmes);
  engine_release(kName, d.bgset1, errmes);
  engine_release(kName, d.sbset1, errmes);
  engine_release(kName, d.xshock, errmes);
  engine_release(kName, d.xshoc2, errmes);
  engine_release(kName, d.xshoc3, errmes);
  engine_release(kName, d.lhsmap, errmes);
  engine_release(kName, d.cpxnap, errmes);
  engine_release(kName, d.cpshap, errmes);
  engine_release(kName, d.cpfsol, errmes);
}

// Expects tlval, tbcol and totcol as they were at the save. Counts from the file go into locals
// and are compared, so a mismatch stops the run instead of changing the counts in memory.
void mgarsimwk(std::int32_t totcol, std::string& errmes) {
  static constexpr char kName[] = "MGARSIMWK";
  CallName cn(kName);
  Dxinc5& d = dxinc5();
  const EngineWorkFiles& ew = engine_work_files();
  if (!ew.usesimwk) return;
  const std::int32_t un = ew.simwkun;
  hvrew(un, errmes);
  alllva(std::max(d.tlval, 1), false, errmes);
  // With tlval = 0 the file begins with the ENDSOL chain, and a level read here would consume it.
  if (d.tlval >= 1) {
    bool same = true;
    for (EngineArray<float>* a : {&d.prelev, &d.pstlev, &d.prelvi, &d.pstlvi}) {
      std::int32_t n = 0;
      rd1r1(un, d.mmlval, a->all(), 1, n, errmes);
      // The four counts are judged together after the reads: with tlval = 2, counts of 2, 2, 1, 2
      // stop the run.
      same = same && n == d.tlval;
    }
    if (!same) count_stop("E-NHERE,TLVAL problem", errmes);
  }
  // Both arrays get mbncol rows, of which the chains fill tbcol; the remaining rows stay 0.
  engine_allocate(kName, d.endsol, d.mbncol, 1, 1, 0.0f, errmes);
  engine_allocate(kName, d.pndsol, d.mbncol, 1, 1, 0.0f, errmes);
  std::int32_t n1 = 0, n2 = 0;
  rd1r1(un, d.mbncol, d.endsol.all(), 1, n1, errmes);
  rd1r1(un, d.mbncol, d.pndsol.all(), 1, n2, errmes);
  if (n1 != d.tbcol || n2 != d.tbcol) count_stop("E-NHERE,TBCOL problem", errmes);
  for (EngineArray<char>* a : {&d.env, &d.bgset1, &d.sbset1}) engine_allocate(kName, *a, d.mmncol, 1, 1, ' ', errmes);
  for (EngineArray<float>* a : {&d.xshock, &d.xshoc2, &d.xshoc3}) {
    engine_allocate(kName, *a, d.mmncol, 1, 1, 0.0f, errmes);
  }
  engine_allocate(kName, d.lhsmap, d.mmncol, 1, 1, 0, errmes);
  engine_allocate(kName, d.cpxnap, d.mmncol, 1, 1, ' ', errmes);
  engine_allocate(kName, d.cpshap, d.mmncol, 1, 1, ' ', errmes);
  engine_allocate(kName, d.cpfsol, d.mmncol, 1, 1, 0.0f, errmes);
  // The chains are read in the order they were saved: LHSMAP, CPFSOL, CPXNAP, CPSHAP. A single
  // count that is not totcol is enough to stop.
  std::int32_t t[4] = {0, 0, 0, 0};
  rd1i1(un, d.mmncol, d.lhsmap.all(), 1, t[0], errmes);
  rd1r1(un, d.mmncol, d.cpfsol.all(), 1, t[1], errmes);
  rd1c1(un, d.mmncol, d.cpxnap.all(), 1, 1, t[2], errmes);
  rd1c1(un, d.mmncol, d.cpshap.all(), 1, 1, t[3], errmes);
  if (std::any_of(std::begin(t), std::end(t), [&](std::int32_t n) { return n != totcol; })) {
    count_stop("E-NHERE,TOTCOL problem", errmes);
  }
}

}  // namespace hv
