// Shared aids of the Command-file tests: the run state the reader needs, a
// statement store filled by the reader from given lines (both passes, as
// the model program runs them), and the terminal output of a call.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmf/hvcm.h"
#include "cmf/prototypes.h"
#include "core/callstack.h"
#include "core/state.h"
#include "core/testing_child.h"
#include "model/mgbas1.h"
#include "model/small_stores.h"
#include "sys/filetest_support.h"

namespace hv::cmftest {

// Switches of a run without log, echo or recovery; fresh Command-file and
// debug records.
inline void fresh_run() {
  testing_child::start_run_state();
  for (int p : {10, 12, 15, 17}) hvrun().pos(p) = 'n';
  filetest::reset_registry();
  reset_hvcm();
  reset_mgbas1();
  mgdebg() = Mgdebg();
}

// Loads `lines` as the in-memory Command file and stores its statements
// (counting pass, store sized, storing pass). The reader's echo is
// discarded.
inline void store_lines(const std::vector<std::string>& lines) {
  fresh_run();
  std::string errmes(70, ' ');
  filetest::terminal_of([&] {
    hvalcmfl(static_cast<std::int32_t>(lines.size()), errmes);
    Hvcm& cm = hvcm();
    for (std::size_t i = 0; i < lines.size(); ++i) cm.put_cmfline(static_cast<std::int32_t>(i + 1), lines[i]);
    cm.numcmflines = static_cast<std::int32_t>(lines.size());
    hvalcm("p", 1, 1, errmes);
    mgrcmf(true, errmes);
    hvalcm("d", cm.ncm, cm.st(1), errmes);
    mgrcmf(false, errmes);
  });
}

// The terminal output of `f`.
template <class F>
std::string terminal_of(F&& f) {
  return filetest::terminal_of(std::forward<F>(f));
}

}  // namespace hv::cmftest
