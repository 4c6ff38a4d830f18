// Rows and columns of an equation matrix with no entries or only zero ones.
#include <cstdlib>
#include <vector>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "help/manual_refs.h"
#include "model/comp_names.h"
#include "sim/lhs_matrix.h"
#include "sim/step_equations.h"

namespace hv {
namespace {

// Counts, for each row and column of a sparse equation matrix, the stored entries and the nonzero
// ones, then reports those where either count is zero. One pass over the 1-based triplets fills
// four tallies, a second pass turns the tallies into the four flags, and each raised flag prints
// its own message block. The blocks share one lister, which picks rows or columns by testing the
// same tallies, so a raised flag means a list with at least one item. Bad arguments stop the
// program, while empty rows or columns are just printed and handed back in the flags.
constexpr char kName[] = "EQRCZ2";
constexpr std::int32_t kLineWidth = 78;

// Turns a 1-based number into a vector index. Zero would wrap to a huge index, so row and column
// numbers read from the matrix are range-checked before they come here.
auto at(std::int32_t i) { return static_cast<std::size_t>(i - 1); }

// The abort keeps the noreturn promise should the error stop ever come back; the checks in eqrcz2
// rely on control not passing them.
[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, cls);
  std::abort();
}

void out(std::string_view line) { hv_to_out('t', 0, std::string(line)); }

void manual_refs(std::string_view fixed) {
  manreftt("hvd3.15.1", fixed, "");
  manreftt("hvd3.15.2", fixed, "");
}

// Holds spans and a reference into the caller's data, so it must not outlive the call that builds
// it.
struct Lister {
  bool lhs;
  bool named;  // rows (and "lhs" columns) by name
  std::int32_t nvar;
  std::int32_t mmnvar;
  std::span<const std::int32_t> ncomp, endcmp, endlst;
  std::int32_t mmlist;
  const LhsNames& t;

  // The numbers 1..n where `pick` holds, by name or as compact ranges.
  template <class Pick>
  void list(bool rows, std::int32_t n, Pick pick, std::string& errmes) const {
    // Columns go by name only for an "lhs" matrix; for "eqs" they are listed by number even when
    // names are present.
    const bool by_name = named && (rows || lhs);
    std::string line(80, ' ');
    bool islast = false;
    // This state carries the line and the open range from one call to the next, so it is declared
    // outside the loop and passed on unchanged.
    std::int32_t last = 0, rngst = 0, curend = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
      if (!pick(i)) continue;
      if (!by_name) {
        hvlstc(0, kLineWidth, line, true, i, islast, last, rngst, curend, errmes);
        continue;
      }
      std::string text(256, ' ');
      std::int32_t len = 0;
      if (rows) {
        hveqn0(i, t.stav, t.mmnst, t.numst, t.ssz, t.stelst, t.elad, t.stelav, t.mmel, t.stel, t.eqav, t.mmneq,
               t.numeq, t.eqnam, t.eqnind, t.eqstat, t.useqst, t.deqstn, t.eqstn, text, len, errmes);
      } else {
        eqdvlh(i, mmnvar, nvar, t.vnam, ncomp, endcmp, mmlist, endlst, t.vcarav, t.vcnind, t.dvcstn, t.vcstn,
               t.stav, t.mmnst, t.numst, t.ssz, t.stelst, t.elad, t.stelav, t.mmel, t.stel, text, len, errmes);
      }
      // A negative length would convert to a huge count and print the whole padded buffer, hence
      // the floor at 0.
      out("   " + text.substr(0, static_cast<std::size_t>(std::max(len, 0))));
    }
    // The number list needs this closing call after the last item, made with the same state; names
    // were already written one by one.
    if (!by_name) hvlstc(0, kLineWidth, line, false, 0, islast, last, rngst, curend, errmes);
  }
  bool rows_by_number() const { return !named; }
};

void equation_map_lines(bool lhs) {
  out("\\\\n  Look at a map of the equations (use the program ZERMOT");
  out("   to produce such a map) to see which equations in");
  out("   your MERQO Input file these numbers correspond to.");
  if (lhs) {
    out("   (Equation numbers in that map are the same as");
    out("    equation or row numbers in the LHS Matrix.)");
  }
}

void variable_lines() {
  out("  In a simulation, the corresponding components of the\\\\n   relevant variables must be made EXOGENOUS.");
  out("\\\\n  Look at a map of the variables (use the program ZERMOT\\\\n   to produce such a map) to see which "
      "components of\\\\n   which variables these numbers correspond to.");
}

}  // namespace

