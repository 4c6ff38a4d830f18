// Scaling of the left-hand-side matrix before its decomposition.
#include "sim/equation_scaling.h"

#include <cmath>
#include <cstdlib>

#include "core/arith.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/text_listing.h"
#include "sim/lsq_scaling.h"

namespace hv {
namespace {

// Scales the matrix in place so that its decomposition works on the scaled entries. The chosen
// scaling routine fills rscal and cscal with natural logarithms, mgsim2 turns them into factors,
// and each stored entry is then multiplied by the factors of its row and column. The optional
// reports come last, so they show the factors rather than their logarithms. Positions are 1-based
// throughout, and the index helper converts them for the spans.
auto at(std::int32_t i) { return static_cast<std::size_t>(i - 1); }

// The range of f(1..n): first positions of the minimum and the maximum.
void report_range(std::string_view what, std::string_view abbrev, std::span<const float> f, std::int32_t n) {
  // Entry 1 is read whatever n is, so f must hold at least one value; strict comparisons keep the
  // first position on ties.
  std::int32_t imin = 1, imax = 1;
  for (std::int32_t i = 2; i <= n; ++i) {
    if (f[at(i)] < f[at(imin)]) imin = i;
    if (f[at(i)] > f[at(imax)]) imax = i;
  }
  hv_to_out('t', 0, " [Equation ", std::string(what), " scalings vary from ", str_from_re(f[at(imin)]), " (",
            std::string(abbrev), " ", std::to_string(imin), ") to ", str_from_re(f[at(imax)]), " (",
            std::string(abbrev), " ", std::to_string(imax), ").]");
}

}  // namespace

void mgsim2(std::int32_t ndebg, std::span<const std::int32_t> debg, std::int32_t /*mmnrow*/, std::int32_t totrow,
            std::int32_t lhsnz, std::int32_t /*dsimrw*/, std::int32_t /*mmnz*/, std::int32_t /*mmnz1*/,
            std::int32_t /*mmnz2*/, std::int32_t kstepa, std::int32_t kmstsl, std::int32_t ksinta,
            std::int32_t dscal, std::span<float> rscal, std::span<float> cscal, std::span<float> eqcoef,
            std::span<const std::int32_t> eqrow, std::span<const std::int32_t> eqcol, std::span<float> simrw,
            std::string& errmes) {
  static constexpr char kName[] = "MGSIM2";
  // A switch number above ndebg counts as off, and the test order keeps debg from being read
  // there.
  const auto on = [&](std::int32_t k) { return k <= ndebg && debg[at(k)] != 0; };
  hvaprw("before scaling equations in MGSIM2", " ", errmes);
  if (on(74)) {
    sx09ax(totrow, lhsnz, eqcoef.data(), eqrow.data(), eqcol.data(), rscal.data(), cscal.data(), simrw.data(),
           errmes);
  } else {
    std::int32_t ifail = 0;
    sx19a(totrow, totrow, lhsnz, eqcoef.data(), eqrow.data(), eqcol.data(), rscal.data(), cscal.data(),
          simrw.data(), 0, ifail);
    // Only a negative ifail stops the run.
    if (ifail < 0) {
      hv_to_out('t', 0, " \\\\n Error scaling the LHS.");
      tf_set_message(errmes, "E-Error scaling LHS");
      error_stop(kName, errmes, prog_err_id);
      std::abort();
    }
  }
  // A logarithm of 0 becomes the factor 1, which leaves its row or column unchanged.
  for (std::int32_t i = 1; i <= totrow; ++i) {
    rscal[at(i)] = std::exp(rscal[at(i)]);
    cscal[at(i)] = std::exp(cscal[at(i)]);
  }
  // With a row factor of 0.5 and a column factor of 4, an entry of 3 becomes 6.
  for (std::int32_t k = 1; k <= lhsnz; ++k) {
    eqcoef[at(k)] = rscal[at(eqrow[at(k)])] * eqcoef[at(k)] * cscal[at(eqcol[at(k)])];
  }
  if (on(73)) {
    report_range("row", "row", rscal, totrow);
    report_range("column", "col", cscal, totrow);
  }
  if (on(72) && kstepa == 1 && kmstsl == 1 && ksinta == 1) {
    hv_to_out('t', 0, "\\\\n RSCAL values:");
    hvtoar("t", 0, dscal, rscal, 1, totrow, 1, errmes);
    hv_to_out('t', 0, "\\\\n CSCAL values:");
    hvtoar("t", 0, dscal, cscal, 1, totrow, 1, errmes);
  }
  hvaprw("after scaling the equations", " ", errmes);
}

}  // namespace hv
