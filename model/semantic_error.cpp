// The parsers' semantic-error report.
#include "model/semantic_error.h"

#include "cmf/lookup.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

Mqsdec& mqsdec() {
  static Mqsdec r;
  return r;
}
Mqpflags& mqpflags() {
  static Mqpflags r;
  return r;
}

void reset_parser_state() {
  mqsdec() = Mqsdec();
  mqpflags() = Mqpflags();
}

void mqsme2(std::int32_t selno, std::int32_t secpos, Hvcm& cm, std::int32_t cmdnum, bool extras,
            std::string& errmes) {
  (void)selno;
  if (!mqpflags().semchk) {
    std::string msg = errmes;
    tf_set_message(msg, "E-Cannot be semantic error if SEMCHK is FALSE");
    error_stop("MQSME2", msg, prog_err_id);
    return;
  }
  if (!extras) {
    // A model program parses no model file.
    std::string msg = errmes;
    tf_set_message(msg, "E-MQSME2: no model-file statements in this program");
    error_stop("MQSME2", msg, prog_err_id);
    return;
  }
  cmsep(cm, "sm", cmdnum, secpos, errmes);
  ++mqsdec().nsmer;
  mqpflags().semok = false;
  mqsdec().hvok = false;
}

}  // namespace hv
