// Run-wide names and options of a model program (`mgbas1`): the values of
// the program's own command-line options for the Command file (parameters
// "-p<d>=" and "-newcmf="), the names of the first and the new Command file,
// the run's result-file names and the run-wide switches read across the
// library. One process-wide record, reached through `mgbas1()`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hv {

inline constexpr int kNumCmfParams = 10;  // parameters <p0> to <p9>

struct Mgbas1 {
  Mgbas1();

  // Command-file parameters and the new Command file (entries 0 to 9).
  std::array<std::string, kNumCmfParams> cmfparam;  // c512, blank
  std::array<bool, kNumCmfParams> cmfparamset{};
  std::array<std::int32_t, kNumCmfParams> lencmfparam{};
  bool newcmfsetcommandline = false;
  std::string newcmfnamecommandline;  // c512
  bool newcmffilewritten = false;
  std::string origcmfname;  // c512

  // Least accuracy figures asked for on the command line ("-minvf=",
  // "-mindf=", "-minoallvf=", "-minoalldf="), checked at the ends of
  // subintervals and of the run.
  bool minvfacesetcommandline = false, mindfacesetcommandline = false;
  bool minoallvfacesetcommandline = false, minoalldfacesetcommandline = false;
  std::int32_t minvfaceintcommandline = 0, mindfaceintcommandline = 0;
  std::int32_t minoallvfaceintcommandline = 0, minoalldfaceintcommandline = 0;

  // Auxiliary, result and work file names (c512 each).
  std::string axsfil, axtfil, eqsfil, bcvfil, slnfil, dspfil, iwkfil;
  std::string dwkfil, ewkfil, ensfil, pnsfil, pwkfil, swkfil, uwfil;
  std::string kdlfilename, merqostifilename, progscratchdir;

  // Assertion-failure file.
  std::string assertfailfilename;  // c512
  std::int32_t assertfailunit = 0;
  bool assertfailopen = false;
  std::int32_t numheadassertfailwritten = 0;
  std::int32_t mxassfailpos = 0, naswn = 0, mxaswn = 0;

  // The largest residual ratio of each accuracy band over the whole
  // simulation, 0 at the start of the run.
  float maxresidrat1wholesim = 0.0f, maxresidrat2wholesim = 0.0f, maxresidrat3wholesim = 0.0f;

  char homotypetocheck = ' ';
  char autohomosimtodo = ' ';
  char doasch = ' ';
  bool ismgprog = false, isdorpax = false;
  bool usedoublec = false, usedoubleu = false, usedoublev = false;
  bool datamaniplowmem = false, datamanipminmem = false;

  // Stored set expressions (model/setexp_stacks.h): per set the number of
  // terms and of single elements, the terms and the single elements of all
  // expressions set after set.
  std::int32_t dimntermssetexp = 0, dimnumsetsingleton = 0, dimsetexparray = 0, dimsetsingletonarray = 0;
  bool ntermssetexp_held = false, numsetsingleton_held = false, setexparray_held = false,
       setsingletonarray_held = false;
  std::vector<std::int32_t> ntermssetexp, numsetsingleton, setexparray;
  std::vector<std::string> setsingletonarray;  // c12
  // Evaluation stacks of the set-expression evaluator.
  std::int32_t dimsetexpstack = 0, topsetexpstack = 0;
  std::int32_t dimsetexpeltstack = 0, topsetexpeltstack = 0;
  std::int32_t dimsetexpopstack = 0, topsetexpopstack = 0;
  bool setexpstack_held = false, setexpeltstack_held = false, setexpopstack_held = false;
  std::vector<std::int32_t> setexpstartstack, setexpsizestack, setexpstposstack, setexpendposstack;
  std::vector<std::string> setexpeltstack;      // c12
  std::vector<std::string> setexplongeltstack;  // c40
  std::vector<char> setexpopstack;
  std::vector<std::int32_t> setexpoppositionstack;
};

Mgbas1& mgbas1();

// Test aid: the record as at the start of the process.
void reset_mgbas1();

}  // namespace hv
