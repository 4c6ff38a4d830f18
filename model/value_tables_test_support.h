// Test support: model tables made in code for the component-value tests:
// sets with their element names, subsets with their maps, coefficients
// and variables with their argument sets, WRITE statements, and arrays
// handed out through the model's callbacks (first index fastest), and the
// text a writer puts on a unit.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/coef_pointers.h"
#include "model/coef_tables.h"
#include "model/engine_stores.h"
#include "model/io_tables.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/model_state_test_support.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/statement_groups.h"
#include "model/string_store.h"
#include "model/subset_map_store.h"
#include "model/var_tables.h"
#include "sys/unit_io.h"

namespace hv::value_tables {

using IV = std::vector<std::int32_t>;
using SV = std::vector<std::string>;

inline std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// The arrays the callbacks hand out, by coefficient or variable number.
struct Arrays {
  std::map<std::int32_t, std::vector<float>> reals;
  std::map<std::int32_t, std::vector<double>> doubles;
  std::map<std::int32_t, IV> ints;
  std::map<std::int32_t, std::vector<float>> vreals;
};
inline Arrays& arrays() {
  static Arrays a;
  return a;
}

class ValueTables : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    model_state::reset_model_tables();
    reset_string_stores();
    mgdebg() = Mgdebg();
    arrays() = Arrays();
    allst("p", 20, e_);
    allss("p", 10, e_);
    allel("p", 200, e_);
    allssm("p", 100, e_);
    allcs(20, e_);
    allvc(5, e_);
    allig(5, e_);
    mgalrd(5, e_);
    mgalwr(5, e_);
    mgalds(5, e_);
    Mqmgcom1& m = mqmgcom1();
    m.csstn.assign(200, 0);
    m.vcstn.assign(40, 0);
    for (std::int32_t g = 1; g <= 5; ++g) m.igvodurar[at(g)] = 'n';
    // Pointer rank r: the array of a coefficient with r indices, or the
    // flat run of one held in 7 dimensions.
    model_callbacks().ssctp = [](std::int32_t csno, Tpcsvcrpointers& rp, Tpcsvcdpointers& dp, Tpcsvcipointers& ip,
                                 std::string& e) {
      const auto r = static_cast<std::size_t>(mgptrdim("cs", csno, e) - 1);
      if (auto i = arrays().ints.find(csno); i != arrays().ints.end()) ip.pivalues[r].data = i->second.data();
      if (auto f = arrays().reals.find(csno); f != arrays().reals.end()) rp.prvalues[r].data = f->second.data();
      if (auto d = arrays().doubles.find(csno); d != arrays().doubles.end()) dp.pdvalues[r].data = d->second.data();
    };
    model_callbacks().vtp = [](std::int32_t vcno, Tpcsvcrpointers& rp, Tpcsvcdpointers&, std::string&) {
      const auto r = static_cast<std::size_t>(std::max(mqmgcom1().vcnind[at(vcno)], 1) - 1);
      rp.prvalues[r].data = arrays().vreals[vcno].data();
    };
  }
  void TearDown() override { model_callbacks() = ModelCallbacks(); }

  // A set with known element names (none: names not known, positions
  // shown); long names when given.
  std::int32_t add_set(const std::string& name, const SV& elements, char tp = 'n', const SV& longnames = {}) {
    Mqmgcom1& m = mqmgcom1();
    const auto k = static_cast<std::size_t>(m.numst++);
    m.stnam[k] = tf_fit(name, 12);
    m.sttp[k] = tp;
    m.ssz[k] = static_cast<std::int32_t>(elements.size());
    m.stadd[k] = next_el_;
    m.stelst[k] = 'k';
    m.stvodurar[k] = 'n';
    for (std::size_t i = 0; i < elements.size(); ++i) {
      dxinc3().stel[at(next_el_)] = tf_fit(elements[i], 12);
      dxinc3().longstel[at(next_el_++)] = tf_fit(i < longnames.size() ? longnames[i] : elements[i], 40);
    }
    return m.numst;
  }
  // A set of `size` elements whose names are not known.
  std::int32_t add_unnamed_set(const std::string& name, std::int32_t size) {
    const std::int32_t s = add_set(name, SV(static_cast<std::size_t>(size), "?"));
    mqmgcom1().stelst[at(s)] = 'u';
    return s;
  }
  // SUBSET small of big, its map from the element names (by offset for
  // intertemporal sets: `offset`).
  std::int32_t add_subset(std::int32_t small, std::int32_t big, std::int64_t offset = 0) {
    Mqmgcom1& m = mqmgcom1();
    const std::int32_t s = ++m.numss;
    m.ssltsn[at(s)] = small;
    m.ssbgsn[at(s)] = big;
    m.ssvodurar[at(s)] = 'n';
    m.ssios[at(s)] = offset;
    m.ssmpst[at(s)] = next_map_;
    Dxinc6& d6 = dxinc6();
    for (std::int32_t i = 1; i <= m.ssz[at(small)]; ++i) {
      std::int64_t pos = i + offset;
      for (std::int32_t j = 1; j <= m.ssz[at(big)]; ++j)
        if (tf_trim(dxinc3().stel[at(m.stadd[at(big)] + j - 1)]) ==
            tf_trim(dxinc3().stel[at(m.stadd[at(small)] + i - 1)]))
          pos = j;
      d6.ssmp[static_cast<std::size_t>(next_map_++ - 1)] = pos;
    }
    d6.nssmp = next_map_ - 1;
    return s;
  }
  std::int32_t add_coef(const std::string& name, char tp, const IV& args, std::int32_t chlen = 0) {
    Mqmgcom1& m = mqmgcom1();
    const std::int32_t c = ++m.numcs;
    m.csnam[at(c)] = tf_fit(name, 12);
    m.cstp[at(c)] = tp;
    m.csnind[at(c)] = static_cast<std::int32_t>(args.size());
    m.csstnp[at(c)] = next_arg_;
    m.csvodurar[at(c)] = 'n';
    m.csiufm[at(c)] = 'n';
    m.cschlen[at(c)] = chlen;
    m.csisallocated[at(c)] = tp != 's';
    for (std::int32_t k = 1; k <= 7; ++k)
      m.csdim[at7(m.mmncs, c, k)] = k <= static_cast<std::int32_t>(args.size()) ? m.ssz[at(args[at(k)])] : 1;
    for (std::int32_t s : args) m.csstn[at(next_arg_++)] = s;
    return c;
  }
  std::int32_t add_variable(const std::string& name, const IV& args) {
    Mqmgcom1& m = mqmgcom1();
    const std::int32_t v = ++m.numvc;
    m.vcnam[at(v)] = tf_fit(name, 15);
    m.vcnind[at(v)] = static_cast<std::int32_t>(args.size());
    m.vcstnp[at(v)] = next_varg_;
    m.vcstat[at(v)] = 'c';
    for (std::int32_t s : args) m.vcstn[at(next_varg_++)] = s;
    return v;
  }
  // Gives every string-valued coefficient its block, in coefficient order,
  // in the store of its kind (VoduRar or not), both made to fit.
  void make_string_store() {
    Mqmgcom1& m = mqmgcom1();
    std::int64_t next[2] = {1, 1};
    for (std::int32_t c = 1; c <= m.numcs; ++c) {
      if (m.cstp[at(c)] != 's') continue;
      std::int64_t n = m.cschlen[at(c)];
      for (std::int32_t k = 0; k < m.csnind[at(c)]; ++k) n *= m.ssz[at(m.csstn[at(m.csstnp[at(c)] + k)])];
      std::int64_t& top = next[m.csvodurar[at(c)] == 'y' ? 1 : 0];
      m.cschwkst[at(c)] = static_cast<std::int32_t>(top);
      top += n;
    }
    allchcsmem("p", 1, e_);
    allchcsmem("d", std::max<std::int64_t>(next[0] - 1, 1), e_);
    allchcsmemps("p", 1, e_);
    allchcsmemps("d", std::max<std::int64_t>(next[1] - 1, 1), e_);
  }
  // Stores a string value through the store's own writer.
  void put_string(std::int32_t csno, const IV& args, const std::string& value) {
    IV a(15, 1);
    std::copy(args.begin(), args.end(), a.begin());
    put1vchcs(csno, a, static_cast<std::int64_t>(value.size()), value, 1, static_cast<std::int64_t>(value.size()), e_);
  }

  // WRITE statement w as a table of type `type` over the columns `cols`
  // (coefficient numbers, minus variable numbers), per index the code
  // and the set of a fixed element; the first column is the statement's
  // object.
  void add_table_write(std::int32_t w, char type, const IV& cols, const IV& codes, const IV& in) {
    Mqmgcom1& m = mqmgcom1();
    m.numwr = std::max(m.numwr, w);
    m.wrtabletype[at(w)] = type;
    m.numcvwritetable[at(w)] = static_cast<std::int32_t>(cols.size());
    std::int32_t first = 0;
    for (std::int32_t t = 1; t < w; ++t)
      if (m.wrtabletype[at(t)] != 'n') first += m.numcvwritetable[at(t)];
    for (std::size_t c = 0; c < cols.size(); ++c) m.cvwritetable[static_cast<std::size_t>(first) + c] = cols[c];
    m.wrcsn[at(w)] = cols.empty() ? 0 : std::abs(cols[0]);
    for (std::int32_t k = 1; k <= static_cast<std::int32_t>(codes.size()); ++k) {
      m.wrarg[at7(m.mmnwr, w, k)] = codes[at(k)];
      m.wrseteltisin[at7(m.mmnwr, w, k)] = in[at(k)];
    }
  }

  // What `write` puts on a text unit, read back from its file.
  static std::string written(const std::string& tag, const std::function<void(std::int32_t unit)>& write) {
    constexpr std::int32_t kUnit = 77;
    const std::string path = testing_child::capture_path(tag, "txt");
    EXPECT_TRUE(unit_io::attach_file(kUnit, path));
    write(kUnit);
    unit_io::detach(kUnit);
    return testing_child::read_file(path);
  }

  static std::string captured(const std::string& tag) { return testing_child::read_captured(tag).out; }

  std::string e_ = std::string(70, ' ');
  std::int32_t next_el_ = 1, next_arg_ = 1, next_varg_ = 1;
  std::int64_t next_map_ = 1;
};

}  // namespace hv::value_tables
