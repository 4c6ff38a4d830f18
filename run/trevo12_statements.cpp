// The statement pass of trevo12 and its formula routines.
#include "run/trevo12_statements.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "cmf/run_settings.h"
#include "core/arith.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/textfield.h"
#include "model/action_times.h"
#include "model/arith_report.h"
#include "model/aux_file_checks.h"
#include "model/aritherror.h"
#include "model/coef_alloc.h"
#include "model/engine_counts.h"
#include "model/lhs_map_collisions.h"
#include "model/mapping_range_checks.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/projection_map.h"
#include "model/range_tests.h"
#include "model/rwd_statements.h"
#include "model/set_builder.h"
#include "model/subset_statements.h"
#include "run/trevo12_numbers.h"

namespace hv::trevo12 {

namespace {

// A message beginning "E" left by a callee ends the pass at once.
bool failed(const std::string& errmes) { return !errmes.empty() && errmes[0] == 'E'; }

char doig(std::int32_t igno) { return mqmgcom1().doig[static_cast<std::size_t>(igno - 1)]; }

std::string padded(std::string_view text, std::size_t n) {
  std::string s(text.substr(0, std::min(text.size(), n)));
  s.resize(n, ' ');
  return s;
}

// What a formula routine knows of itself.
struct FormulaFacts {
  std::int32_t igno;   // statement number
  std::int32_t fmno;   // number among the model's formulas
  std::int32_t line;   // line of the model file
};

// Steps 1 to 4 and 6 to 9 of every formula routine around `compute`,
// which returns the routine's arithmetic-problem count.
template <class Compute>
void formula_frame(const FormulaEnv& env, char doflag, const FormulaFacts& f, std::string& errmes,
                   Compute compute) {
  const bool timed = env.echo1 && run_settings().mgrun1.rcpueachact;
  double startcpu = 0.0;
  if (timed) mgicpu1act("fm", startcpu, errmes);
  const std::string name = "IRIO4D";
  const std::string callname = padded("Coef formula " + name, 32);
  CallName cn(callname.c_str());
  Aritherror& ae = aritherror();
  const std::string quoted = "\"" + name + "\"";
  tf_assign(ae.currentaction, padded("formula for coefficient " + quoted, 32));
  const std::string where = "at line " + std::to_string(f.line) + " in the KDL file";
  tf_assign(ae.currentaction2, where);
  ae.currentigno = f.igno;
  tf_assign(ae.currentigtp, "fm");
  ae.currentactno1 = f.fmno;
  ae.currentactno2 = 0;
  hvaprw(padded(" before calculating formula for coefficient " + quoted, 52), where, errmes);
  if (failed(errmes) || doflag == 'n') return;
  const std::int32_t ier = compute();
  if (timed) {
    mgcpu1act("fm", startcpu, f.igno, 0, errmes);
    if (failed(errmes)) return;
  }
  if (ier != 0) {
    mgier(ier, env.axtun, errmes);
    if (failed(errmes)) return;
  }
  hvaprw2(true, env.axtun, false, 0, padded(" while calculating formula for coefficient " + quoted, 51), where,
          errmes);
}

std::int64_t extent(const FormulaEnv& env, std::int32_t set) {
  const auto s = static_cast<std::size_t>(set - 1);
  return s < env.ssz.size() ? std::max<std::int64_t>(env.ssz[s], 0) : 0;
}

// A coefficient a formula uses holds the values of all its elements: the
// statement groups of the Table file (headers "NCSR" and "CSRI") brought
// it in. A damaged list leaves it out, which the formula must not run on.
template <class T, std::size_t Rank>
void needs_values(const FormulaEnv& env, std::int32_t igno, const char* name, const CoefArray<T, Rank>& c,
                  std::int64_t count) {
  if (c.allocated && static_cast<std::int64_t>(c.values.size()) >= count) return;
  aux_corrupt(env.axtun, "coefficient " + std::string(name) + " has no values for the formula of statement group " +
                             std::to_string(igno) + " (headers \"NCSR\" and \"CSRI\")");
}

// One statement of the formula kind, as the statement pass brackets it.
template <class Call>
void formula_statement(std::int32_t igno, bool echo1, std::string& errmes, Call call) {
  const char flag = doig(igno);
  if (echo1 && flag == 'y') hv_to_out('t', 0, " Formula for 'IRIO4D'");
  if (flag == 'n') return;
  mgchmembefig(igno, errmes);
  if (failed(errmes)) return;
  call(flag);
  if (failed(errmes)) return;
  mgchmemaftig(igno, errmes);
}

// SUBSET statement g: a subset whose small set is intertemporal is one
// offset in its superset, as every later reader of the subset takes it;
// the Table file says which type each set is.
void subset_statement(std::int32_t g, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const std::int32_t row = m.igtbn[static_cast<std::size_t>(g - 1)];
  const std::int32_t small = m.ssltsn[static_cast<std::size_t>(row - 1)];
  if (m.sttp[static_cast<std::size_t>(small - 1)] == 'i')
    mgiss(g, errmes);
  else
    mgniss(g, errmes);
}

}  // namespace

void s00001(const FormulaEnv& env, char doflag, CoefArray<float, 4>& irio4d, std::string& errmes) {
  formula_frame(env, doflag, FormulaFacts{kFormula1Group, 1, kFormula1Line}, errmes, [&] {
    const std::int64_t n1 = extent(env, kCom), n5 = extent(env, kDst), n2 = extent(env, kSrc),
                       n3 = extent(env, kInd);
    needs_values(env, kFormula1Group, "IRIO4D", irio4d, n1 * n5 * n2 * n3);
    float* v = irio4d.values.data();
    // IRIO4D(d1, d2, d3, d4) over (IND, SRC, DST, COM), COM outermost.
    for (std::int64_t d4 = 0; d4 < n1; ++d4)
      for (std::int64_t d3 = 0; d3 < n5; ++d3)
        for (std::int64_t d2 = 0; d2 < n2; ++d2)
          for (std::int64_t d1 = 0; d1 < n3; ++d1) v[d1 + n3 * (d2 + n2 * (d3 + n5 * d4))] = 0.0f;
    return 0;
  });
}

void s00002(const FormulaEnv& env, char doflag, CoefArray<float, 4>& irio4d, const CoefArray<float, 2>& flow,
            const CoefArray<std::int32_t, 1>& m1, const CoefArray<std::int32_t, 1>& m2,
            const CoefArray<std::int32_t, 1>& m3, const CoefArray<std::int32_t, 1>& m4, std::string& errmes) {
  formula_frame(env, doflag, FormulaFacts{kFormula2Group, 2, kFormula2Line}, errmes, [&] {
    const std::int64_t n6 = extent(env, kSrcInd), n7 = extent(env, kComDst);
    const std::int64_t s1 = extent(env, kInd), s2 = extent(env, kSrc), s3 = extent(env, kDst);
    needs_values(env, kFormula2Group, "IRIO4D", irio4d, s1 * s2 * s3 * extent(env, kCom));
    needs_values(env, kFormula2Group, "FLOW", flow, n6 * n7);
    needs_values(env, kFormula2Group, "SI2SRC", m1, n6);
    needs_values(env, kFormula2Group, "SI2IND", m2, n6);
    needs_values(env, kFormula2Group, "CD2COM", m3, n7);
    needs_values(env, kFormula2Group, "CD2DST", m4, n7);
    float* v = irio4d.values.data();
    const float* x = flow.values.data();
    const std::int32_t* p1 = m1.values.data();
    const std::int32_t* p2 = m2.values.data();
    const std::int32_t* p3 = m3.values.data();
    const std::int32_t* p4 = m4.values.data();
    // The mapping values were range-tested and the left-hand side checked
    // before this formula, so no bound is tested here.
    for (std::int64_t j = 0; j < n7; ++j) {
      const std::int64_t outer = (p4[j] - 1) + s3 * (p3[j] - 1);
      for (std::int64_t i = 0; i < n6; ++i)
        v[(p2[i] - 1) + s1 * ((p1[i] - 1) + s2 * outer)] = x[i + n6 * j];
    }
    return 0;
  });
}

void m00001(const StatementPassArgs& a, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  for (std::int32_t g : kSetGroupsFirst) {
    mgst("mg", g, a.sertab, errmes);
    if (failed(errmes)) return;
  }
  for (std::int32_t g : kSubsetGroups) {
    subset_statement(g, errmes);
    if (failed(errmes)) return;
  }
  for (std::int32_t g : kSetGroupsLast) {
    mgst("mg", g, a.sertab, errmes);
    if (failed(errmes)) return;
  }
  for (std::int32_t c : {kSi2Src, kSi2Ind, kCd2Com, kCd2Dst}) {
    mgpmp(c, errmes);
    if (failed(errmes)) return;
  }
  mgdorwd(kReadGroup, errmes);
  if (failed(errmes)) return;

  const bool echo1 = dxinc1().echo1;
  const FormulaEnv env{echo1, std::span<const std::int32_t>(m.ssz.data(), m.ssz.size()), a.axtun};
  Trevo12C1& c = trevo12_c1();
  formula_statement(kFormula1Group, echo1, errmes, [&](char flag) { s00001(env, flag, c.c00006, errmes); });
  if (failed(errmes)) return;
  if (a.fstpas || dxinc1().prelim) {
    for (std::int32_t map : kIrio4dLhsMaps) {
      mgchmr(1, map, errmes);
      if (failed(errmes)) return;
    }
  }
  mgchfmlhsmap(kFormula2Group, errmes);
  if (failed(errmes)) return;
  formula_statement(kFormula2Group, echo1, errmes, [&](char flag) {
    s00002(env, flag, c.c00006, c.c00005, c.c00001, c.c00002, c.c00003, c.c00004, errmes);
  });
  if (failed(errmes)) return;
  mgdorwd(kWriteGroup, errmes);
  if (failed(errmes)) return;

  if ((a.fstpas || psimmod1().vodurarpass3) && !*a.inivok) {
    RangeTestMoment at;
    at.kstepa = a.kstepa;
    at.kmstsl = a.kmstsl;
    at.ksinta = a.ksinta;
    at.autacc = a.autacc;
    at.vodurarpass3 = psimmod1().vodurarpass3;
    at.silen = a.silen;
    at.minsil = a.minsil;
    at.minsfl = a.minsfl;
    at.udrtst = a.udrtst;
    at.inrtst = a.inrtst;
    mgcaiv(at, *a.ovok, *a.contsi, errmes);
    if (failed(errmes)) return;
    *a.inivok = true;
  }
}

}  // namespace hv::trevo12
