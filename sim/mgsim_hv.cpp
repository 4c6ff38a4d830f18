// The one-simulation driver and its start-of-pass lines.
#include "sim/mgsim_hv.h"


namespace hv {

namespace {
MgsimHv g_mgsim_hv;
}  // namespace

MgsimHv& mgsim_hv() { return g_mgsim_hv; }
void reset_mgsim_hv() { g_mgsim_hv = MgsimHv(); }

void output_sim_info(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

void mgsim_opt(std::string_view, bool, bool& use48, bool&, bool, std::string_view, std::span<const std::string>, bool,
               std::string_view, std::int32_t, std::int32_t, std::int32_t&, std::int32_t, bool, double, double, bool,
               std::int32_t, std::int32_t, float&, std::string_view, std::string_view, bool, bool, std::string&) {
  use48 = true;
}

}  // namespace hv
