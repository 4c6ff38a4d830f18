// Run-wide state records: the library's run-wide variables
// (`hvbas1_variables`), the fixed name lengths of the model language
// (`lengths`) and the 400 numbered debug switches (`mgdebg`). They live for
// the whole process; texts are fixed-length fields whose characters start
// with code 0 unless an initial value is given (then blank-padded).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hv {

// ---- constants of hvbas1_variables ----------------------------------------
inline constexpr int mmaxun = 1024;        // units in the registry
inline constexpr int unitwide = 132;
inline constexpr int unitnwide = 999;
inline constexpr int unitterwid = 80;
inline constexpr int llerrmes = 70;        // message argument length
inline constexpr int llfile = 512;         // file-name length
inline constexpr int llfnam = 512;
inline constexpr int lenhvcommandline = 2048;
inline constexpr int leniomsgstring = 1024;
inline constexpr int maxarithmeticproblemwarnings = 20;
inline constexpr int maxextraerrorinfolines = 10;
inline constexpr int dimpginfiles = 4;
inline constexpr int dimpgoutfiles = 3;
inline constexpr int dimpgotherwordscommandline = 20;
inline constexpr int maxthreads = 10;
inline constexpr const char* filpb = "    ";  // four blanks

// Error record; declared, not used by the run.
struct tphverrorinfo {
  std::string errmesstring = std::string(70, '\0');
  std::string origerrorsubname = std::string(32, '\0');
  std::int32_t numextraerrorinfolines = 0;
  std::array<std::string, maxextraerrorinfolines> extraerrorinfolines;
  tphverrorinfo() { extraerrorinfolines.fill(std::string(132, '\0')); }
};

// Run-wide variables of the library. Arrays are indexed from 0 here: entry
// k (counted from 1) of a table is element k-1.
struct Hvbas1Variables {
  Hvbas1Variables();

  // command line
  std::string hvcommandline;                              // c2048
  std::int32_t pgnumotherwordscommandline = 0;
  std::int32_t pgmaxotherwordscommandline = 20;
  std::array<std::string, dimpgotherwordscommandline> pgotherwordscommandline;  // c512
  std::array<std::int32_t, dimpgotherwordscommandline> lenpgotherwordscmdline{};
  std::array<std::string, dimpginfiles> pginfiles;        // c512, "-in="
  std::int32_t pgnuminfiles = 0;
  std::int32_t pgmaxallowedinfiles = 0;
  std::array<std::string, dimpgoutfiles> pgoutfiles;      // c512, "-out="
  std::int32_t pgnumoutfiles = 0;
  std::int32_t pgmaxallowedoutfiles = 0;
  bool donohvparsecommandline = false;

  // run files named on the command line
  std::string cmdfil;  // c512
  bool cmfcml = false;
  std::string stifil;  // c512
  bool sticml = false;
  std::string logfil;  // c512
  bool logcml = false;
  bool loncml = false;

  // program, folder and environment
  std::string programfullpathname;  // c512
  bool programfullpathnameknown = false;
  std::string currentdirectory;     // c512
  bool currentdirectoryknown = false;
  std::string envvaluehvdirasstring;  // c512
  bool envvaluehvdirknown = false;
  std::string envvaluetempasstring;   // c512
  bool envvaluetempknown = false;

  // unit registry
  std::array<std::int32_t, mmaxun> hvunitnumber{};
  std::array<bool, mmaxun> unitalloc{};
  std::array<std::string, mmaxun> undsc;           // c6
  std::array<std::int32_t, mmaxun> unitwidth{};
  std::array<char, mmaxun> istempcopyopen{};       // c1, "y" for a temporary copy
  std::array<bool, mmaxun> hvishafile{};

  std::string iomsgstring;  // c1024, initially blank
  bool hvinternalerroroccurred = false;

  // arithmetic problems
  bool arithmeticproblemfatal = false;
  std::int32_t numberarithmeticproblemsfound = 0;
  bool intarithproblem = false;

  // start and end of the run
  std::int32_t runstartdayno = 0;
  std::int32_t runstartsecondsno = 0;
  std::int32_t runstartyear = 0;
  std::int32_t runenddayno = 0;
  std::int32_t runendsecondsno = 0;
  std::int32_t runendyear = 0;
  bool pgknowscputimes = false;

