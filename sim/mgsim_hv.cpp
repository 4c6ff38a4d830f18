// The one-simulation driver (`mgsim_opt`) and its start-of-pass lines
// (`output_sim_info`). The LU stage of the pass is in sim/pass_lu.cpp.
#include "sim/mgsim_hv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "help/manual_refs.h"
#include "model/comp_names.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "sim/condensed_calls.h"
#include "sim/equation_scaling.h"
#include "sim/hvlu_analyse.h"
#include "sim/lhs_matrix.h"
#include "sim/mgcpsi.h"
#include "sim/mgmnz.h"
#include "sim/newton_shock.h"
#include "sim/pass_lu.h"
#include "sim/pass_solves.h"
#include "sim/rhs_columns.h"
#include "sim/sim_sizes.h"
#include "sim/singularity_report.h"
#include "sim/step_equations.h"
#include "sim/mgsin1.h"
#include "sim/su24i.h"
#include "sim/sx10a.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/inquire.h"

namespace hv {

namespace {

// Carries one pass of a simulation from its matrix to its solution. `mgsim_opt` takes its position
// and options from the shared run state, fills the workspace with the equations, has the
// right-hand sides made, and then gets an LU from a file or from a newly formed matrix. The solves
// leave their result in `cumcol`, whose size is compared with that of the pass before. The helpers
// work on the same global workspace and tables, so the order of the steps matters: the left-hand
// side is cut out in the arrays that held the full equations.
constexpr char kRoutine[] = "MGSIM_HV";

// Run state that outlives a call. Position and options have to be set here before `mgsim_opt`
// reads them; `reset_mgsim_hv` puts a default-constructed state in its place.
MgsimHv g_mgsim_hv;

[[noreturn]] void stop(std::string_view text, std::int32_t id, std::optional<std::int32_t> status = std::nullopt,
                       std::optional<std::int32_t> unit = std::nullopt) {
  error_stop(kRoutine, text, id, status, unit);
  // Keeps the noreturn promise even if `error_stop` were to come back, so callers need no return
  // after a stop.
  std::abort();
}

// `newtan` is the letter `c` followed by blanks only.
bool newtan_is(std::string_view newtan, char c) {
  // For an all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves an
  // empty view. "u   " is cut to "u" and matches, "uc" does not.
  const std::string_view t = newtan.substr(0, newtan.find_last_not_of(' ') + 1);
  return t.size() == 1 && t[0] == c;
}

// The letter handed on to the right-hand sides: a longer text is none of
// the pass kinds.
char newtan_letter(std::string_view newtan) {
  const std::string_view t = newtan.substr(0, newtan.find_last_not_of(' ') + 1);
  if (t.empty()) return ' ';
  return t.size() == 1 ? t[0] : '?';
}

// Gives a message the width of the field it replaces, so a 70-character `errmes` stays 70
// characters. With an empty field the text keeps its own length.
std::string pad_to(std::string_view text, const std::string& like) {
  return tf_fit(text, like.empty() ? text.size() : like.size());
}

template <class T>
std::span<T> first(std::span<T> s, std::int32_t n) {
  // The count is clamped at both ends: a negative `n` gives an empty span, and one beyond the end
  // gives the whole span.
  return s.first(std::min(s.size(), static_cast<std::size_t>(std::max(n, 0))));
}

// Step 14: the argument-set lists of the condensed variables from the
// variable tables.
void condensed_variable_tables() {
  const Mqmgcom1& mq = mqmgcom1();
  Dxinc1& d1 = dxinc1();
  // `p` is the place in the model's list of argument sets and `filled` the place in the condensed
  // list. With argument counts 2, 1, 3 and only the first and third variables condensed, the third
  // reads from index 3 and writes from index 2.
  std::int32_t p = 0, c = 0, filled = 0;
  for (std::int32_t v = 0; v < mq.numvc; ++v) {
    const std::int32_t nind = mq.vcnind[static_cast<std::size_t>(v)];
    if (mq.vcstat[static_cast<std::size_t>(v)] == 'c') {
      ++c;
      d1.cvcnin[static_cast<std::size_t>(c - 1)] = nind;
      for (std::int32_t k = 1; k <= nind; ++k) {
        ++filled;
        // Tested before the write, so an overlong list stops before it passes the end of `cvcstn`.
        if (filled > d1.dcvcsn) stop("E-DCVCSN error", prog_err_id);
        d1.cvcstn[static_cast<std::size_t>(filled - 1)] = mq.vcstn[static_cast<std::size_t>(p + k - 1)];
      }
    }
    // Advances for variables that are not condensed too; otherwise the next condensed one would
    // read another variable's sets.
    p += nind;
  }
}

// Step 17: the stored left-hand side from the EWK work file, in column
// order.
void read_stored_lhs(std::int32_t strhnz, std::int32_t totcol, std::string& errmes) {
  Mgmnz& z = mgmnz();
  const std::int32_t u = work_units().ewkun;
  hvrew(u, errmes);
  // Comes before the loop because `strhnz` is the highest index written there.
  if (strhnz > z.mmnz) stop("E-STRHNZ exceeds MMNZ", prog_err_id);
  std::string rec;
  for (std::int32_t k = 1; k <= strhnz; ++k) {
    const int ios = fio::read_record(u, rec);
    if (ios < 0) stop("E--END OF FILE DURING READ", end_in_read_err_id, std::nullopt, u);
    // A record shorter than 12 bytes counts as a read error even when the read itself succeeded;
    // it is then reported with status 1.
    if (ios > 0 || rec.size() < 12) stop("E--READ ERROR", read_err_id, ios > 0 ? ios : 1, u);
    // Each record holds a 4-byte value, then its row, then its column. The bytes are copied
    // because the record buffer is plain characters.
    std::memcpy(&z.eqcoef(k), rec.data(), 4);
    std::memcpy(&z.eqrow(k), rec.data() + 4, 4);
    std::memcpy(&z.eqcol(k), rec.data() + 8, 4);
  }
  Dxinc5& d5 = dxinc5();
  sx10a(totcol, strhnz, z.eqcoef.data(), z.eqrow.data(), d5.colptr.v.data(), z.eqcol.data(), 0);
  // The extra pointer closes the last column: column j runs from colptr(j) to colptr(j + 1) - 1,
  // which for j = totcol needs this entry.
  d5.colptr(totcol + 1) = strhnz + 1;
}

// The entries of a left-hand side of order `n` put into column order,
// with their column numbers written back.
void column_order(std::int32_t n, std::int32_t nz) {
  Mgmnz& z = mgmnz();
  Dxinc5& d5 = dxinc5();
  sx10a(n, nz, z.eqcoef.data(), z.eqrow.data(), d5.colptr.v.data(), z.eqcol.data(), 0);
  d5.colptr(n + 1) = nz + 1;
  // With n = 2 and pointers 1, 3, 4, entries 1 and 2 get column 1 and entry 3 gets column 2. The
  // empty-column check and the scaling read the column number entry by entry, so it has to agree
  // with the new order.
  for (std::int32_t j = 1; j <= n; ++j)
    for (std::int32_t k = d5.colptr(j); k < d5.colptr(j + 1); ++k) z.eqcol(k) = j;
}

// The names of rows and columns in the messages: the condensed variables
// with their argument sets (step 14), and the set, element and equation
// tables where the model has them.
LhsNames lhs_names() {
  const Dxinc1& d1 = dxinc1();
  const Mqmgcom1& mq = mqmgcom1();
  const Dxinc3& d3 = dxinc3();
  const auto nv = static_cast<std::size_t>(d1.numcvc);
  LhsNames n;
  // This is a view of the table, not a copy, so the result may be used only while the tables keep
  // their storage. The length is cut to what the table really holds.
  n.vnam = std::span<const std::string>(d1.cvcnam.data(), std::min(nv, d1.cvcnam.size()));
  // The availability flags compare table lengths with the declared counts, so a table that is too
  // short is reported as absent. Negative counts are raised to 0 first, since as unsigned sizes
  // they would be huge.
  n.vcarav = d1.cvcnam.size() >= nv && d1.cvcnin.size() >= nv &&
             d1.cvcstn.size() >= static_cast<std::size_t>(std::max(d1.dcvcsn, 0));
  n.mmnvr2 = d1.numcvc;
  n.vcnind = d1.cvcnin;
  n.dvcstn = d1.dcvcsn;
  n.vcstn = d1.cvcstn;
  const auto ns = static_cast<std::size_t>(std::max(mq.numst, 0));
  n.stav = mq.numst > 0 && mq.ssz.size() >= ns && mq.stadd.size() >= ns && mq.stelst.size() >= ns;
  n.mmnst = mq.mmnst;
  n.numst = mq.numst;
  n.ssz = mq.ssz;
  n.stelst = std::string_view(mq.stelst.data(), mq.stelst.size());
  n.elad = mq.stadd;
  n.stelav = !d3.stel.empty();
  n.mmel = d3.mmel;
  n.stel = d3.stel;
  const auto ne = static_cast<std::size_t>(std::max(mq.numeq, 0));
  n.eqav = mq.numeq > 0 && mq.eqnam.size() >= ne && mq.eqnind.size() >= ne && mq.eqstat.size() >= ne &&
           !mq.eqstn.empty();
  n.mmneq = mq.mmneq;
  n.numeq = mq.numeq;
  n.eqnam = mq.eqnam;
  n.eqnind = mq.eqnind;
  n.eqstat = mq.eqstat;
  n.useqst = true;
  n.deqstn = mq.deqstn;
  n.eqstn = mq.eqstn;
  return n;
}

// Step 20: the given matrix must have an entry in every row and column.
void check_given_matrix(std::int32_t totrow, std::int32_t lhsnz, const LhsNames& names, std::string& errmes) {
  Mgmnz& z = mgmnz();
  const Dxinc1& d1 = dxinc1();
  Dxinc5& d5 = dxinc5();
  const auto nv = static_cast<std::size_t>(d1.numcvc);
  std::vector<std::int32_t> rowptr(static_cast<std::size_t>(totrow) + 2);
  EmptyFlags f;
  // `eqrcz2` reports through the four flags in `f`; the entry capacity handed to it is the shorter
  // of eqcoef and eqcol, because an entry needs a place in both.
  eqrcz2(totrow, totrow, "lhs", std::min(z.mmnz1, z.mmnz2), z.mmnz, lhsnz,
         std::span<const float>(z.eqcoef.data(), static_cast<std::size_t>(z.mmnz1)),
         std::span<const std::int32_t>(z.eqrow.data(), static_cast<std::size_t>(z.mmnz)),
         std::span<const std::int32_t>(z.eqcol.data(), static_cast<std::size_t>(z.mmnz2)), d1.numcvc, d1.numcvc,
         std::span<const std::int32_t>(d1.cvcncp.data(), nv),
         std::span<const std::int32_t>(dxinc1().endcmp.data(), nv), d5.mmlist, d5.endlst.all(), names,
         static_cast<std::int32_t>(rowptr.size()), rowptr, static_cast<std::int32_t>(d5.colptr.v.size()),
         d5.colptr.all(), f, errmes);
  if (!(f.rowne || f.rowaez || f.colne || f.colaez)) return;
  hv_to_out('t', 0, "\\\\n  The LHS Matrix must be singular because\\\\n   at least one row or column contains no entries.");
  manreftt("hvd1.2.13.2", "[See section 2.13.2 of HVD-1.]", errmes);
  manreftt("hvd3.15.1", "[See section 15.1 of HVD-3.]", errmes);
  manreftt("hvd3.15.2", "[See section 15.2 of HVD-3.]", errmes);
  hv_to_out('t', 0, "  See above for detailed information about the row(s)");
  hv_to_out('t', 0, "  and/or column(s) which show these problems.");
  // Set before the stop, which does not return, so the mark that the matrix is singular is already
  // in place when the program ends.
  mgsin1().lhsing = true;
  stop("E-One row or column of LHS Matrix has no entries", user_err_id);
}

// Step 21: the left-hand side cut out of the full matrix.
std::int32_t form_matrix(const LhsNames& names, std::string& errmes) {
  Mgmnz& z = mgmnz();
  const Dxinc1& d1 = dxinc1();
  Dxinc5& d5 = dxinc5();
  const auto nv = static_cast<std::size_t>(d1.numcvc);
  const std::int32_t mmcomp = std::max(sim_sizes().mmcomp, 1);
  std::vector<std::int32_t> positions;
  // A failed allocation of the position list becomes an ordinary stop with the caller's message
  // and status 5014 instead of an exception leaving the driver.
  try {
    positions.resize(static_cast<std::size_t>(mmcomp));
  } catch (const std::bad_alloc&) {
    stop(errmes, alloc_err_id, 5014);
  }
  const std::int32_t totrow = condensed_totals().totrow;
  std::vector<std::int32_t> rowptr(static_cast<std::size_t>(std::max(totrow, 0)) + 2);
  std::int32_t lhsnz = 0;
  // A value and its column number share an index, so the shorter of the two arrays limits both;
  // rows have their own limit, `mmnz`.
  const std::int32_t llicn = std::min(z.mmnz1, z.mmnz2);
  wkflhm("mg", d1.numcvc, d1.numcvc, std::span<const std::int32_t>(d1.cvcncp.data(), nv), names, totrow,
         std::span<const std::int32_t>(dxinc1().endcmp.data(), nv), d5.mmlist, d5.tndlst,
         d5.endlst.all(), llicn, std::span<float>(z.eqcoef.data(), static_cast<std::size_t>(llicn)),
         std::span<std::int32_t>(z.eqcol.data(), static_cast<std::size_t>(llicn)), z.mmnz,
         std::span<std::int32_t>(z.eqrow.data(), static_cast<std::size_t>(z.mmnz)),
         static_cast<std::int32_t>(d5.colptr.v.size()), d5.colptr.all(), false, 0, false, lhsnz, mmcomp, positions,
         static_cast<std::int32_t>(rowptr.size()), rowptr, errmes);
  return lhsnz;
}

}  // namespace

MgsimHv& mgsim_hv() { return g_mgsim_hv; }
void reset_mgsim_hv() { g_mgsim_hv = MgsimHv(); }

// Prints the heading of a pass. The nonzero count is given from pass 2 on. The subinterval is
// named when there is more than one; otherwise a lone pass gets the short text and pass 2 of 4 is
// announced with both numbers.
void output_sim_info(std::int32_t kstepa, std::int32_t npassa, std::int32_t ksint, std::int32_t nsint,
                     std::int32_t eqnz) {
  if (kstepa > 1) {
    hv_to_out('t', 0, " (There are now ", str_from_int(eqnz), " nonzeros in those parts of");
    hv_to_out('t', 0, "     the equations calculated for this step.)\\\\n");
  }
  if (nsint != 1) {
    hv_to_out('t', 0, "\\\\n (Beginning simulation for pass number ", str_from_int(kstepa), " of a ",
              str_from_int(npassa), "-pass simulation,\\\\n   subinterval ", str_from_int(ksint), ".)");
  } else if (kstepa == 1 && npassa == 1) {
    hv_to_out('t', 0, "\\\\n (Beginning a simulation.)");
  } else {
    hv_to_out('t', 0, "\\\\n (Beginning simulation for pass number ", str_from_int(kstepa), " of a ",
              str_from_int(npassa), "-pass simulation.)");
  }
}

// Runs the pass numbered `kstepa`. `newtcn` and `prevas` carry values from one call to the next,
// so the caller must hand the same variables to successive passes. `scaleq` can come back changed
// when the LU is read from a file. When the factorisation reports failure the call returns early,
// without solves and with `prevas` untouched.
void mgsim_opt(std::string_view caller, bool lhrhdn, bool& use48, bool& scaleq, bool rustp1, std::string_view /*ssl*/,
               std::span<const std::string> /*sbtdes*/, bool ludecomposetranspose, std::string_view newtan,
               std::int32_t kstepa, std::int32_t npassa, std::int32_t& newtcn, std::int32_t ksinta, bool autacc,
               double sidone, double silen, bool rhonew, std::int32_t strhnz, std::int32_t /*lhsnz1*/, float& prevas,
               std::string_view /*keepaddingrupivcmffile*/, std::string_view /*modifypivotinfocmffile*/,
               bool /*likeserv1*/, bool /*likeserv2*/, std::string& errmes) {
  CallName cn(kRoutine);
  MgsimHv& run = g_mgsim_hv;
  const std::int32_t kmstsl = run.pos.kmstsl, ksint = run.pos.ksint, nsint = run.pos.nsint;
  // True for the first pass of the first calculation, the one pass in which a stored LU or stored
  // matrix can be used; `firstk1` narrows it to ksinta = 1.
  const bool firstsol = kstepa == 1 && kmstsl == 1;
  const bool firstk1 = firstsol && ksinta == 1;
  if (!run.rupiv) hvlu::m_su25flo().attempt_reuse = false;
  use48 = true;

  Mgun1& un = mgun1();
  WorkUnits& wu = work_units();
  Mglg1& lg = mglg1();
  Dxinc1& d1 = dxinc1();
  Dxinc5& d5 = dxinc5();
  CondensedTotals& tot = condensed_totals();

  // A copy, so the pass number and step lengths filled in here do not alter the shared position.
  StepPosition pos = run.pos;
  pos.kstepa = kstepa;
  pos.autacc = autacc;
  pos.sidone = sidone;
  pos.silen = silen;

  Su24Cntl cntl{};
  Su24Icntl icntl{};
  Su24Info info{};
  float rinfo = 0.0f;
  std::int32_t lhsnz = 0;
  const std::string_view header = run_settings().cpdoac ? "SHCI" : "SHOC";

  // The loop goes round again only when reading the LU file enlarged the workspace. The arrays
  // must then be filled anew, so everything from here on is repeated. Every other way through the
  // body ends in a return or a stop.
  for (;;) {  // one attempt at the pass
    run.nwalnz = false;
    if (firstsol && ksint == 1 && lg.luop) lu_file_scaling(wu.envun, scaleq, errmes);
    const std::int32_t lhscst = 1, lhsrst = 1, uwfref = 0;
    // From the second subinterval on the LU file is no longer wanted. Clearing `luop` along with
    // the close keeps later passes from closing it a second time.
    if (autacc && ksint > 1 && lg.luop) {
      clseq(wu.envun, "keep", errmes);
      lg.luop = false;
    }
    su24i(cntl, icntl);
    // Counts Newton corrections in a row: two "n" passes give 1 and 2, and a pass of another kind
    // sets the count back to 0.
    newtcn = newtan_is(newtan, 'n') ? newtcn + 1 : 0;
    if (autacc && firstk1) pass_lu_state().piv2lh2valid = false;

    const std::int32_t totrow = tot.totrow;
    if (kstepa == 1 && kmstsl > 1) {
      // The first step of a later calculation was solved with calculation 1.
      for (std::int32_t j = 1; j <= d5.nsubto + 1; ++j) {
        const std::span<float> from = d5.mstsol.column(j, kmstsl);
        std::copy_n(from.begin(), totrow, d5.cumcol.column(j).begin());
      }
    } else {
      if (firstsol && ksint == 1) incpar(totrow, d5.mbncol, "MBNCOL", errmes);
      condensed_variable_tables();

      Mgmnz& z = mgmnz();
      // The equations are read from the file in the first pass of the first subinterval. When
      // `rhonew` is set the stored left-hand side can serve instead, unless `usoebc` asks for the
      // file.
      if (ksint == 1 && kstepa == 1 && (run.usoebc || (kmstsl == 1 && rustp1 && !rhonew))) {
        hvrew(un.eqsun, errmes);
        // The component counts of the model's condensed variables, which
        // the file's must repeat.
        const std::vector<std::int32_t> model_ncp(
            d1.cvcncp.begin(),
            d1.cvcncp.begin() + std::min<std::ptrdiff_t>(std::max(d1.numcvc, 0),
                                                         static_cast<std::ptrdiff_t>(d1.cvcncp.size())));
        std::string model(8, ' '), modid(60, ' ');
        std::int32_t vers = 0, ncvc1 = 0, trow1 = 0, nz1 = 0, tcol1 = 0;
        rdeq4(un.eqsun, d1.numcvc, "NUMCVC", d5.mmnrow, "MMNROW", z.mmnz1, "MMNZ1", z.mmnz, "MMNZ", d5.mmncol,
              "MMNCOL", 1, 1, model, vers, modid, ncvc1, d1.cvcnam, d1.cvcncp, trow1, nz1,
              std::span<float>(z.eqcoef.data(), static_cast<std::size_t>(z.mmnz1)),
              std::span<std::int32_t>(z.eqrow.data(), static_cast<std::size_t>(z.mmnz)), tcol1, d5.colptr.all(),
              errmes);
        // Sizes that are not the model's come from an Equations file that
        // does not belong to it: a fault of that file.
        const auto other_file = [&](std::string_view text) {
          hvtun(un.eqsun);
          stop(text, user_err_id);
        };
        if (kmstsl == 1) {
          // The first calculation takes its sizes from the file, so the sizes used after this
          // point depend on the read.
          tot.totrow = trow1;
          z.eqnz = nz1;
          tot.totcol = tcol1;
        } else {
          if (tot.totrow != trow1) other_file("TOTROW is not equal TROW1");
          if (tot.totcol != tcol1) other_file("TOTCOL is not equal TCOL1");
        }
        if (d1.numcvc != ncvc1) other_file("NUMCVC is not equal NCVC1");
        if (!std::equal(model_ncp.begin(), model_ncp.end(), d1.cvcncp.begin()))
          other_file("E-Component counts of the Equations file are not the model's");
      }
      // Taken again here rather than reusing `totrow` from above, since the read may just have set
      // the total.
      const std::int32_t n = tot.totrow;

      output_sim_info(kstepa, npassa, ksint, nsint, z.eqnz);

      if (rhonew && firstsol && rustp1) read_stored_lhs(strhnz, tot.totcol, errmes);

      // These spans look straight into the workspace. `mgsim1` has to use them now, before
      // `form_matrix` has the left-hand side written into the same arrays.
      const FullMatrix full{n, tot.totcol,
                            std::span<const float>(z.eqcoef.data(), static_cast<std::size_t>(z.mmnz1)),
                            std::span<const std::int32_t>(z.eqrow.data(), static_cast<std::size_t>(z.mmnz)),
                            d5.colptr.all()};
      mgsim1(lhrhdn, rustp1, pos, wu.swkun, newtan_letter(newtan), full, errmes);

      // Which left-hand side, which LU.
      const bool uselu = ksint == 1 && firstsol && lg.luop;
      const bool frompwk = !uselu && rustp1 && firstsol;
      const LhsNames names = lhs_names();
      const SingularityTables tables{names, d1.numcvc,
                                     std::span<const std::int32_t>(d1.cvcncp.data(), d1.cvcncp.size()),
                                     std::span<const std::int32_t>(dxinc1().endcmp.data(),
                                                                   dxinc1().endcmp.size()),
                                     d5.mmlist, d5.endlst.all()};
      PassLu p;
      p.caller = caller;
      p.totrow = n;
      p.scaleq = scaleq;
      p.ludecomposetranspose = ludecomposetranspose;
      p.autacc = autacc;
      p.autac0 = run.autac0;
      p.firstsol = firstsol;
      p.rcpu = run.rcpu;
      p.kstepa = kstepa;
      p.npassa = npassa;
      p.ksint = ksint;
      p.sidone = static_cast<float>(sidone);
      p.silen = static_cast<float>(silen);
      p.usu12 = run.usu12;
      p.cntl = &cntl;
      p.icntl = &icntl;
      p.info = &info;
      p.rinfo = &rinfo;
      p.ikeep1 = first(d5.ikeep1.all(), d5.dkeep1);
      p.rscal = first(d5.rscal.all(), d5.dscal);
      p.cscal = first(d5.cscal.all(), d5.dscal);
      p.simrw = d5.simrw.v.data();
      p.iww = d5.iww.v.data();
      p.pwkun = wu.pwkun;
      p.nopwk = mgdebg().on(53);
      p.saveun = un.saveun;
      p.savelu = lg.savelu;
      p.tables = &tables;
      std::string text_err(70, ' ');
      // The two text functions build a name only when a message needs one. They refer to `names`,
      // `tables` and `text_err` of this attempt, so `p` must not be used after the attempt ends.
      p.column_text = [&](std::int32_t col) {
        std::string chr(128, ' ');
        std::int32_t lchar = 0;
        eqdvlh(col, d1.numcvc, d1.numcvc, names.vnam, tables.ncomp, tables.endcmp, tables.mmlist, tables.endlst,
               names.vcarav, names.vcnind, names.dvcstn, names.vcstn, names.stav, names.mmnst, names.numst,
               names.ssz, names.stelst, names.elad, names.stelav, names.mmel, names.stel, chr, lchar, text_err);
        return chr;
      };
      p.row_text = [&](std::int32_t row) {
        std::string chr(128, ' ');
        std::int32_t lchar = 0;
        hveqn0(row, names.stav, names.mmnst, names.numst, names.ssz, names.stelst, names.elad, names.stelav,
               names.mmel, names.stel, names.eqav, names.mmneq, names.numeq, names.eqnam, names.eqnind,
               names.eqstat, names.useqst, names.deqstn, names.eqstn, chr, lchar, text_err);
        return chr;
      };
      p.mem_nsint_autacc = autacc;
      p.nsint = nsint;

      // With an LU from the LU file the matrix is still formed if `itref` or `wrnens` is set; with
      // one from the PWK file it is never formed. If neither file serves, it is formed and
      // factorised.
      bool factorise = true, formed = true;
      if (uselu && !run.itref && !run.wrnens) {
        formed = false;
      } else if (frompwk) {
        formed = false;
        factorise = false;
      }
      if (formed) {
        const bool given = lhrhdn;
        if (given) {
          lhsnz = z.eqnz;
          if (uselu || (!rustp1 && ksint == 1 && firstsol))
            hv_to_out('t', 0, "\\\\n  (Total number of endogenous variables is ", str_from_int(n), ".)");
          hv_to_out('t', 0, "  (Total number of nonzero entries \\\\n   in the left hand side matrix is ",
                    str_from_int(lhsnz), ".)");
          if (autacc) column_order(n, lhsnz);
          // Runs before the transpose below, so the rows and columns named in its messages are
          // those of the matrix as given.
          check_given_matrix(n, lhsnz, names, errmes);
        } else {
          lhsnz = form_matrix(names, errmes);
        }
        if (ludecomposetranspose) {
          // Exchanging the indices turns entry (2, 5) into (5, 2). The entries are then no longer
          // in column order, so they are sorted again before scaling and factorisation.
          for (std::int32_t k = 1; k <= lhsnz; ++k) std::swap(z.eqrow(k), z.eqcol(k));
          column_order(n, lhsnz);
          hv_to_out('t', 0, " [Have formed transpose of LHS matrix.]");
        }
        if (scaleq) {
          mgsim2(mmdebg, mgdebg().debg, d5.mmnrow, n, lhsnz, d5.dsimrw, z.mmnz, z.mmnz1, z.mmnz2, kstepa, kmstsl,
                 ksinta, d5.dscal, d5.rscal.all(), d5.cscal.all(),
                 std::span<float>(z.eqcoef.data(), static_cast<std::size_t>(z.mmnz1)),
                 std::span<const std::int32_t>(z.eqrow.data(), static_cast<std::size_t>(z.mmnz)),
                 std::span<const std::int32_t>(z.eqcol.data(), static_cast<std::size_t>(z.mmnz2)), d5.simrw.all(),
                 errmes);
        }
        // All three arrays must hold twice the entry count: with length 1100, 550 entries pass and
        // 551 stop. The doubling is done in 64 bits so that a large count cannot overflow and slip
        // past the test.
        if (2 * static_cast<std::int64_t>(lhsnz) > std::min({z.mmnz, z.mmnz1, z.mmnz2}))
          stop("E-MMNZ,1,2/LHSNZ problem", prog_err_id);
      }
      // Without a formed matrix the LU file alone tells the entry count.
      p.lhsnz = formed || !uselu ? lhsnz : -1;

      if (uselu) {
        bool luop = lg.luop;
        const bool done = lu_from_file(p, wu.envun, kmstsl, run.usoebc, luop, errmes);
        lg.luop = luop;
        // Reading the file can change the scaling choice; the solves below must follow the one
        // that belongs to this LU.
        scaleq = p.scaleq;
        if (!done) continue;  // the workspace was enlarged: the pass again
        // When no matrix was formed, the count is recovered from the LU's integer data, where this
        // element holds one more than the count. For n = 3 it is index 19, and a value of 41 there
        // means 40 entries.
        if (p.lhsnz < 0) p.lhsnz = p.ikeep1[static_cast<std::size_t>(6 * static_cast<std::int64_t>(n) + 1)] - 1;
      } else if (frompwk) {
        lu_from_pwk(p, errmes);
      } else if (factorise) {
        const bool ok = factorize_matrix(p, errmes);
        lg.savelu = p.savelu;
        if (!ok) return;
      }
      // From here on the count is the one that belongs to the LU in use, whichever source supplied
      // it.
      lhsnz = p.lhsnz;

      // The solves.
      WkrsidMatrix mat;
      mat.lhsst = lhsrst;
      mat.lhsnz = lhsnz;
      mat.dimcor = z.mmnz1;
      mat.coefor = z.eqcoef.data();
      mat.dimcolor = z.mmnz2;
      mat.color = z.eqcol.data();
      mat.dimror = z.mmnz;
      mat.rowor = z.eqrow.data();
      mat.use48 = use48;
      mat.dkeep = d5.dkeep1;
      mat.keep = d5.ikeep1.v.data();
      mat.ludecomposetranspose = ludecomposetranspose;
      Su24Error error{};
      PassSolve ps;
      ps.mmnrow = d5.mmnrow;
      ps.totrow = n;
      ps.mat = &mat;
      ps.rhs = d5.rhs.v.data();
      ps.work = {d5.itrefr.v.data(), d5.simrw.v.data(), d5.itrefy.v.data(), d5.itrfdr.v.data(),
                 d5.itrfar.v.data(), d5.iww.v.data()};
      ps.itref = run.itref;
      ps.wrnens = run.wrnens;
      ps.rcpu = run.rcpu;
      ps.use48 = use48;
      ps.scaleq = scaleq;
      ps.mmnz48 = z.mmnz48;
      ps.cntl = &cntl;
      ps.icntl = &icntl;
      ps.error = &error;
      ps.info = &info;
      ps.rscal = d5.rscal.v.data();
      ps.cscal = d5.cscal.v.data();
      ps.kstepa = kstepa;
      ps.kmstsl = kmstsl;
      ps.nmstsl = d5.nmstsl;
      ps.mbncol = d5.dim1_mstsol;
      ps.mmsbt = d5.mmsbt;
      ps.nsubto = d5.nsubto;
      (void)lhscst;
      (void)uwfref;
      mgs3c(ps, d5.cumcol.v.data(), d5.mstsol.v.data(), errmes);
    }

    // The size of the solution.
    float sumabs = 0.0f, solnorm = 0.0f;
    // Uses the first column of `cumcol`, filled by the copy or by the solves. Values 3 and -4 give
    // a sum of 7 and a norm of 5; squares are added in double precision to limit rounding. With no
    // rows both stay 0.
    if (tot.totrow >= 1) {
      const std::span<const float> c = d5.cumcol.column(1);
      double sq = 0.0;
      for (std::int32_t i = 0; i < tot.totrow; ++i) {
        const float x = c[static_cast<std::size_t>(i)];
        sumabs += std::fabs(x);
        sq += static_cast<double>(x) * static_cast<double>(x);
      }
      solnorm = static_cast<float>(std::sqrt(sq));
    }
    if (kstepa > 1) {
      if (newtan_is(newtan, 'n')) {
        hv_to_out('t', 0, "\\\\n [After Newton correction number ", str_from_int(newtcn), " after ",
                  str_from_int(pos.kstep), " Euler steps.]");
        hv_to_out('t', 0, " Sum of absolute values of endogenous variables for Newton correction is ",
                  str_from_re(sumabs), ".\\\\n The norm of this Newton correction vector is ", str_from_re(solnorm),
                  ".\\\\n");
      } else {
        const float prev = prevas;
        const double cpslen = step_shock_settings().cpslen;
        // Step lengths count as equal within one part in ten thousand: for a current length of 0.2
        // the previous one must lie between 0.19998 and 0.20002. A state change in the previous
        // step also rules the comparison out.
        const bool same_length = run.cpslenpreviousstep <= static_cast<double>(1.0001f) * cpslen &&
                                 static_cast<double>(0.9999f) * cpslen <= run.cpslenpreviousstep &&
                                 !run.cpstatechprevstep;
        // With a previous sum of 10 the warning comes below 5 or above 20. When `cpdoap` is set it
        // is given only if the step lengths match.
        if ((sumabs < 0.5f * prev || sumabs > 2.0f * prev) && (!run_settings().cpdoap || same_length)) {
          hv_to_out('t', 0,
                    "\\\\n %%WARNING. Variation in endogenous values between this\\\\n   and the previous pass may "
                    "indicate nonconvergence of the solutions.");
          hv_to_out('t', 0, " Sum of absolute values of the endogenous variables on pass ", str_from_int(kstepa),
                    " is ", str_from_re(sumabs), "\\\\n  while this sum was ", str_from_re(prev),
                    " on the previous pass.");
          manreftt("hvd3.12.6.2", "[See section 12.6.2 of HVD-3 for more information.]", errmes);
          errmes = pad_to("W-Variation in solutions between passes", errmes);
          hvwrn("in", 1, "convergence");
        }
      }
    }
    // Stored after the comparison and for every kind of pass, so a pass that follows a Newton
    // correction is compared with the correction's sum.
    prevas = sumabs;

    if (kstepa == 1) {
      hvrew(wu.swkun, errmes);
      if (newtan_is(newtan, 'u') || newtan_is(newtan, 'c')) {
        const auto nv = static_cast<std::size_t>(d1.numcvc);
        // After the first pass the shocks are read back from the rewound work file, under the
        // header chosen at the start. `mgpshk` gets them first, and for "c" the same shock array
        // then goes to `mgnwsh`. For "n" nothing is read.
        read_shock_chain(wu.swkun, header, d5.shock.all(), d5.mmshk, d5.tshock, errmes);
        mgpshk(pos, d1.numcvc, std::span<const std::int32_t>(d1.shcomp.data(), nv),
               std::span<const char>(d1.cvctp.data(), nv), std::span<const std::string>(d1.cvcnam.data(), nv),
               d5.tshock, d5.shock.all(), errmes);
        if (newtan_is(newtan, 'c'))
          mgnwsh("add", d1.numcvc, std::span<const std::string>(d1.cvcnam.data(), nv),
                 std::span<const std::int32_t>(d1.shcomp.data(), nv), d5.tshock, d5.shock.all(), errmes);
      }
    }
    return;
  }
}

}  // namespace hv
