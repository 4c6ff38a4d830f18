// Test driver of the set builder (see setbuild_driver.h).
#include "setbuild_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cmf/data_files.h"
#include "cmf/hvcm.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "model/aux_table_rules.h"
#include "model/aux_files.h"
#include "model/aux_table_read.h"
#include "model/axs_head.h"
#include "model/coef_tables.h"
#include "model/comp_tables.h"
#include "model/element_scratch.h"
#include "model/engine_counts.h"
#include "model/engine_stores.h"
#include "model/formula_tables.h"
#include "model/io_tables.h"
#include "model/mapping_tables.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/set_builder.h"
#include "model/set_tables.h"
#include "model/setexp_stacks.h"
#include "model/statement_groups.h"
#include "model/subset_map_store.h"
#include "model/var_tables.h"
#include "model_tables_support.h"
#include "sys/units.h"

namespace hv::setbuild {

namespace {

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// The actual name of logical file f: the model's own when it gives one,
// else the one trevo12's Command file gives its logical name (blank for
// any other).
std::string actual_name(std::int32_t f) {
  const Mqmgcom1& m = mqmgcom1();
  if (m.flstat[at(f)] == 'a') return std::string(tf_trim(m.flanam[at(f)]));
  const std::string logical(tf_trim(m.fllnam[at(f)]));
  for (const auto& [l, actual] : fixture::trevo12_file_names())
    if (l == logical) return actual;
  return "";
}

// The tables in the main program's order: the allocators at the set-up
// sizes, the Table file's model tables, the mapping headers, and the
// rules of the tables checked.
std::int32_t load_tables(const std::string& folder, const fixture::Model& mod) {
  std::string e(70, ' ');
  AxsHead head;
  const std::int32_t axtun = modeltables::open_and_allocate(folder + "/" + mod.name, false, head, e);
  Mqmgcom1& m = mqmgcom1();
  const bool eq = head.pgdoeq;
  std::string lname(70, ' ');
  allud(1, e);
  alludcvi(1, e);
  std::string datext(40, ' ');
  std::int32_t numucs = 0;
  mgrxt1(axtun, "mg", datext, eq, numucs, e);
  std::vector<std::int32_t> nomf(1);
  getimc(axtun, "NOMF", nomf, 1, 1, 1, 1, lname, e);
  m.nummf = nomf[0];
  mgallmf("p", m.nummf, e);
  if (m.nummf > 0) {
    getimc(axtun, "MFDM", m.mfdomain, m.mmnmf, 1, m.nummf, 1, lname, e);
    getimc(axtun, "MFCD", m.mfcodomain, m.mmnmf, 1, m.nummf, 1, lname, e);
  }
  mgallmfval("p", 1, e);
  if (eq) mgrxt2(axtun, "mg", true, head.pgdsim, e);
  check_aux_tables(axtun);
  return axtun;
}

// The coefficients' arrays as the generated code would hold them.
struct Arrays {
  std::map<std::int32_t, std::vector<std::int32_t>> ints;
  std::map<std::int32_t, std::vector<float>> reals;
};
Arrays& arrays() {
  static Arrays a;
  return a;
}

void enter_arrays(const Run& r) {
  arrays().ints = r.int_values;
  arrays().reals = r.real_values;
  Mqmgcom1& m = mqmgcom1();
  for (const auto& [c, v] : r.int_values) m.csisallocated[at(c)] = true;
  for (const auto& [c, v] : r.real_values) m.csisallocated[at(c)] = true;
  model_callbacks().ssctp = [](std::int32_t csno, Tpcsvcrpointers& cvrp, Tpcsvcdpointers&, Tpcsvcipointers& cvip,
                               std::string&) {
    const auto rank = static_cast<std::size_t>(std::max(mqmgcom1().csnind[at(csno)], 1) - 1);
    if (auto i = arrays().ints.find(csno); i != arrays().ints.end()) cvip.pivalues[rank].data = i->second.data();
    if (auto f = arrays().reals.find(csno); f != arrays().reals.end()) cvrp.prvalues[rank].data = f->second.data();
  };
}

}  // namespace

std::int32_t load_model(const std::string& folder, const fixture::Model& m) {
  fixture::write_model(folder, m);
  return load_tables(folder, m);
}

std::string dump_sets() {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc3& el = dxinc3();
  std::ostringstream o;
  o << "TPSTEL " << dxinc1().tpstel << "\n";
  for (std::int32_t s = 1; s <= m.numst; ++s) {
    o << "set " << s << " " << tf_trim(m.stnam[at(s)]) << " SSZ " << m.ssz[at(s)] << " STADD " << m.stadd[at(s)]
      << " STSZUB " << m.stszub[at(s)] << " STIST " << m.stist[at(s)] << " STELST " << m.stelst[at(s)] << "\n";
  }
  for (std::int32_t p = 1; p <= dxinc1().tpstel; ++p)
    o << p << " |" << el.stel[at(p)] << "|" << tf_trim(el.longstel[at(p)]) << "|\n";
  return o.str();
}

std::string transcript(const std::string& out) {
  const std::size_t k = out.find(" Set '");
  return k == std::string::npos ? std::string() : out.substr(out.rfind('\n', k) + 1);
}

void run(const std::string& folder, const fixture::Model& mod, const Run& r) {
  fixture::write_model(folder, mod);
  if (r.alter_axt) {
    std::vector<fixture::Header> hs = fixture::axt_headers(mod);
    r.alter_axt(hs);
    fixture::write_axt(folder + "/" + mod.name + ".axt", hs);
  }
  const std::int32_t axtun = load_tables(folder, mod);
  std::string e(70, ' ');
  Mqmgcom1& m = mqmgcom1();
  // The data files in the folder: under the model's own names, or where
  // the model leaves a name to the Command file, under the name trevo12's
  // Command file gives it.
  for (std::int32_t f = 1; f <= m.numfl; ++f) tf_assign(m.afn(f, 1), folder + "/" + actual_name(f));
  Dxinc1& d = dxinc1();
  d.runtsz = r.runtsz;
  d.runtel = d.runtss = d.runtcs = true;
  d.dopre = r.dopre;
  std::int32_t el2un = 0;
  mgrfe(axtun, m.mmnst, m.numst, m.stelst, m.stadd, m.stszub, el2un, e);
  mgtem(m.mmnst, m.numst, m.stelst, m.stadd, m.stszub, el2un, e);
  for (std::int32_t s = 1; s <= m.numst; ++s) {
    m.stelstorig[at(s)] = m.stelst[at(s)];
    if (m.stelst[at(s)] != 'u') m.stelst[at(s)] = 'k';
  }
  allssm("p", 1, e);
  std::string desc = "RDUN";
  hvuni2("new", mgrun1().rdun, desc, e);
  mgrun1().rdfsno = 1;
  mgrun1().lfnord = 0;
  enter_arrays(r);
  if (r.before_sets) r.before_sets();
  d.prelim = true;
  for (std::int32_t g = 1; g <= m.numig; ++g)
    if (m.igtp[at(g)] == "st") mgst("mg", g, r.sertab, e);
  d.prelim = false;
  d.didpre = true;
  if (r.vodurar_pass) {
    psimmod1().vodurarpass2 = true;
    for (std::int32_t g = 1; g <= m.numig; ++g)
      if (m.igtp[at(g)] == "st") mgst("mg", g, r.sertab, e);
  }
  if (r.after_sets) r.after_sets();
  std::ofstream(folder + "/sets.txt") << dump_sets();
  std::fflush(stdout);
  hv::end_process(0);
}

}  // namespace hv::setbuild
