// The solution-method and result-file reader of a model program
// (`mgondf`), called once by the main program after the run switches and
// before the data files are opened. Its first half (cmf/solution_method.h,
// with the accuracy, range-test and Newton statements of
// cmf/accuracy_options.h) registers the units of the result and work
// files, fixes their suffixes, sets every solution default and reads how a
// simulation is solved: method, step numbers, subintervals and accuracy.
// Its second half (`mgondf_files`) reads the statements that name and open
// the Equations, Solution, coefficient, Display and work files.
//
// The arguments are the main program's own variables, gathered in one
// record; the command-line values that the main program hands over are a
// record of their own, each value beside the flag that says it was given.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cmf/hvcm.h"
#include "core/stop.h"

namespace hv {

// Solution values of the program's own command-line options.
struct SolutionCommandLine {
  bool numsubintset = false;
  std::int32_t numsubint = 0;
  bool solutionmethodset = false;
  std::string solutionmethod = std::string(6, ' ');    // c6
  bool automaticaccuracyset = false;
  bool autaccpercentset = false;
  float autaccpercent = 0.0f;
  bool autaccfiguresset = false;
  std::int32_t autaccfigures = 0;
  bool autacccriterionset = false;
  std::string autacccriterion = std::string(10, ' ');  // c10
  bool stepsset = false;
  std::string steps = std::string(40, ' ');            // c40
  bool multistepcalcsset = false;
  std::string multistepcalcs = std::string(6, ' ');    // c6
  bool udcset = false;
};

struct MgondfArgs {
  // caller and program
  std::string caller = "mg";
  std::string prognv = std::string(70, ' ');
  // what the program does
  bool pgdoeq = false, pgdsim = false;
  bool pgdods = false, pgdoas = false, pgdms = false, pgdoud = false, pgdocp = false, svef = false;
  bool pgdowr = false, doud = false;  // data files written; updated versions made
  // model identity (the file half)
  std::string model = std::string(8, ' ');
  std::int32_t vers = 0;
  std::string modid = std::string(60, ' ');
  // platform sizes
  std::int32_t mmi = 0, mmr = 0, mmc = 0, mmrdr = 0;
  // solution method
  std::string method = std::string(6, ' ');  // "gragg", "midpt", "euler", "path"
  bool usenwt = false;
  // step numbers
  std::int32_t dmstsl = 3;
  std::int32_t nmstsl = 1;
  std::array<std::int32_t, 3> mstsl{};
  bool extrap = false;
  // subintervals (in and out)
  std::int32_t nsint = 1;
  // accuracy and range tests
  bool scaleq = false, autacc = false;
  std::int32_t accfig = 4;
  float accpc = 80.0f;
  char acctst = 'd';
  float minsil = 1.0e-6f;
  char minsfl = 's', udrtst = 'b', inrtst = 'y';
  SolutionCommandLine cl;
  // file settings (the file half; the first half sets their defaults and
  // takes `rdtun`)
  std::int32_t dsppw = 0;
  std::int32_t leqsf = 1, lsmdf = 1, ldspf = 1, lstpf = 1, lbcvf = 1, lslnf = 1;
  bool usoebc = false, ndewk = false;
  std::int32_t rdtun = 0;
  bool rdtop = false, wrsvi = false;
  std::int32_t nsubto = 0;
  std::string slcfil = std::string(512, ' ');
  bool wrcvl = false;
  std::string cvlfil = std::string(512, ' ');
  bool doslc = false, wrudc = false;
  std::int32_t udcun = 0;
  std::string udcfil = std::string(512, ' ');
  bool wravc = false;
  std::int32_t avcun = 0;
  std::string avcfil = std::string(512, ' ');
  bool slcasc = false;
  std::int32_t cstsun = 0;
  bool cstsop = false;
};

// What the first half leaves to the second.
struct MgondfState {
  bool isrec = false;   // recovery mode
  bool iscmdf = false;  // inputs come from a Command file
  bool cmrtok = false;  // the Command file's name has a root
  std::string cmroot = std::string(512, ' ');
  std::int32_t lcmroot = 0;
  // Suffixes of the file kinds (c20) with their lengths.
  struct Suffix {
    std::string text = std::string(20, ' ');
    std::int32_t len = 0;
  };
  Suffix eq, smd, stp, sln, xac, cwk, ewk, uwk, swk, pwk, dwk, iwk, slc, bcv, rdt, dis;
  // Set by the file half: the time and date taken when the Solution file
  // was opened (40 characters).
  std::string sltdc = std::string(40, ' ');
};

// The whole reader: the first half, then the file half.
void mgondf(MgondfArgs& a, Hvcm& cm, std::string& errmes);

// The file half (Equations, Solution, coefficient, Display and work files).
void mgondf_files(MgondfArgs& a, MgondfState& st, Hvcm& cm, std::string& errmes);

// Shared by the parts of the file half: the Solution file's name without
// ".sl4" (blank before the Solution file is open), and the stop of the
// reader with its routine name.
std::string solution_stem(const MgondfArgs& a);
// The text value (word `wrdno`) of statement `keywd` into the 512-character
// `value` (blank when absent); true when the statement was there.
bool mgondf_text_value(Hvcm& cm, std::string_view keywd, std::int32_t wrdno, std::string& value,
                       std::string& errmes);
void mgondf_stop(std::string& errmes, std::string_view text, std::int32_t cls = user_err_id);

}  // namespace hv
