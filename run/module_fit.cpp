// The check of the model tables against the generated model module.
#include "run/module_fit.h"

#include <array>
#include <cstdint>
#include <cstdlib>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "run/main_program.h"
#include "run/trevo12_numbers.h"

namespace hv {

namespace {

struct CoefShape {
  char tp;            // "i" integer, "r" real
  std::int32_t rank;  // number of argument sets
};

// The module's arrays, by coefficient number (trevo12_module.h).
constexpr std::array<CoefShape, trevo12::kNumCoefs> kShapes = {
    {{'i', 1}, {'i', 1}, {'i', 1}, {'i', 1}, {'r', 2}, {'r', 4}}};
// The module's real arrays are single precision.
constexpr bool kModuleDouble = false;

}  // namespace

void mgchkfit(std::string& errmes) {
  CallName cn("MGCHKFIT");
  const Mqmgcom1& m = mqmgcom1();
  bool fits = m.numcs == trevo12::kNumCoefs && mgbas1().usedoublec == kModuleDouble;
  for (std::size_t c = 0; fits && c < kShapes.size(); ++c)
    fits = c < m.cstp.size() && m.cstp[c] == kShapes[c].tp && m.csnind[c] == kShapes[c].rank;
  // The statement groups the module runs, each of the kind it runs it as
  // (the Command file's extra statements come after them).
  const auto kind_is = [&](std::int32_t g, const char* tp) {
    return g >= 1 && g <= m.numig && static_cast<std::size_t>(g) <= m.igtp.size() && m.igtp[g - 1] == tp;
  };
  fits = fits && m.numst >= trevo12::kNumSets && m.numig >= trevo12::kNumGroups;
  for (const std::int32_t g : trevo12::kSetGroupsFirst) fits = fits && kind_is(g, "st");
  for (const std::int32_t g : trevo12::kSetGroupsLast) fits = fits && kind_is(g, "st");
  for (const std::int32_t g : trevo12::kSubsetGroups) fits = fits && kind_is(g, "ss");
  for (const std::int32_t g : trevo12::kMappingGroups) fits = fits && kind_is(g, "mf");
  fits = fits && kind_is(trevo12::kReadGroup, "rd") && kind_is(trevo12::kFormula1Group, "fm") &&
         kind_is(trevo12::kFormula2Group, "fm") && kind_is(trevo12::kWriteGroup, "wr");
  if (fits) return;
  hv_to_out('t', 0,
            "\\\\n %% The Auxiliary Table file does not describe the coefficients\\\\n   that this program was "
            "generated for.");
  tf_set_message(errmes, "E-Auxiliary files do not fit this program");
  error_stop(mgprog::kProgramKind, errmes, user_err_id);
  std::abort();
}

}  // namespace hv
