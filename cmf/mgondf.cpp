// The solution-method and result-file reader: its two halves in order.
#include "cmf/mgondf.h"

#include <algorithm>

#include "cmf/coef_files.h"
#include "cmf/result_files.h"
#include "cmf/run_inputs.h"
#include "cmf/run_outputs.h"
#include "cmf/solution_method.h"
#include "cmf/values.h"
#include "cmf/work_files.h"
#include "core/callstack.h"
#include "core/textfield.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "run/mslave.h"
#include "sys/output_check.h"

namespace hv {

namespace {
constexpr char kMgondf[] = "MGONDF";
}  // namespace

void mgondf(MgondfArgs& a, Hvcm& cm, std::string& errmes) {
  MgondfState st;
  mgondf_method_steps(a, st, cm, errmes);
  mgondf_files(a, st, cm, errmes);
}

// The files in the order their statements are read; the outputs the
// Command file names are checked against the files the run reads and
// against each other before the first is made, and every output again
// against the inputs as it is made.
void mgondf_files(MgondfArgs& a, MgondfState& st, Hvcm& cm, std::string& errmes) {
  CallName cn(kMgondf);
  forget_run_files();
  for (const std::string& in : run_input_files(mqmgcom1())) note_read(in);
  refuse_output_clashes(a, st, cm, mqmgcom1(), errmes);
  mgondf_equations_solution(a, st, cm, errmes);
  // The existing Equations and SLC files are read too.
  if (a.usoebc) {
    note_read(mgbas1().eqsfil);
    note_read(mgbas1().bcvfil);
  }
  mgondf_coefficient_files(a, st, cm, errmes);
  if (!mslave().isslave) mgondf_id_block(a, st, errmes);
  if (a.pgdsim) {
    mgondf_work_names(a, st);
    mgondf_xac_file(a, st, cm, errmes);
    mgondf_step_work_files(a, st, errmes);
  }
  mgondf_display_file(a, st, cm, errmes);
  mgondf_work_files(a, st, errmes);
}

std::string solution_stem(const MgondfArgs& a) {
  const std::size_t n = a.lslnf > 4 ? static_cast<std::size_t>(a.lslnf - 4) : 0;
  return std::string(tf_trim(mgbas1().slnfil.substr(0, std::min(n, mgbas1().slnfil.size()))));
}

void mgondf_stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(kMgondf, errmes, cls);
}

bool mgondf_text_value(Hvcm& cm, std::string_view keywd, std::int32_t wrdno, std::string& value,
                       std::string& errmes) {
  bool found = false;
  value.assign(512, ' ');
  std::int32_t ival = -1;
  float rval = -1.0f;
  cmpsc(cm, keywd, "c", wrdno, found, value, ival, rval, errmes);
  return found;
}

}  // namespace hv
