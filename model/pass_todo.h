// The to-do flags of a pass (`mgrftd`): which statement groups the pass
// carries out (`DOIG`) and which coefficients it needs (`CSCALC`), worked
// out from the model tables by a backward sweep over the groups, loops
// swept as often as they have groups, repeated while the late additions
// of the preliminary and second VoduRar passes change a flag.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// The pass and the run switches the flags depend on.
struct PassTodoInput {
  bool prelim = false, dopre = false;
  bool vodurarpass1 = false, vodurarpass2 = false, vodurarpass3 = false;
  std::int32_t kstep = 1, kmstsl = 1, ksint = 1;
  bool doalli = false;
  bool dowr = false, dods = false, doas = false, dowro = false, dodso = false, doaso = false;
  bool wtalls = false, dsalls = false;
  bool pgdsim = false, doeq = false;
  bool alluc1 = false, alluc2 = false, slcasc = false;
  bool dolev = false;
  std::int32_t numigo = 0, numucs = 0;
  char inrtst = 'n';
  bool cpdoac = false, cpfstpasdoneaccrun = false;
  char homotypetocheck = ' ', doasch = 'y';
  std::int32_t axtun = 0;  // the Auxiliary Table file, for "CSRC"
};

// Rewrites DOIG and CSCALC of the model tables. Every failure stops the run.
void mgrftd(const PassTodoInput& in, std::string& errmes);

}  // namespace hv
