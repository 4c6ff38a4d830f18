// Range-check and assertion warning counts and their summaries.
#include "model/warning_summaries.h"

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/mgbas1.h"
#include "model/range_warnings.h"

namespace hv {

// Keeps the run's tally of failed range tests and assertions in the shared `mgrcw1` and `mgbas1`,
// and turns it into closing messages. Failures are counted between the two calls, so a second
// `mgirwa` in mid-run would drop what was counted so far. `mgerwa` only reads the counters: it
// writes nothing when they are all zero, and a further call would write the same text again.
void mgirwa(std::string& /*errmes*/) {
  Mgrcw1& w = mgrcw1();
  w.ninrw = w.nudrw = w.nexrw = 0;
  w.mxinrw = w.mxudrw = w.mxexrw = 5;
  Mgbas1& b = mgbas1();
  b.naswn = 0;
  b.mxaswn = 5;
  b.mxassfailpos = 20;
}

void mgerwa(std::string& /*errmes*/) {
  const Mgrcw1& w = mgrcw1();
  const std::int32_t total = w.ninrw + w.nudrw + w.nexrw;
  if (total > 0) {
    hv_to_out('t', 0, "\\\\n %%WARNING. There have been ", str_from_int(total),
              " range-check warnings.\\\\n  [Search for '%% Test that ' in your log \\\\n"
              "    file to see the first few of each type of these warnings.]");
    // The kinds go into an 80-character field after one blank.
    std::string kinds = " ";
    // Each kind brings its own trailing blank, so any mix joins without separators; all three
    // together take 30 characters.
    if (w.ninrw > 0) kinds += "Initial ";
    if (w.nudrw > 0) kinds += "Updated ";
    if (w.nexrw > 0) kinds += "Extrapolated ";
    kinds = tf_fit(kinds, 80);
    hv_to_out('t', 0, "  These warnings relate to the following types of values:\\\\n", tf_trim(kinds));
    hvwrn("in", 1);
  }
  const Mgbas1& b = mgbas1();
  if (b.naswn > 0) {
    hv_to_out('t', 0, "\\\\n %%WARNING. There have been ", str_from_int(b.naswn),
              " warnings that an assertion failed.\\\\n  [Search for \"%% Assertion \" or \"%% This assertion\""
              "\\\\n in your log file to see the first few of these warnings.]");
    hv_to_out('t', 0,
              " The values of the Coefficients and Variables involved in  these assertion failures are in Header "
              "Array file\\\\n  \"",
              tf_trim(b.assertfailfilename), "\".");
  }
}

}  // namespace hv