  // Header Array writing choices
  char writehav2char = 'n';
  char writehav3char = 'y';
  bool writesparseha = true;
  float sparsehamaxfraction = 0.4f;
  bool echosparseheaderreadswrites = false;
  std::string programslfilewritetype;   // c2
  std::string programeqfilewritetype;   // c2
  std::string programenvfilewritetype;  // c2
  bool putcv_write_log_report = true;  // the character put echoes (reserved writes turn it off)
  bool checkwithhvarrpos = true;

  // sparse-LU workspace
  std::string compresssu24a;          // c3, "no"
  std::string increasemmnzratesu24;   // c8, "veryfast"
  float totalcpuforcompressionssu24a = 0.0f;
  float totalcpuforreallocatessu24 = 0.0f;
  std::string mgmnzworkfile;          // c512, "hvxxx.w5k"

  std::string tfilpb;  // c4
  bool echomqsmislevel = false;

  // declared, not used by the run
  bool hvcontinuerun = true;
  bool inmultithreadmode = false;
  std::array<std::string, 11> hvtostartstring;  // c64, blank
  std::array<std::int32_t, 11> numhvtostrings{};
  tphverrorinfo hverrorinfo;
};

// The run's instance of the run-wide variables.
Hvbas1Variables& hvbas1();

// ---- lengths: fixed lengths of the model language's names -----------------
namespace lengths {
inline constexpr int llst = 12;           // set name
inline constexpr int llstel = 12;         // element name
inline constexpr int lenlongsetelt = 40;  // long element name
inline constexpr int llcs = 12;           // coefficient name
inline constexpr int llvc = 15;           // variable name
inline constexpr int lleq = 20;           // equation name
inline constexpr int llabel = 80;         // label text
inline constexpr int llverbaldesc = 79;   // verbal description
inline constexpr int llsubtotaldesc = 77; // subtotal description
inline constexpr int lenfunctionname = 12;
inline constexpr int mmind = 7;           // index arguments
inline constexpr int mmhdim = 7;          // dimensions of a header array read
inline constexpr int llcsvcst = 15;
inline constexpr int llfan = 40;
inline constexpr int llfln = 20;
inline constexpr int llfltyp = 3;
inline constexpr int lligtp = 2;
inline constexpr int llin = 12;
inline constexpr int llint = 6;
inline constexpr int llistm = 6;
inline constexpr int llnt = 9;
inline constexpr int llop = 6;
inline constexpr int llrc = 24;
inline constexpr int mxllrc = 20;
inline constexpr int llrec = 4;
inline constexpr int llrecm = 3;
inline constexpr int llstsz = 9;
inline constexpr int llsynt = 2;
inline constexpr int llvclevc = 16;
inline constexpr int llzdrc = 20;
inline constexpr int llcstp = 1;
inline constexpr int llstelst = 1;
inline constexpr int llvcstat = 1;
inline constexpr int llvctp = 1;
// Lengths of the operator tokens below.
inline constexpr int landop = 1, llbop = 1, lrbop = 1, lstarop = 1, ldivop = 1, lbceop = 1, lbcoop = 1,
                     leceop = 1, lecoop = 1, lesuop = 1, lrnop = 1, lrconenopointzero = 1, lrconepointzero = 1;
}  // namespace lengths

// The thirteen 4-character operator tokens of `lengths`; nothing assigns
// them, so every character holds code 0.
struct LengthsTokens {
  std::string andop = std::string(4, '\0'), lbop = std::string(4, '\0'), rbop = std::string(4, '\0'),
              starop = std::string(4, '\0'), divop = std::string(4, '\0'), bceop = std::string(4, '\0'),
              bcoop = std::string(4, '\0'), eceop = std::string(4, '\0'), ecoop = std::string(4, '\0'),
              esuop = std::string(4, '\0'), rnop = std::string(4, '\0'),
              rconenopointzero = std::string(4, '\0'), rconepointzero = std::string(4, '\0');
};
LengthsTokens& lengths_tokens();

// ---- mgdebg: the numbered debug switches ----------------------------------
inline constexpr int mmdebg = 400;

struct Mgdebg {
  std::array<std::int32_t, mmdebg> debg{};  // switch k is debg[k-1]
  // Switch k (1 to 400); a switch is on when it is not 0.
  std::int32_t& at(int k) { return debg[static_cast<std::size_t>(k - 1)]; }
  bool on(int k) const { return k >= 1 && k <= mmdebg && debg[static_cast<std::size_t>(k - 1)] != 0; }
};

Mgdebg& mgdebg();

}  // namespace hv
