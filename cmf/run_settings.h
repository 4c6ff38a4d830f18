// Run settings that the Command-file option reader (`mgopcf`) and the start
// sizes (`mgsnz`) write and later stages read: the Newton reports, the
// complementarity options, initial coefficient values, the LU family and
// its parameters, memory sharing, the LU start sizes, the information files
// and thread counts of the run; also the Newton method and corrections that
// the solution-method reader (`mgondf`) sets. One process-wide record, each
// group named after the block of the run it stands for.
//
// `CmfRunArgs` holds the main program's own variables that it hands to the
// option reader beside the options-menu settings, with the values the main
// program gives them before the reader runs.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

struct RunSettings {
  struct {                // newtl
    bool nwtyes = false;  // Newton's method asked for
    bool nwtask = false;
    bool nwtopt = false;
    bool nwmeth = false;  // "method = newton ;" (or its command-line letter)
  } newtl;
  struct {                // newtc
    char nwtucd = 'c';    // 'c' Newton correction added to each Euler step's shocks, 'u' usual shocks
  } newtc;
  struct {                     // newti
    std::int32_t nwtcad = 2;   // Newton corrections after each Euler step
    std::int32_t nwtext = 4;   // extra Newton corrections after the last step
  } newti;
  struct {                // newtr
    float nwtres = 0.0f;  // report only residuals above this
  } newtr;
  struct {  // newtrptlog: when Newton errors are reported
    bool rnwterrinit = true;
    bool rnwterrsubint = false;
    bool rnwterrend = false;
    bool rnwterrall = false;
    bool rnwtpasend = false;
  } newtrptlog;
  bool sh0xok = false;                  // sh0x
  bool solnisclosurepluszeros = false;  // mgclospluszeros
  bool analysepolclosure = false;       // mganalpolclosure
  // mgrun1: CPU report per action, information files, thread counts.
  struct {
    bool rcpueachact = false;
    bool wrcli = false, wrsvi = false, wrcdi = false, wrsmz = false;
    std::string clifil = std::string(512, ' ');
    std::string svifil = std::string(512, ' ');
    std::string cdifil = std::string(512, ' ');
    std::string smzfil = std::string(512, ' ');
    std::int32_t numthreadsforfm = 1, numthreadsforsm = 1, numthreadsforud = 1, numthreadsforbs = 1;
  } mgrun1;
  // Complementarities (cplog1, cplog5 to cplog8).
  bool cpalsc = true;            // do the approximate run
  bool cprsar = true;            // redo steps when a state changes
  bool cpsbef = true;            // state/bound errors are fatal
  bool cpskac = false;           // skip the accurate run
  bool cpdoap = false;           // the approximate run is going on (set by the run loops)
  bool cpdoac = false, cpfstpasdoneaccrun = false;  // accurate run going on; its first pass done
  bool cpsubtotonapprox = true;  // subtotals on the approximate run
  struct {                       // mgincf
    bool incflg = true;          // initialise coefficients
    float incfrl = 0.0f;         // to this value
  } mgincf;
  bool stsgse = false;           // orsng: solve modified equations when structurally singular
  bool markowitzpivots = false;  // mgmkow
  bool use48orig = false;        // mg48or: the original SU24 routines
  struct {                       // mgmemwf
    bool csshm = false;          // coefficients share memory
    bool nzshm = false;          // the LU work space shares memory
  } mgmemwf;
  bool usehvlu = true;  // mgsim_hv: the suite's own LU
  struct {  // mgstmnz: start sizes of the LU work arrays
    std::int32_t stmnz = -1, stmnz1 = -1, stmnz2 = -1;
  } mgstmnz;
};

RunSettings& run_settings();

// Test aid: the record as at the start of the process.
void reset_run_settings();

// The main program's own variables handed to `mgopcf`.
struct CmfRunArgs {
  char tssl = 'n';  // SSL: "a" all, "l" last, "n" none
  char tsup = 'n';  // SUP
  bool dolev = true;
  bool randst = true;
  bool sertab = true;
  bool cprpsc = true;
  std::int32_t cpstar = -1;
  float cpslmf = 0.005f;
  char cpapproxassubtotset = ' ';
  bool autshk = true;
  bool offer_csshm = true;
  bool ludecomposetranspose = false;
  bool novodurarprocessing = false;
  bool ismastersetcommandline = false;
  std::int32_t numberslavessetcommandline = 0;
  std::string keepaddingrupivcmffile = std::string(3, ' ');
  std::string modifypivotinfocmffile = std::string(5, ' ');
};

}  // namespace hv
