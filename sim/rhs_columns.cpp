// The right-hand-side columns of a step from its shocks.
#include "sim/rhs_columns.h"

#include <algorithm>
#include <vector>

#include "cmf/run_settings.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/engine_counts.h"
#include "sim/lhs_matrix.h"
#include "sim/mgcpsi.h"
#include "sim/newton_shock.h"
#include "sys/prompts.h"

namespace hv {

namespace {

void internal_stop(std::string_view routine, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, prog_err_id);
}

// Adds shock x column j of the full matrix to `target`.
void add_column(const FullMatrix& m, std::int32_t j, float shock, std::span<float> target) {
  const auto ju = static_cast<std::size_t>(j - 1);
  for (std::int32_t k = m.colptr[ju]; k < m.colptr[ju + 1]; ++k) {
    const auto ku = static_cast<std::size_t>(k - 1);
    target[static_cast<std::size_t>(m.eqrow[ku] - 1)] += shock * m.eqcoef[ku];
  }
}

}  // namespace

void mgstrh(std::span<const float> shock, std::int32_t tshock, const FullMatrix& m, std::int32_t ksubto,
            std::int32_t kmstsl, std::string& errmes) {
  Dxinc5& d5 = dxinc5();
  // Every shocked column takes the next shock: the counts must agree
  // before any value is used.
  std::int32_t nshocked = 0;
  for (std::int32_t j = 1; j <= m.totcol; ++j)
    if (d5.shenv(j, 1) == 's') ++nshocked;
  if (nshocked != tshock) return internal_stop("MGSTRH", errmes, "E-Shocked columns/TSHOCK problem");
  std::span<float> target = kmstsl == 1 ? d5.cumcol.column(ksubto) : d5.mstsol.column(ksubto, kmstsl);
  std::fill_n(target.begin(), m.totrow, 0.0f);
  std::int32_t i = 0;
  for (std::int32_t j = 1; j <= m.totcol; ++j) {
    if (d5.shenv(j, 1) != 's') continue;
    const float s = shock[static_cast<std::size_t>(i++)];
    if (d5.shenv(j, ksubto) == 's') add_column(m, j, s, target);
  }
}

void wkcirh(std::int32_t nvar, std::span<const std::int32_t> vectle, std::int32_t nequat,
            std::span<const std::int32_t> shockc, std::int32_t tshlis, std::span<const std::int32_t> shockl,
            std::span<const float> shock, const FullMatrix& m, std::span<float> sbtcol, std::string& errmes) {
  std::fill_n(sbtcol.begin(), nequat, 0.0f);
  std::int32_t nshuse = 0, nlistu = 0, offset = 0;
  std::int32_t mmcomp = 0;
  for (std::int32_t v = 0; v < nvar; ++v) mmcomp = std::max(mmcomp, vectle[static_cast<std::size_t>(v)]);
  std::vector<std::int32_t> positi(static_cast<std::size_t>(std::max(mmcomp, 1)));
  for (std::int32_t v = 0; v < nvar; ++v) {
    const auto vu = static_cast<std::size_t>(v);
    if (shockc[vu] > 0) {
      cntpos(vectle[vu], shockc[vu], tshlis, tshlis, shockl, nlistu, positi, errmes);
      for (std::int32_t c = 1; c <= vectle[vu]; ++c) {
        const std::int32_t p = positi[static_cast<std::size_t>(c - 1)];
        if (p > 0) add_column(m, offset + c, shock[static_cast<std::size_t>(p - 1 + nshuse)], sbtcol);
      }
    }
    offset += vectle[vu];
    nshuse += shockc[vu];
  }
}

void mgsim1(bool lhrhdn, bool rustp1, const StepPosition& pos, std::int32_t swkun, char newtan, const FullMatrix& m,
            std::string& errmes) {
  constexpr char kName[] = "MGSIM1";
  if (mgdebg().on(135)) {
    hv_to_out('t', 0, "Calling MGSIM1. C/R to continue");
    std::string line;
    hvincs(line, errmes);
  }
  const bool first = pos.kstepa == 1 && pos.kmstsl == 1;
  if (lhrhdn && !(rustp1 && first)) return;

  Dxinc1& d1 = dxinc1();
  Dxinc5& d5 = dxinc5();
  const std::string_view header = run_settings().cpdoac ? "SHCI" : "SHOC";
  const auto nv = static_cast<std::size_t>(d1.numcvc);
  const std::span<const std::int32_t> shcomp(d1.shcomp.data(), nv), cvcncp(d1.cvcncp.data(), nv);
  const std::span<const char> cvctp(d1.cvctp.data(), nv);
  const std::span<const std::string> cvcnam(d1.cvcnam.data(), nv);
  std::span<float> shock = d5.shock.all();

  // The columns of calculation `calc` from the shocks as they stand.
  auto build = [&](std::int32_t calc) {
    if (d5.nsubto >= 1) {
      for (std::int32_t k = 1; k <= d5.nsubto + 1; ++k) mgstrh(shock, d5.tshock, m, k, calc, errmes);
    } else {
      std::span<float> target = calc == 1 ? d5.cumcol.column(1) : d5.mstsol.column(1, calc);
      wkcirh(d1.numcvc, cvcncp, m.totrow, shcomp, d5.tshlst, d5.shlst.all(), shock, m, target, errmes);
    }
  };

  read_shock_chain(swkun, header, shock, d5.mmshk, d5.tshock, errmes);
  if (newtan == 'u' || newtan == 'c') mgpshk(pos, d1.numcvc, shcomp, cvctp, cvcnam, d5.tshock, shock, errmes);
  if (newtan == 'c') mgnwsh("add", d1.numcvc, cvcnam, shcomp, d5.tshock, shock, errmes);
  if (newtan == 'n') mgnwsh("only", d1.numcvc, cvcnam, shcomp, d5.tshock, shock, errmes);
  build(1);

  if (!first || d5.nmstsl < 2) return;
  for (std::int32_t calc = 2; calc <= std::min(d5.nmstsl, 3); ++calc) {
    if (newtan == 'c') return internal_stop(kName, errmes, "E-NEWTAN should not be c here");
    if (newtan == 'u') {
      read_shock_chain(swkun, header, shock, d5.mmshk, d5.tshock, errmes);
      StepPosition p = pos;
      p.kmstsl = calc;
      p.nstep = pos.mstsl[static_cast<std::size_t>(calc - 1)];
      mgpshk(p, d1.numcvc, shcomp, cvctp, cvcnam, d5.tshock, shock, errmes);
    }
    build(calc);
  }
}

}  // namespace hv
