// The two error reports of the statement parsers, syntax (`mqsse2`) and
// semantic (`mqsme2`), with the reader state (`mqsdec`) and the parser
// flags (`mqpflags`) that every parser of an extra statement shares: for an
// extra statement of the Command file a report shows where in the
// statement the error lies, counts it and marks the statement and the
// extra statements as failed. Semantic errors exist only while semantic
// checks are made.
#pragma once

#include <cstdint>
#include <string>

#include "cmf/hvcm.h"

namespace hv {

struct Mqsdec {
  // Reading position: the last character read (an index into `cmch` for a
  // Command-file statement), the model-file line and its number.
  std::int32_t rdcpos = 0;
  std::string rdlin = std::string(255, ' ');
  std::int32_t rdlen = 0;
  std::int32_t rdlno = 0;
  // One saved position (`mqssrp`, `mqsrrp`).
  bool stok = false;
  std::int32_t stlno = 0, stcpos = 0, stlen = 0;
  std::string stlin = std::string(255, ' ');
  std::int32_t nsyer = 0, nsmer = 0;  // syntax and semantic errors reported
  bool hvok = true;                   // the statement has no error so far
  bool hvsyok = true;                 // the statement has no syntax error so far
  std::int32_t rqszub = 0;
  char dfvodurar = 'n';       // VoduRar mark given to new statements
  char currentvodurar = 'n';  // VoduRar mark of the statement being parsed
};
Mqsdec& mqsdec();

struct Mqpflags {
  bool semchk = false;  // semantic checks are made
  bool semok = true;    // no error in any extra statement so far
  bool ecalin = false;
};
Mqpflags& mqpflags();

// The interpreter flags of the shared parser code (`dxl1`): the check of
// the extra statements runs it as the interpreter does.
struct Dxl1 {
  bool dorpax = false;
  bool mgprog = false;
};
Dxl1& dxl1();

// The number of subsets before the statement being checked (`nssbfi`).
struct Nssbfi {
  std::int32_t nssbefig = 0;
};
Nssbfi& nssbfi();

// Test aid: the records as at the start of the process.
void reset_parser_state();

// `selno` is the model-file line (model-file mode only); `secpos` the
// position in `cm.cmch` of the error; `cmdnum` the statement. Both report
// with the kind "sm" of the position report.
void mqsse2(std::int32_t selno, std::int32_t secpos, Hvcm& cm, std::int32_t cmdnum, bool extras,
            std::string& errmes);
void mqsme2(std::int32_t selno, std::int32_t secpos, Hvcm& cm, std::int32_t cmdnum, bool extras,
            std::string& errmes);

}  // namespace hv
