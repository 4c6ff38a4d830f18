// The Solution file of the test program's run.
#include "sim_solution.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "cmf/mgondf.h"
#include "cmf/options_menu.h"
#include "cmf/result_units.h"
#include "core/state.h"
#include "core/textfield.h"
#include "har/data_put.h"
#include "har/header_transfer.h"
#include "har/hvflwt.h"
#include "model/engine_counts.h"
#include "model/range_warnings.h"
#include "run/setup_sequence.h"
#include "run/solution_top.h"
#include "sim/mgsim_hv.h"
#include "sim_results.h"
#include "sys/filetest_support.h"
#include "sys/open.h"

namespace hv::simprog {

namespace {

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n); }

// The new Solution file on its unit, with the items that say how it is
// written.
std::int32_t open_solution_file(const std::string& name, std::string& errmes) {
  const std::int32_t u = filetest::new_unit("SLNUN ");
  bool ok = false;
  opflpn(u, name, "new", "header", ok, errmes);
  if (!ok) {
    std::fprintf(stderr, "cannot open %s\n", name.c_str());
    std::exit(2);
  }
  hvbas1().programslfilewritetype = "ha";
  std::string wt = "ha";
  hvflwt("wr", u, wt, errmes);
  std::int32_t nb = 4;
  hvflnb("wr", u, nb, errmes);
  hvwpri(u, errmes);
  const std::array<std::int32_t, 1> one{1};
  putiv(u, "XXVN", one, 1, 1, 1, 1, "Solution file Version number", errmes);
  mgun1().slnun = u;
  mglg1().slnop = true;
  return u;
}

// The fixture model in the tables the set-up reads: every variable
// condensed, with the sets, labels and argument tables the run does not
// need. The closure is the one read from the shock work file; the shocks
// themselves the set-up reads back from that file.
void install_for_setup(const simfix::SimModel& m) {
  const Dxinc1& d = dxinc1();
  const Dxinc5& d5 = dxinc5();
  const auto nvc = static_cast<std::int32_t>(m.vcnam.size());
  simfix::SolutionModel sm;
  sm.vcnam = m.vcnam;
  sm.vcstat.assign(at(nvc), 'c');
  sm.vctp.clear();
  for (std::int32_t l : m.vclev) sm.vctp.push_back(l ? 'p' : 'c');
  sm.vpq = m.vcvpqtype;
  sm.vcnind = m.vcnind;
  sm.vcstn = m.vcstn;
  sm.bvc.clear();
  for (std::int32_t v = 1; v <= nvc; ++v) sm.bvc.push_back(v);
  sm.bvcncp = sm.cvcncp = m.ncp;
  sm.excmp.assign(d.excmp.begin(), d.excmp.begin() + nvc);
  sm.endcmp.assign(d.endcmp.begin(), d.endcmp.begin() + nvc);
  sm.shcomp.assign(d.shcomp.begin(), d.shcomp.begin() + nvc);
  const auto list = [](const EngineArray<std::int32_t>& a, std::int32_t n) {
    std::vector<std::int32_t> v;
    for (std::int32_t i = 1; i <= n; ++i) v.push_back(a(i));
    return v;
  };
  sm.exlst = list(d5.exlst, d5.texlst);
  sm.endlst = list(d5.endlst, d5.tndlst);
  sm.shlst = list(d5.shlst, d5.tshlst);
  sm.shock.assign(at(d5.tshock), 0.0f);
  simfix::install_solution_model(sm, std::max(d5.mmshk, 1), std::max(d5.mmlist, 1));
}

// The results: the cumulatively-retained components in the order of their
// selection, and the levels of the levels variables.
simres::Results results(const simfix::SimModel& m, const std::vector<double>& start,
                        const std::vector<double>& end) {
  const component_selection& cnd = solution_top().cnd;
  const std::vector<double> cum = cumulative_results(m, start, end);
  simres::Results r;
  std::size_t col = 0, listed = 0;
  for (std::size_t v = 0; v < m.ncp.size(); ++v) {
    const std::int32_t n = m.ncp[v], k = cnd.numcom[v];
    for (std::int32_t i = 0; i < k; ++i) {
      const std::int32_t c = k == n ? i + 1 : cnd.list[listed++];
      r.cums.push_back(static_cast<float>(cum[col + at(c - 1)]));
    }
    r.lvok.push_back(m.vclev[v] ? 'y' : 'n');
    for (std::int32_t c = 0; c < n && m.vclev[v]; ++c) {
      r.levb.push_back(static_cast<float>(start[col + at(c)]));
      r.leva.push_back(static_cast<float>(end[col + at(c)]));
    }
    col += at(n);
  }
  return r;
}

}  // namespace

std::vector<double> cumulative_results(const simfix::SimModel& m, const std::vector<double>& start,
                                       const std::vector<double>& end) {
  std::vector<double> r;
  std::size_t col = 0;
  for (std::size_t v = 0; v < m.ncp.size(); ++v)
    for (std::int32_t c = 0; c < m.ncp[v]; ++c, ++col)
      r.push_back(m.vclev[v] ? 100.0 * (end[col] / start[col] - 1.0) : end[col] - start[col]);
  return r;
}

void write_solution_file(const std::string& name, const simfix::SimModel& m, const MgondfArgs& a,
                         const std::vector<double>& start, const std::vector<double>& end, std::string& errmes) {
  const std::int32_t u = open_solution_file(name, errmes);
  const std::filesystem::path cdk = std::filesystem::path(name).replace_extension(".cdk");
  engine_work_files().cndwkfil = tf_fit(cdk.string(), 512);
  SetupState& su = setup_state();
  su.meth0 = a.method;
  su.nmsts0 = a.nmstsl;
  su.mstsl0 = a.mstsl;
  su.nsubtoac = 0;
  cplog4().autac0 = a.autacc;
  SolutionTop& t = solution_top();
  t.in = solution_top_inputs(a, OptionSettings{});
  t.in.usu12 = mgsim_hv().usu12;
  t.in.model = tf_fit("SIMFIX", 8);
  t.in.vers = 3;
  t.in.modid = tf_fit("model with a known answer", 60);
  install_for_setup(m);
  mgssim("all", true, 'n', 0, a.autacc, errmes);
  simres::write_results(u, results(m, start, end), errmes);
  clnwhf(u, "keep", errmes);
  mglg1().slnop = false;
  // The CND work file goes at the end of the run.
  std::filesystem::remove(cdk);
}

}  // namespace hv::simprog
