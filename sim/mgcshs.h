// The check of the shocked components after a calculation: every exogenous
// component must come out with exactly its shock (a shocked one with its
// shock, an unshocked one with zero). The first failure is recorded for the
// end of the run and all are counted; at the end of the simulation the
// shocks are written over the computed values of the shocked components.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// The run's record of failures (`shsolcheck1`, `shsolcheck2`): cleared by
// the main program at the start of the run, reported at its end.
struct Shsolcheck {
  bool shsolcheckfatalerror = false;
  float shsolcheckerrorreal = 0.0f;
  std::int32_t numshsolfatalerrors = 0;
  std::array<std::string, 5> shsolcheckmess{std::string(80, ' '), std::string(80, ' '), std::string(80, ' '),
                                            std::string(80, ' '), std::string(80, ' ')};
};
Shsolcheck& shsolcheck();
void reset_shsolcheck();

// `whencalled`: "endmstsl" (after multi-step calculation `kmstsl`), "end"
// (end of the simulation) or "endint" (end of subinterval `ksint`, which
// covers `silen` after `sidone`). The given lists "OREX" and "SHCK" are
// read from the shock work file on `swkun`. `pgdocpsim` is not used.
void mgcshs(std::string_view whencalled, std::int32_t swkun, std::int32_t kmstsl, std::int32_t ksint,
            bool pgdocpsim, double sidone, double silen, std::string& errmes);

}  // namespace hv
