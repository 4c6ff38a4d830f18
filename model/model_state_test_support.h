// Test support: a fresh model run for the model-table tests: the run state
// started with the file layer's standard switches, the set, subset and
// coefficient tables emptied, and sets and coefficients added to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/code_arrays.h"
#include "model/coef_tables.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "sys/filetest_support.h"
#include "sys/switches.h"

namespace hv::model_state {

// Run state started under the standard switches, HAR-file errors not
// handled by the library.
inline void start_switched_run(std::string& e) {
  testing_child::start_run_state();
  filetest::standard_switches();
  hvseha("off", e);
}

// The model's set, subset and coefficient tables and its subset maps emptied.
inline void reset_model_tables() {
  reset_mqmgcom1();
  reset_code_arrays();
  reset_set_neighbours();
  reset_mgbas1();
  reset_subset_map_store();
}

// Set `name` with known element names, held from element `next_el` on.
inline void add_named_set(const std::string& name, const std::vector<std::string>& elements, std::int32_t& next_el) {
  Mqmgcom1& m = mqmgcom1();
  const auto k = static_cast<std::size_t>(m.numst++);
  m.stnam[k] = tf_fit(name, 12);
  m.sttp[k] = 'n';
  m.ssz[k] = static_cast<std::int32_t>(elements.size());
  m.stadd[k] = next_el;
  m.stelst[k] = 'k';
  m.stvodurar[k] = 'n';
  for (const std::string& e : elements) dxinc3().stel[static_cast<std::size_t>(next_el++ - 1)] = tf_fit(e, 12);
}

// Allocated coefficient `name` of type `tp` over the sets `args`, its
// argument sets held from `next_arg` on; returns its number.
inline std::int32_t add_allocated_coef(const std::string& name, char tp, const std::vector<std::int32_t>& args,
                                       std::int32_t& next_arg) {
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t c = ++m.numcs;
  const auto i = static_cast<std::size_t>(c - 1);
  const auto nargs = static_cast<std::int32_t>(args.size());
  m.csnam[i] = tf_fit(name, 12);
  m.cstp[i] = tp;
  m.csnind[i] = nargs;
  m.csstnp[i] = next_arg;
  m.csvodurar[i] = 'n';
  m.csiufm[i] = 'n';
  m.csisallocated[i] = true;
  for (std::int32_t k = 1; k <= 7; ++k) {
    const auto arg = static_cast<std::size_t>(k - 1);
    m.csdim[at7(m.mmncs, c, k)] = k <= nargs ? m.ssz[static_cast<std::size_t>(args[arg] - 1)] : 1;
  }
  for (std::int32_t s : args) m.csstn[static_cast<std::size_t>(next_arg++ - 1)] = s;
  return c;
}

}  // namespace hv::model_state
