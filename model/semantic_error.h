// The semantic-error report of the statement parsers (`mqsme2`) with the
// parts of the reader state (`mqsdec`) and the parser flags (`mqpflags`)
// that it keeps: for an extra statement of the Command file it shows where
// in the statement the error lies, counts it and marks the statement and
// the extra statements as failed. Semantic errors exist only while
// semantic checks are made.
#pragma once

#include <cstdint>
#include <string>

#include "cmf/hvcm.h"

namespace hv {

struct Mqsdec {
  std::int32_t nsyer = 0, nsmer = 0;  // syntax and semantic errors reported
  bool hvok = true;                   // the statement has no error so far
  bool hvsyok = true;                 // the statement has no syntax error so far
};
Mqsdec& mqsdec();

struct Mqpflags {
  bool semchk = false;  // semantic checks are made
  bool semok = true;    // no error in any extra statement so far
  bool ecalin = false;
};
Mqpflags& mqpflags();

// Test aid: both records as at the start of the process.
void reset_parser_state();

// `selno` is the model-file line (model-file mode only); `secpos` the
// position in `cm.cmch` of the error; `cmdnum` the statement.
void mqsme2(std::int32_t selno, std::int32_t secpos, Hvcm& cm, std::int32_t cmdnum, bool extras,
            std::string& errmes);

}  // namespace hv
