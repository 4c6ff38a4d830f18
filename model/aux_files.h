// Opening the auxiliary files of a model program (`mgoaxf`): the names of
// the Auxiliary Statement and Table files (the program's own path without
// ".exe" when it is known; otherwise the Command file's "auxiliary files =
// <name> ;", where "<cmf>" stands for the Command file's name without
// ".cmf"; otherwise the preset model name), the Statement file tested,
// split by loops and opened as an unformatted sequential file, and the
// Table file opened as a Header Array file whose creation text is echoed.
// Caller "mg" uses the suffixes ".axs"/".axt"; any other caller (the
// interpreter, "dx") ".dxs"/".dxt", with its own dialogue when there is no
// Command file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cmf/hvcm.h"

namespace hv {

// `axsfil`, `axtfil`: 512-character names without suffix, in and out.
void mgoaxf(std::string_view caller, std::string& axsfil, std::string& axtfil, std::int32_t& axsun,
            std::int32_t& axtun, bool& axsop, bool& axtop, bool iscmdf, Hvcm& cm, std::string& errmes);

}  // namespace hv
