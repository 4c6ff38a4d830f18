// The parsers' syntax- and semantic-error reports.
#include "model/semantic_error.h"

#include "cmf/lookup.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

namespace {

// A model program parses no model file.
void no_model_file(const char* name, const std::string& errmes) {
  std::string msg = errmes;
  // The message goes into a copy, so the caller's errmes keeps its text.
  tf_set_message(msg, std::string("E-") + name + ": no model-file statements in this program");
  error_stop(name, msg, prog_err_id);
}

}  // namespace

Mqsdec& mqsdec() {
  static Mqsdec r;
  return r;
}
Mqpflags& mqpflags() {
  static Mqpflags r;
  return r;
}

Dxl1& dxl1() {
  static Dxl1 r;
  return r;
}
Nssbfi& nssbfi() {
  static Nssbfi r;
  return r;
}

void reset_parser_state() {
  // Assigning fresh records resets the same static objects in place, so references taken earlier
  // stay valid and see the defaults.
  mqsdec() = Mqsdec();
  mqpflags() = Mqpflags();
  dxl1() = Dxl1();
  nssbfi() = Nssbfi();
}

void mqsse2(std::int32_t selno, std::int32_t secpos, Hvcm& cm, std::int32_t cmdnum, bool extras,
            std::string& errmes) {
  (void)selno;
  if (!extras) return no_model_file("MQSSE2", errmes);
  cmsep(cm, "sm", cmdnum, secpos, errmes);
  Mqsdec& d = mqsdec();
  ++d.nsyer;
  mqpflags().semok = false;
  d.hvok = false;
  // A syntax error clears both marks but a semantic error clears only hvok, so as far as these two
  // reports go, hvok false with hvsyok true means semantic errors alone.
  d.hvsyok = false;
}

void mqsme2(std::int32_t selno, std::int32_t secpos, Hvcm& cm, std::int32_t cmdnum, bool extras,
            std::string& errmes) {
  (void)selno;
  // Tested ahead of extras, so a report made while semantic checks are off stops under this
  // message in either mode.
  if (!mqpflags().semchk) {
    std::string msg = errmes;
    tf_set_message(msg, "E-Cannot be semantic error if SEMCHK is FALSE");
    error_stop("MQSME2", msg, prog_err_id);
    return;
  }
  if (!extras) return no_model_file("MQSME2", errmes);
  cmsep(cm, "sm", cmdnum, secpos, errmes);
  ++mqsdec().nsmer;
  mqpflags().semok = false;
  mqsdec().hvok = false;
}

}  // namespace hv
