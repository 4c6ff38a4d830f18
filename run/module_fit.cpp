// The check of the model tables against the generated model module.
#include "run/module_fit.h"

#include "cmf/result_units.h"
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "run/main_program.h"
#include "run/trevo12_numbers.h"
#include "sys/inquire.h"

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
  // The sets of each coefficient's arguments, and of each mapping, are
  // those the module's arrays and loops are built on.
  const auto arg_sets_are = [&](std::int32_t c, std::span<const std::int32_t> want) {
    const auto i = static_cast<std::size_t>(c - 1);
    if (i >= m.csstnp.size() || m.csnind[i] != static_cast<std::int32_t>(want.size())) return false;
    for (std::size_t k = 0; k < want.size(); ++k) {
      const std::int64_t at = static_cast<std::int64_t>(m.csstnp[i]) - 1 + static_cast<std::int64_t>(k);
      if (at < 0 || at >= static_cast<std::int64_t>(m.csstn.size()) || m.csstn[static_cast<std::size_t>(at)] != want[k])
        return false;
    }
    return true;
  };
  for (std::size_t c = 0; fits && c < trevo12::kMappings.size(); ++c) {
    const auto& mp = trevo12::kMappings[c];
    const std::array<std::int32_t, 1> domain = {mp[0]};
    fits = arg_sets_are(static_cast<std::int32_t>(c + 1), domain) && m.csmpdm[c] == mp[0] && m.csmpcd[c] == mp[1];
  }
  fits = fits && arg_sets_are(trevo12::kFlow, trevo12::kFlowSets) && arg_sets_are(trevo12::kIrio4d, trevo12::kIrio4dSets);
  if (!fits) refuse_unfit_tables(errmes);
}

void refuse_unfit_tables(std::string& errmes) {
  hv_to_out('t', 0,
            "\\\\n %% The Auxiliary Table file does not describe the coefficients\\\\n   that this program was "
            "generated for.");
  hvtun(mgun1().axsun);
  hvtun(mgun1().axtun);
  tf_set_message(errmes, "E-Auxiliary files do not fit this program");
  error_stop(mgprog::kProgramKind, errmes, user_err_id);
  std::abort();
}

}  // namespace hv
