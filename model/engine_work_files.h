// Saving engine stores to their work files and reading them back, so that
// a group is held in memory only while it is needed. Five work files
// (units and use flags in `EngineWorkFiles`, cmf/result_units.h) serve five
// groups:
//   MSTSOL      `mgwdmstsol` saves and leaves a one-row placeholder,
//               `mgarmstsol` allocates at full size and reads back,
//               `readpartmstsol` fetches one column from memory or file;
//   SOL1        `mgwdsol1` / `mgarsol1`: FULSOL, CPMSOL, and LSTSOL for the
//               methods "gragg" and "midpt";
//   MV          `mgwmvk` / `mgrmvk` write / read the convergence figures,
//               `mgwdmv` saves and releases, `mgarmv` re-allocates and reads;
//   FGA         `mgwfga` / `mgrfga` / `mgarfga` for VNFGA; `mgardatnfga`
//               re-allocates DATNFGA (no file);
//   simulation  `mgwdsimwk` saves the level values, the end solutions and
//               the column arrays and releases them, `mgarsimwk` reads them
//               back and stops ("E-NHERE,...") when a count on the file is
//               not the one in memory.
// A work file holds only the last state saved: each save and restore
// rewinds it first. It is a sequence of record chains (har/record_chains.h),
// one per array or per column, in the order the routines give. A routine
// whose work file is not in use does nothing, or only releases and
// re-allocates its group, as each says.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

void mgwdmstsol(std::int32_t ntowrite, bool debg123, std::string& errmes);
void mgarmstsol(bool doread, std::int32_t& ntoread, bool debg123, std::string& errmes);
void readpartmstsol(std::int32_t thissubto, std::int32_t thismstsl, std::int32_t dimworkarray,
                    std::span<float> workarray, std::string& errmes);

void mgwdsol1(std::int32_t ntowrite, std::string_view method, std::string& errmes);
void mgarsol1(bool doread, std::int32_t& ntoread, std::string_view method, std::string& errmes);

void mgwmvk(std::string& errmes);
void mgrmvk(std::string& errmes);
void mgwdmv(std::string& errmes);
void mgarmv(bool doread, std::string& errmes);

void mgwfga(std::string& errmes);
void mgrfga(std::string& errmes);
void mgarfga(bool doread, std::string& errmes);
void mgardatnfga(std::string& errmes);

void mgwdsimwk(std::int32_t totcol, bool dowrite, std::string& errmes);
void mgarsimwk(std::int32_t totcol, std::string& errmes);

}  // namespace hv
