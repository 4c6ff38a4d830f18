// The servant test fixture's model tables and behaviour lines.
#include "servant_fixture.h"

#include <fstream>
#include <sstream>

#include "core/textfield.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"

namespace hv::servant_fixture {

// Builds two small sets, the second a subset of the first, in the shared model tables; unfilled,
// it stops at sizes of -1 and zero starts. The other functions write and read back each servant's
// behaviour as a comment-style line in a command file, and compute predictable numbers.
void model_tables(bool filled, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  m.numst = m.mmnst = 2;
  m.ssz.assign(2, -1);
  m.stadd.assign(2, 0);
  m.numss = m.mmnss = 1;
  m.ssltsn = {2};
  m.ssbgsn = {1};
  m.ssios.assign(1, 0);
  m.ssmpst.assign(2, 0);
  m.numrd = 1;
  m.rdtxor.assign(1, ' ');
  allel(dxinc3().el_held ? "d" : "p", 5, errmes);
  if (!filled) return;
  // Starts are 1-based: a, b, c fill elements 1 to 3, then b, c fill 4 and 5.
  m.ssz = {3, 2};
  m.stadd = {1, 4};
  const char* names[] = {"a", "b", "c", "b", "c"};
  for (int i = 0; i < 5; ++i) dxinc3().stel[static_cast<std::size_t>(i)] = tf_fit(names[i], 12);
  dxinc1().tpstel = 5;
  Dxinc6& d6 = dxinc6();
  allssm(d6.held ? "d" : "p", 2, errmes);
  d6.ssmp[0] = 2;
  d6.ssmp[1] = 3;
  d6.nssmp = 2;
  // Subset 1's map runs from 1 up to, but excluding, 3: positions 2 and 3, b and c in the larger
  // set.
  m.ssmpst = {1, 3};
  m.rdtxor = {'y'};
}

std::string behaviour_line(std::int32_t k, const std::string& behaviour) {
  return "! test servant " + std::to_string(k) + " = " + behaviour + " ;";
}

std::string behaviour_in(const std::string& cmffile, std::int32_t k) {
  std::ifstream in(cmffile);
  const std::string head = "! test servant " + std::to_string(k) + " = ";
  std::string line;
  while (std::getline(in, line)) {
    // The head ends in " = ", so servant 1 doesn't match servant 12's line.
    if (line.rfind(head, 0) != 0) continue;
    std::istringstream rest(line.substr(head.size()));
    std::string word;
    rest >> word;
    return word;
  }
  // Also reached when the file can't be opened.
  return "finish";
}

float solution_value(std::int32_t k, std::int32_t i, std::int32_t j) {
  // For example, (2, 3, 1) gives 231.
  return static_cast<float>(100 * k + 10 * i + j);
}

float ratio(std::int32_t k, std::int32_t which) { return static_cast<float>(k) + 0.1f * static_cast<float>(which); }

}  // namespace hv::servant_fixture
