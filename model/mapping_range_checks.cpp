// Range and onto checks of set mappings.
#include "model/mapping_range_checks.h"

#include <cstdlib>
#include <vector>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/map_checks.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"

namespace hv {

namespace {

// Checks the values of a set mapping against the size of its codomain and, for an onto mapping,
// looks for elements that no value reaches. `mgchmr` consults the dictionary of `map_checks`
// first, then marks the reached elements in one pass, and the onto check reads those marks. Either
// failure prints all its lines before `stop` ends the run.
std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }

[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop("MGCHMR", errmes, cls);
  // Keeps the [[noreturn]] promise should `error_stop` ever come back.
  std::abort();
}

std::string trimmed(std::string_view s) { return std::string(tf_trim(s)); }

}  // namespace

void mgchmr(std::int32_t dothis, std::int32_t csno, std::string& errmes) {
  if (dothis == 0) return;
  dict_str_int& checked = map_checks();
  const str key = map_check_key_mapping(csno);
  if (dict_str_int_haskey(checked, key)) return;
  // Entered before any value is looked at, so the key means that the check was begun, not that it
  // passed.
  dict_str_int_set(checked, key, 1);

  const Mqmgcom1& m = mqmgcom1();
  const std::int32_t dom = m.csmpdm[at(csno)], cod = m.csmpcd[at(csno)];
  const char ontoch = m.csmptp[at(csno)].empty() ? ' ' : m.csmptp[at(csno)][0];
  const std::int32_t ndom = m.ssz[at(dom)], ncod = m.ssz[at(cod)];
  const std::int32_t* v = mgctp_ints(csno, errmes);
  const std::string name = trimmed(m.csnam[at(csno)]);

  // One pass marks the codomain elements reached and notes any value out
  // of range; the lines for those values come from a second pass.
  std::vector<char> hit(static_cast<std::size_t>(ncod), 0);
  bool out_of_range = false;
  for (std::int32_t i = 0; i < ndom; ++i) {
    // Subtracting 1 as unsigned lets one comparison reject both ends: with ncod 5, the value 5
    // becomes 4 and passes, while 0 wraps to 4294967295 and fails.
    const auto k = static_cast<std::uint32_t>(v[i]) - 1u;
    if (k < static_cast<std::uint32_t>(ncod))
      hit[k] = 1;
    else
      out_of_range = true;
  }
  if (out_of_range) {
    for (std::int32_t i = 1; i <= ndom; ++i) {
      const std::int32_t x = v[at(i)];
      if (x >= 1 && x <= ncod) continue;
      hv_to_out('t', 0, "\\\\n %% The value ", std::to_string(x), " in position ", std::to_string(i),
                " of set mapping '", name, "'\\\\n     is out of range.");
      hv_to_out('t', 0, " (This value should be between 1 and ", std::to_string(ncod), ".)");
    }
    stop(errmes, "E-Set mapping goes out of range", user_err_id);
  }

  // With '?' only the range matters, and that has been checked by now; any other code but 'o' is a
  // program error.
  if (ontoch == '?') return;
  if (ontoch != 'o') stop(errmes, std::string("E-Unexpected ONTOCH: ") + ontoch, prog_err_id);
  const std::string dname = trimmed(m.stnam[at(dom)]), cname = trimmed(m.stnam[at(cod)]);
  bool missed = false;
  for (std::int32_t j = 1; j <= ncod; ++j) {
    if (hit[at(j)]) continue;
    if (!missed) hv_to_out('t', 0, " ");
    missed = true;
    // Names are printed only for a codomain marked 'k'. Its elements lie consecutively from
    // `stadd`: if that is 11, element 3 is entry 13.
    if (m.stelst[at(cod)] == 'k') {
      hv_to_out('t', 0, " %% Set mapping \"", name, "\" is not onto since nothing from");
      hv_to_out('t', 0, "  set \"", dname, "\" maps onto element \"",
                trimmed(dxinc3().stel[at(m.stadd[at(cod)] + j - 1)]), "\" of set \"", cname, "\".");
    } else {
      hv_to_out('t', 0, " %% Set mapping \"", name, "\" is not onto since nothing from\\\\n  set \"", dname,
                "\" maps onto element number ", std::to_string(j), " of set \"", cname, "\".");
    }
  }
  if (missed) stop(errmes, "E-Mapping " + tf_fit(m.csnam[at(csno)], 12) + " is not onto", user_err_id);
}

}  // namespace hv