void eqrcz2(std::int32_t totrow, std::int32_t totcol, std::string_view type, std::int32_t /*llicn*/,
            std::int32_t /*llirn*/, std::int32_t eqnz, std::span<const float> eqcoef,
            std::span<const std::int32_t> eqrow, std::span<const std::int32_t> eqcol, std::int32_t mmnvar,
            std::int32_t nvar, std::span<const std::int32_t> ncomp, std::span<const std::int32_t> endcmp,
            std::int32_t mmlist, std::span<const std::int32_t> endlst, const LhsNames& names, std::int32_t dmrwpt,
            std::span<std::int32_t> /*rowptr*/, std::int32_t dmclpt, std::span<std::int32_t> /*colptr*/,
            EmptyFlags& flags, std::string& errmes) {
  // The flags are only ever OR-ed below, so a value left from an earlier call would stick without
  // this reset.
  flags = EmptyFlags{};
  if (type != "eqs" && type != "lhs") stop(errmes, "E-Unexpected type", prog_err_id);
  if (names.vcarav && names.mmnvr2 != mmnvar) stop(errmes, "E-MMNVR2 problem", prog_err_id);
  // The bound is strict: with 10 rows, 11 is refused and 12 is the least accepted.
  if (dmrwpt <= totrow + 1) stop(errmes, "DMRWPT too small", user_err_id);
  if (dmclpt <= totcol + 1) stop(errmes, "DMCLPT too small", user_err_id);
  const bool lhs = type == "lhs";

  // The floor at 0 keeps a negative count from becoming a huge size; with no rows the row flags
  // stay false.
  std::vector<std::int32_t> rowent(static_cast<std::size_t>(std::max(totrow, 0)), 0), rownz(rowent);
  std::vector<std::int32_t> colent(static_cast<std::size_t>(std::max(totcol, 0)), 0), colnz(colent);
  // Entries are counted singly, not summed by position: 1 and -1 at the same place make two
  // nonzero entries. With no entries at all, every row and column is flagged.
  for (std::int32_t k = 1; k <= eqnz; ++k) {
    const std::int32_t r = eqrow[at(k)], c = eqcol[at(k)];
    // A NaN compares unequal to 0 and so counts as nonzero.
    const bool nonzero = !(eqcoef[at(k)] == 0.0f);
    // Row and column are checked independently, so an entry whose column lies outside 1..totcol
    // still counts for its row.
    if (r >= 1 && r <= totrow) {
      ++rowent[at(r)];
      if (nonzero) ++rownz[at(r)];
    }
    if (c >= 1 && c <= totcol) {
      ++colent[at(c)];
      if (nonzero) ++colnz[at(c)];
    }
  }
  // With three rows and the entries 2.0 in row 1 and 0.0 in row 2, the tallies are 1,1,0 stored
  // and 1,0,0 nonzero: row 3 raises rowne, rows 2 and 3 raise rowaez. An empty row thus raises
  // both flags and appears in both lists.
  for (std::int32_t r = 1; r <= totrow; ++r) {
    flags.rowne = flags.rowne || rowent[at(r)] == 0;
    flags.rowaez = flags.rowaez || rownz[at(r)] == 0;
  }
  for (std::int32_t c = 1; c <= totcol; ++c) {
    flags.colne = flags.colne || colent[at(c)] == 0;
    flags.colaez = flags.colaez || colnz[at(c)] == 0;
  }

  const Lister lister{lhs, names.stav && names.stelav && names.eqav, nvar, mmnvar, ncomp, endcmp,
                      endlst, mmlist, names};
  // The sentence is left open here; each row block finishes it with its own kind of singularity.
  const std::string singular_line =
      lhs ? "   using this closure since the LHS Matrix is" : "   using this Equations file since any LHS Matrix will be";
  constexpr std::string_view kLower = "[see sections 15.1 and 15.2 of HVD-3]";

  if (flags.rowne) {
    out("\\\\n %% SERIOUS PROBLEM.");
    out(lhs ? "  The endogenous part of each of the following equations has \\\\n   no coefficients shown:"
            : "  Each of the following equations has no coefficients shown:");
    lister.list(true, totrow, [&](std::int32_t r) { return rowent[at(r)] == 0; }, errmes);
    out("  This makes it IMPOSSIBLE TO CARRY OUT A SIMULATION");
    out(singular_line);
    out("   structurally singular.");
    manual_refs(kLower);
    if (lister.rows_by_number()) equation_map_lines(lhs);
  }
  if (flags.rowaez) {
    out("\\\\n %% SERIOUS PROBLEM.");
    out(lhs ? "  In the endogenous part of each of the following equations, the"
            : "  In each of the following equations, the");
    out("   only coefficients shown are zero.");
    lister.list(true, totrow, [&](std::int32_t r) { return rownz[at(r)] == 0; }, errmes);
    out("  This makes it IMPOSSIBLE TO CARRY OUT A SIMULATION");
    out(singular_line);
    out("   numerically singular and may be structurally singular.");
    manual_refs(kLower);
    if (lister.rows_by_number()) equation_map_lines(lhs);
  }
  // An empty column is a serious problem only for "lhs"; for "eqs" it is information, with advice
  // on which components to make exogenous.
  if (flags.colne) {
    if (lhs) {
      out("\\\\n %% SERIOUS PROBLEM.");
      out("  Each of the following columns in the LHS Matrix has no \\\\n   coefficients shown.");
    } else {
      out("\\\\n FOR INFORMATION ONLY");
      out("  Each of the following columns has no coefficients shown.");
    }
    lister.list(false, totcol, [&](std::int32_t c) { return colent[at(c)] == 0; }, errmes);
    if (lhs) {
      out("  This means the LHS Matrix is structurally singular.");
      manual_refs("[See sections 15.1 and 15.2 of HVD-3]");
    } else {
      variable_lines();
    }
  }
  // Columns without entries have a zero nonzero count too, so those listed above are listed again
  // here.
  if (flags.colaez) {
    if (lhs) {
      out("\\\\n %% SERIOUS PROBLEM.");
      out("  In each of the following columns on the LHS,\\\\n   the only coefficients shown are zero.");
    } else {
      out("\\\\n FOR INFORMATION ONLY");
      out("  In each of the following columns,\\\\n   the only coefficients shown are zero.");
    }
    lister.list(false, totcol, [&](std::int32_t c) { return colnz[at(c)] == 0; }, errmes);
    if (lhs) {
      out("  This means the LHS Matrix is numerically singular, and may be structurally singular.");
      manual_refs(kLower);
    } else {
      variable_lines();
    }
  }
}

}  // namespace hv
