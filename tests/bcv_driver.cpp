// Test driver of a run that starts from a BCV file (see bcv_driver.h).
#include "bcv_driver.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/stop.h"
#include "core/textfield.h"
#include "eqfile_support.h"
#include "har/header_lists.h"
#include "model/bcv_sets.h"
#include "model/capacity_growth.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/subset_checks.h"
#include "model/subset_map_store.h"
#include "model/subset_statements.h"
#include "setbuild_driver.h"
#include "sys/close.h"

namespace hv::bcv {

namespace {

std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }

template <class T>
std::vector<std::int32_t> first(const std::vector<T>& v, std::int64_t n) {
  std::vector<std::int32_t> r;
  for (std::int64_t i = 1; i <= n; ++i) r.push_back(static_cast<std::int32_t>(v[at(i)]));
  return r;
}

std::vector<std::string> chars(const std::vector<char>& v, std::int32_t n) {
  std::vector<std::string> r;
  for (std::int32_t i = 1; i <= n; ++i) r.emplace_back(1, v[at(i)]);
  return r;
}

// The SUBSET statements of the preliminary pass: each subset's room in the
// maps and its map by element names, then the start after the last map.
void fill_subset_maps() {
  Mqmgcom1& m = mqmgcom1();
  std::string e(70, ' ');
  dxinc1().prelim = true;
  for (std::int32_t g = 1; g <= m.numig; ++g) {
    if (m.igtp[at(g)] != "ss") continue;
    const std::int32_t s = m.igtbn[at(g)];
    mgniss2(s, e);
    mgssel(m.ssltsn[at(s)], m.ssbgsn[at(s)], m.ssmpst[at(s)] - 1, e);
  }
  dxinc1().prelim = false;
  m.ssmpst[at(m.numss + 1)] = dxinc6().nssmp + 1;
}

std::vector<fixture::Header> bcv_headers() {
  using eqfile::ints;
  using eqfile::strings;
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc3& el = dxinc3();
  std::vector<std::string> names(m.stnam.begin(), m.stnam.begin() + m.numst);
  std::vector<std::string> stel(el.stel.begin(), el.stel.begin() + dxinc1().tpstel);
  return {ints("VRNO", {6}),
          ints("SSZ ", first(m.ssz, m.numst)),
          ints("SSIO", first(m.ssios, m.numss)),
          ints("SZUB", first(m.stszub, m.numst)),
          ints("SIST", first(m.stist, m.numst)),
          strings("STNM", 12, names),
          strings("STTP", 1, chars(m.sttp, m.numst)),
          ints("SSMP", first(dxinc6().ssmp, dxinc6().nssmp)),
          ints("SSMS", first(m.ssmpst, m.numss + 1)),
          ints("SSLS", first(m.ssltsn, m.numss)),
          ints("SSBS", first(m.ssbgsn, m.numss)),
          strings("ELST", 1, chars(m.stelst, m.numst)),
          ints("ELAD", first(m.stadd, m.numst)),
          strings("STEL", 12, stel)};
}

[[noreturn]] void finish(const std::string& file) {
  std::ofstream(file) << dump_tables();
  std::fflush(stdout);
  hv::end_process(0);
}

}  // namespace

std::string dump_tables() {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc3& el = dxinc3();
  const Dxinc6& d6 = dxinc6();
  std::ostringstream o;
  for (std::int32_t s = 1; s <= m.numst; ++s) {
    o << "set " << s << " " << tf_trim(m.stnam[at(s)]) << " SSZ " << m.ssz[at(s)] << " STSZUB " << m.stszub[at(s)]
      << " STADD " << m.stadd[at(s)] << " STIST " << m.stist[at(s)] << " STELST " << m.stelst[at(s)] << " STTP "
      << m.sttp[at(s)] << " |";
    if (m.stelst[at(s)] == 'k')
      for (std::int32_t k = 0; k < m.ssz[at(s)]; ++k) o << tf_trim(el.stel[at(m.stadd[at(s)] + k)]) << "|";
    o << "\n";
  }
  for (std::int32_t u = 1; u <= m.numss; ++u) {
    o << "subset " << u << " small " << m.ssltsn[at(u)] << " big " << m.ssbgsn[at(u)] << " SSMPST "
      << m.ssmpst[at(u)] << " SSIOS " << m.ssios[at(u)] << "\n";
  }
  o << "SSMPST(NUMSS+1) " << m.ssmpst[at(m.numss + 1)] << "\nSSMP";
  for (std::int64_t k = 1; k <= d6.nssmp; ++k) o << " " << d6.ssmp[at(k)];
  o << "\n";
  return o.str();
}

void write_after_prelim(const std::string& folder, const fixture::Model& mod,
                        const std::function<void(std::vector<fixture::Header>&)>& alter) {
  setbuild::Run r;
  r.after_sets = [folder, alter] {
    fill_subset_maps();
    std::vector<fixture::Header> hs = bcv_headers();
    if (alter) alter(hs);
    eqfile::write(folder + "/old.bcv", "ha", hs);
    finish(folder + "/before.txt");
  };
  setbuild::run(folder, mod, r);
}

void read_back(const std::string& folder, const fixture::Model& mod, const std::string& action) {
  setbuild::load_model(folder, mod);
  Mqmgcom1& m = mqmgcom1();
  std::string e(70, ' ');
  const std::int32_t bcvun = eqfile::open_old(folder + "/old.bcv", "ha");
  // The file's counts against the model's.
  std::int32_t numstf = 0, numssf = 0, nssmpf = 0;
  hahmd1(bcvun, str("STNM"), numstf, e);
  hahmd1(bcvun, str("SSLS"), numssf, e);
  hahmd1(bcvun, str("SSMP"), nssmpf, e);
  if (numstf < m.numst || numssf < m.numss) {
    std::printf("BCV file has fewer sets or subsets than the model\n");
    std::exit(9);
  }
  allst("d", numstf, e);
  allss("d", numssf, e);
  m.numss = numssf;
  allssm(dxinc6().held ? "d" : "p", std::max(nssmpf, 1), e);
  dxinc6().nssmp = nssmpf;
  // The file's size bounds go to STADD until the element positions come.
  std::int32_t neltf = 0;
  mgrtb1(bcvun, numstf, m.stadd, false, neltf, e);
  mgszub(action, m.mmnst, m.numst, numstf, m.ssz, m.stszub, m.stadd, e);
  Dxinc3& el = dxinc3();
  if (neltf > el.mmel) mgincp(neltf, el.mmel, "MMEL", e);
  mgrtb2(bcvun, m.mmnst, m.numst, m.ssz, m.stszub, m.stadd, m.stelst, el.mmel, el.stel, false, e);
  clseq(bcvun, "keep", e);
  finish(folder + "/after.txt");
}

}  // namespace hv::bcv
