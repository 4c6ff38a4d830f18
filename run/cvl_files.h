// The coefficient-value files of a run (`mgwacv`): the Solution
// Coefficients (SLC) file, the post-simulation (UDC) file, its temporary
// twin of one multi-step calculation, the tables of the AVC file and the
// Coefficient Values (CVL) file of a run that does not simulate. Each is a
// Header Array file of model tables (set sizes and names, element names,
// subset maps, READ statements, coefficients) followed by one header of
// values per coefficient ("0001" ...).
//
// Also the calls that the end of a pass makes (`coefficient_value_files`):
// which kinds, with which selection of tables, in which pass, and the
// averages of the AVC file after them (run/avc_file.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

struct MgwacvArgs {
  std::string stssact = "all     ";  // "all", "notstss", "juststss" or "none"
  std::int32_t cwkun = 0;            // not used
  std::string acttp = "slc   ";      // "slc", "udc", "avc", "udctmp" or "top"
  std::int32_t udcun = 0;
  std::string udcfil = std::string(512, ' ');
  std::int32_t avcun = 0;
  std::int32_t kmstsl = 1;
  std::int32_t axtun = 0;             // not used
  std::int32_t numucs = 0;            // coefficients that are not system-initiated
  std::int32_t mmr = 0, mmc = 0, mmrdr = 0;  // not used
  bool echo1 = false;
  bool fstpas = false;
  std::int32_t numcp = 0;
  bool wrcvl = false;
  std::string cvlfil = std::string(512, ' ');  // not used
  bool slcasc = false;
  // The VoduRar passes this run makes (`psimmod1`).
  bool dovodurarpass1 = false, dovodurarpass3 = false;
  // An AVC file is written: a new SLC file to be deleted is kept until
  // the averages have read it.
  bool wravc = false;
};

void mgwacv(const MgwacvArgs& a, std::string& errmes);

// The header name of coefficient c in a file of the given kind: "0007",
// or in VoduRar pass 1 with the kind "slc" "U007" ("[123" for 6123).
std::string coefficient_header(std::int32_t c, bool updated_in_pass1, std::string& errmes);

// What the end of a pass knows when it writes the coefficient-value files.
struct CoefficientFilesPass {
  MgwacvArgs base;       // units, names, counts and switches of the run
  bool slc = false;      // the SLC file is written
  bool udc = false;      // the UDC file is written
  bool first = false;    // first pass of the first subinterval begun
  bool dovodurarpass2 = false;
  std::string slcfil = std::string(512, ' ');
};

// The calls of the end of a pass: in the first pass "slc"; in VoduRar
// passes 1 and 3 "slc", "udc" and "avc" as written, then the averages.
// Each table header reaches a file once: the first pass leaves the set
// tables to VoduRar pass 3 only when that pass is made, and VoduRar pass 1
// adds only values to the SLC file.
void coefficient_value_files(const CoefficientFilesPass& p, std::string& errmes);

}  // namespace hv
