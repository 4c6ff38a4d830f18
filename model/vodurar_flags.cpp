// VoduRar flags of sets, subsets and coefficients.
#include "model/vodurar_flags.h"

#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/mqmgcom1.h"

namespace hv {
namespace {

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

template <class T>
T entry(const std::vector<T>& table, std::int32_t n, T otherwise) {
  return at(n) < table.size() ? table[at(n)] : otherwise;
}

// The flag of object n of `table`; a value other than "y" or "n" is shown
// with the object's number (`what` as ", SETNO=") and stops the run.
// `more`: a further line before the stop.
template <class More>
void flag_of(const std::vector<char>& table, std::int32_t n, char& psimch, const char* what, const char* routine,
             const char* text, std::string& errmes, More more) {
  CallName cn(routine);
  psimch = 'n';
  if (n <= 0) return;
  const char v = entry(table, n, 'n');
  if (v == 'y' || v == 'n') {
    psimch = v;
    return;
  }
  hv_to_out('t', 0, "PSIMCH=\"", tf_trim(std::string(1, v)), "\"", what, std::to_string(n));
  more();
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(routine, msg, prog_err_id);
}

}  // namespace

void mqsstp(std::int32_t setno, char& psimch, std::string& errmes) {
  flag_of(mqmgcom1().stvodurar, setno, psimch, ", SETNO=", "MQSSTP", "E-Invalid value for STVODURAR", errmes, [] {});
}

void mqsssp(std::int32_t ssno, char& psimch, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  flag_of(m.ssvodurar, ssno, psimch, ", SSNO=", "MQSSSP", "E-Invalid value for SSVODURAR", errmes, [&] {
    hv_to_out('t', 0, "LitSetNo=", std::to_string(entry(m.ssltsn, ssno, 0)), ", BigSetNo=",
              std::to_string(entry(m.ssbgsn, ssno, 0)));
  });
}

void mqscsp(std::int32_t csno, char& psimch, std::string& errmes) {
  flag_of(mqmgcom1().csvodurar, csno, psimch, ", CSNO=", "MQSCSP", "E-Invalid value for CSVODURAR", errmes, [] {});
}

}  // namespace hv
