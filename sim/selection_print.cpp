// Listing a component selection and describing one variable's choice.
#include "sim/selection_print.h"

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/textfield.h"
#include "sim/compact_print.h"

namespace hv {

// Writes out which components of each variable were chosen, on a unit or on the terminal. The
// component numbers of the variables stand one after another in a single list, so a variable's own
// numbers can only be found by knowing how many entries come before them. `whichc` keeps that
// position itself while it goes through the variables; `avlc` handles one variable and takes the
// position from its caller. Both check a count against the variable's size before using it.
void whichc(std::int32_t unit, std::int32_t nvar, std::span<const std::string> var,
            std::span<const std::int32_t> len1, std::span<const std::int32_t> numcom, std::int32_t mmlist,
            std::int32_t /*totlis*/, std::span<const std::int32_t> list, std::string_view descri, std::int32_t llinew,
            std::string& errmes) {
  CallName cn("WHICHC");
  tstlei(0, unit, "E 1 110", errmes);
  std::int64_t total = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(nvar); ++i) total += numcom[i];
  hv_to_out('u', unit, "\\\\n  TOTAL NUMBER OF ", std::string(tf_trim(descri)), " VARIABLES IS ",
            std::to_string(total), ".\\\\n    THEY ARE AS FOLLOWS:\\\\n");
  std::int32_t pos = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(nvar); ++i) {
    const std::int32_t n = numcom[i];
    // A variable with nothing chosen gets no line and leaves `pos` alone.
    if (n == 0) continue;
    tstlei(0, n, "E 1 110", errmes);
    tstlei(n, len1[i], "E 1 120", errmes);
    const std::string name(tf_trim(var[i]));
    // A fully chosen variable has no entries in `list`, so `pos` moves only in the other branch.
    // With sizes 3, 4, 5 and counts 3, 2, 1, the second variable reads from offset 0 and the third
    // from offset 2.
    if (n == len1[i]) {
      hv_to_out('u', unit, " All ", std::to_string(n), " components of '", name, "'");
    } else {
      hv_to_out('u', unit, " Just ", std::to_string(n), " of the ", std::to_string(len1[i]), " components of '", name,
                "' -- namely components:");
      prcmp(unit, mmlist, list, n, pos, llinew, errmes);
      pos += n;
    }
  }
}

void avlc(std::string_view desc, std::int32_t /*nvar*/, std::int32_t wanted, std::span<const std::string> var,
          std::span<const std::int32_t> vectle, std::span<const std::int32_t> comp, std::int32_t mmlist,
          std::int32_t /*totlis*/, std::span<const std::int32_t> list, std::int32_t nlistu, std::int32_t llinew,
          std::string& errmes) {
  CallName cn("AVLC");
  const auto w = static_cast<std::size_t>(wanted - 1);
  const std::int32_t k = comp[w];
  const std::int32_t n = vectle[w];
  // Unlike `whichc`, which passes over a count of zero, this needs at least one chosen component.
  tstlei(1, k, "E 1 110", errmes);
  tstlei(k, n, "E 1 120", errmes);
  const std::string name(tf_trim(var[w]));
  const std::string d(tf_trim(desc));
  hv_to_out('t', 0, " ");
  if (k == n) {
    // With a blank description or "original" there is no choice worth naming, so only the size is
    // told.
    if (!d.empty() && d != "original") {
      hv_to_out('t', 0, " All ", std::to_string(n), " components of variable '", name, "' are\\\\n     ", d, ".");
    } else {
      hv_to_out('t', 0, " Variable '", name, "' has ", std::to_string(n), " components.");
    }
  } else {
    hv_to_out('t', 0, " Just ", std::to_string(k), " of the ", std::to_string(n), " components of variable '", name,
              "' are\\\\n   ", d, ". These are components numbered:");
    prcmp(0, mmlist, list, k, nlistu, llinew, errmes);
  }
  hv_to_out('t', 0, " ");
}

}  // namespace hv
