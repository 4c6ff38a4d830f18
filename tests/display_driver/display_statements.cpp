// The statement pass of the display driver: the program generated for
// trevo12 with, after its WRITE, two more sets (DOMIND, the domestic
// elements of SRCIND, and NONE, an empty set), a SUBSET statement for each
// (both in SRCIND) and six DISPLAY statements (display_numbers.h). The
// model keeps trevo12's coefficients and statement numbers, so trevo12's
// statement pass and formula routines are compiled here, the pass under
// another name; this file stands for the whole of trevo12_statements.cpp in
// the driver, and the `m00001` below is the one the run's passes call.
#define m00001 trevo12_m00001
#include "run/trevo12_statements.cpp"
#undef m00001

#include "display_numbers.h"
#include "run/module_fit.h"

namespace hv::trevo12 {

// The groups after trevo12's are of the kinds the pass runs them as; the
// check of trevo12's own groups at set-up does not reach them.
void check_groups_after_write(std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const auto kind_is = [&](std::int32_t g, const char* tp) {
    return g <= m.numig && static_cast<std::size_t>(g) <= m.igtp.size() && m.igtp[static_cast<std::size_t>(g - 1)] == tp;
  };
  bool fits = true;
  for (std::int32_t g : display_model::kSetGroups) fits = fits && kind_is(g, "st");
  for (std::int32_t g : display_model::kSubsetGroups) fits = fits && kind_is(g, "ss");
  for (std::int32_t g = display_model::kFirstDisplayGroup; g <= display_model::kLastDisplayGroup; ++g)
    fits = fits && kind_is(g, "ds");
  if (!fits) refuse_unfit_tables(errmes);
}

// trevo12's statements, then those after its WRITE. trevo12's pass ends
// with the range checks of initial values; they test no value of this
// model (it has no range restriction), so their place before the
// statements that follow the WRITE changes nothing.
void m00001(const StatementPassArgs& a, std::string& errmes) {
  check_groups_after_write(errmes);
  trevo12_m00001(a, errmes);
  if (failed(errmes)) return;
  for (std::int32_t g : display_model::kSetGroups) {
    mgst("mg", g, a.sertab, errmes);
    if (failed(errmes)) return;
  }
  for (std::int32_t g : display_model::kSubsetGroups) {
    subset_statement(g, errmes);
    if (failed(errmes)) return;
  }
  for (std::int32_t g = display_model::kFirstDisplayGroup; g <= display_model::kLastDisplayGroup; ++g) {
    mgdorwd(g, errmes);
    if (failed(errmes)) return;
  }
}

}  // namespace hv::trevo12
