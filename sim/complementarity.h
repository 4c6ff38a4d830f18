// Complementarity settings and passes: the tolerances read from the Command
// file (`mgcpbt`), the closure and shocks of the next run from the state
// characters (`mgcpep`), and the settings of the approximate run
// (`mgcppr`).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cmf/hvcm.h"

namespace hv {

// Fills CPEACTOL and CPBACTOL of `dxcomp` (model/engine_counts.h): from the
// "complementarity tolerance / expression_tolerance / variable_tolerance ="
// statements when `iscmdf`, else (and where none applies) 2.0E-5.
void mgcpbt(bool iscmdf, Hvcm& cm, std::string& errmes);

// One component list (counts, entries and their number).
struct CpList {
  std::span<std::int32_t> cmp;
  std::int32_t& tlst;
  std::span<std::int32_t> lst;
};

// From the characters CPXNAP ("x"/"n") and CPSHAP ("y"/"n"), one per
// component of the `numcvc` condensed-system variables (`cvcncp` each),
// the exogenous, endogenous and shocked lists; capacity `mmlist`.
void mgcpep(std::string_view cpxnap, std::string_view cpshap, std::int32_t numcvc,
            std::span<const std::int32_t> cvcncp, std::int32_t mmlist, CpList ex, CpList end, CpList sh,
            std::string& errmes);

// The run settings that the approximate run changes.
struct CpRunSettings {
  std::string method;  // 6 characters
  std::int32_t nmstsl = 0;
  std::span<std::int32_t> mstsl;
  std::int32_t nmstps = 0;
  bool extrap = false, autacc = false;
  bool svef = false, dsalls = false, wtalls = false;
  bool dowr = false, dods = false;
};

// Switches `s` to the approximate run ("approx"); refuses an existing
// Equations and BCV file and runs without levels results. The settings of
// the first subinterval's call are kept for the rest of the run.
void mgcppr(std::string_view which, std::int32_t cpstar, bool cpskac, CpRunSettings& s, std::int32_t nsint,
            bool dolev, bool usoebc, std::int32_t ksinta, std::string& errmes);

// What `mgcppr` keeps between calls.
struct Mgcppr {
  std::int32_t nstep = 0, nmstp0 = 0;
  bool extra0 = false, dowr0 = false, dods0 = false;
};
Mgcppr& mgcppr_state();
void reset_mgcppr();

}  // namespace hv
