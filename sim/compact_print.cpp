// Compact printing of component numbers in runs within a line width.
#include "sim/compact_print.h"

#include <algorithm>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

// Prints component numbers compactly by cutting them into runs of consecutive values and filling
// one line after another. The line filler finds each run and hands it to the run printer, which
// writes three or more numbers as one range and fewer singly; the free width `chleft` passes
// between them. A range is placed whole or not at all, while a run of two may be split over lines.
// The outer loop resumes after the last number placed.
void prseqc(std::span<const std::int32_t> comp, std::int32_t stseq, std::int32_t endseq, std::int32_t width,
            std::int32_t& chleft, std::string& line, std::int32_t& newdn, bool& isroom, std::string& errmes) {
  CallName cn("PRSEQC");
  tstlei(1, stseq, "E 1 110", errmes);
  tstlei(stseq, endseq, "E 1 120", errmes);
  newdn = 0;
  if (endseq - stseq >= 2) {
    prdshc(comp[static_cast<std::size_t>(stseq - 1)], comp[static_cast<std::size_t>(endseq - 1)], width, chleft,
           line, isroom, errmes);
    if (isroom) newdn = endseq - stseq + 1;
    return;
  }
  isroom = true;
  for (std::int32_t j = stseq; j <= endseq; ++j) {
    prnumc(comp[static_cast<std::size_t>(j - 1)], 1, width, chleft, line, isroom, errmes);
    if (!isroom) return;
    ++newdn;
  }
}

void prcmpc(std::int32_t ndim, std::span<const std::int32_t> comp, std::int32_t total, std::int32_t nignor,
            std::int32_t maxwid, std::string& line, std::int32_t& actwid, std::int32_t& ndone, std::string& errmes) {
  CallName cn("PRCMPC");
  tstlei(0, nignor, "E 1 110", errmes);
  tstlei(1, total, "E 1 120", errmes);
  tstlei(total + nignor, ndim, "E 1 130", errmes);
  tstlei(1, maxwid, "E 1 140", errmes);
  const std::int32_t w = std::min(maxwid, kCompactLineMax);
  line.assign(static_cast<std::size_t>(kCompactLineMax), ' ');
  std::int32_t chleft = w;
  ndone = 0;
  const auto part = comp.subspan(static_cast<std::size_t>(nignor), static_cast<std::size_t>(total));
  std::int32_t k = 1;
  while (k <= total) {
    // `e` counts from 1, so `part[e]` is the number after the run's current end. For 3, 4, 5, 9,
    // 10 the runs are positions 1 to 3 and 4 to 5, printed as "3 - 5, 9, 10".
    std::int32_t e = k;
    while (e < total && part[static_cast<std::size_t>(e)] == part[static_cast<std::size_t>(e - 1)] + 1) ++e;
    std::int32_t newdn = 0;
    bool isroom = true;
    prseqc(part, k, e, w, chleft, line, newdn, isroom, errmes);
    // Added before the room check, so that the first number of a split pair is counted and not
    // printed again.
    ndone += newdn;
    if (!isroom) break;
    k = e + 1;
  }
  actwid = w - chleft;
}

void prcmp(std::int32_t unit, std::int32_t ndim, std::span<const std::int32_t> comp, std::int32_t total,
           std::int32_t nignor, std::int32_t maxwid, std::string& errmes) {
  CallName cn("PRCMP");
  std::string line;
  std::int32_t done = 0;
  // A `total` of 0 prints nothing; `prcmpc` itself requires at least 1.
  while (done < total) {
    std::int32_t actwid = 0;
    std::int32_t ndone = 0;
    prcmpc(ndim, comp, total - done, nignor + done, maxwid, line, actwid, ndone, errmes);
    // Without progress the loop would never end, so a width too small for the next item stops the
    // run.
    if (ndone == 0) {
      std::string msg = errmes;
      tf_set_message(msg, "E-No room to write next part");
      error_stop("PRCMP", msg, user_err_id);
    }
    hv_to_out('u', unit, " " + std::string(tf_trim(line)));
    done += ndone;
  }
}

}  // namespace hv
