// The two steps that apply the checks of the Auxiliary Table file's header
// table (model/aux_header_table.h): those of the tables as a whole, in the
// order of their steps, and those of one header as it is read.
#include "model/aux_table_rules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/aux_header_table.h"
#include "model/aux_table_rules_support.h"

namespace hv {

void check_aux_tables(std::int32_t axtun) {
  std::vector<const AuxRule*> rules;
  for (const AuxHeaderRow& r : aux_header_rows())
    for (const AuxRule& rule : r.rules)
      if (rule.check != nullptr && rule.stage == AuxStage::tables) rules.push_back(&rule);
  std::sort(rules.begin(), rules.end(), [](const AuxRule* a, const AuxRule* b) { return a->step < b->step; });
  for (const AuxRule* rule : rules) rule->check(axtun);
}

// A reader naming a header that has no row or no check of this stage would
// check nothing: that is the program's own fault.
void check_as_read(std::int32_t axtun, std::string_view header) {
  const AuxHeaderRow& r = aux_rules::row(header);
  bool any = false;
  for (const AuxRule& rule : r.rules) {
    if (rule.check == nullptr || rule.stage != AuxStage::read) continue;
    rule.check(axtun);
    any = true;
  }
  if (!any) {
    std::string e(70, ' ');
    tf_set_message(e, "E-No rule for header " + std::string(header) + " as it is read");
    error_stop("CHECK_AS_READ", e, prog_err_id);
  }
}

std::vector<AuxRuleHeader> aux_rule_headers() {
  std::vector<AuxRuleHeader> out;
  for (const AuxHeaderRow& r : aux_header_rows())
    for (const AuxRule& rule : r.rules)
      if (rule.check != nullptr) out.push_back({r.header, rule.stage == AuxStage::read});
  return out;
}

}  // namespace hv
