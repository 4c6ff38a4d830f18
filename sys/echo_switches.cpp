// The echo switches of file opening and creation information.
#include "sys/echo_switches.h"

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/switches.h"

namespace hv {

namespace {

// Holds two yes/no choices as letters in the shared run-control record. The setters write 'y' or
// 'n', and the getters read through get_yn, so a position must be filled before it is asked for.
constexpr char kHvsefo[] = "HVSEFO";
constexpr char kHvefo[] = "HVEFO";
constexpr char kHvseci[] = "HVSECI";
constexpr char kHveci[] = "HVECI";

void get_yn(int pos, const char* routine, const char* message, bool& flag, std::string& errmes) {
  const char c = hvrun().pos(pos);
  if (c == 'y') {
    flag = true;
  } else if (c == 'n') {
    flag = false;
  } else {
    // Neither letter found: the flag keeps its old value, and the stop is classed as a program
    // error, not a user's.
    tf_set_message(errmes, message);
    error_stop(routine, message, prog_err_id);
  }
}

}  // namespace

void hvsefo(bool efo, std::string& /*errmes*/) {
  CallName cn(kHvsefo);
  hvrun().pos(15) = efo ? 'y' : 'n';
}

void hvefo(bool& efo, std::string& errmes) {
  CallName cn(kHvefo);
  get_yn(15, "HVEFO", "E-UNEXPECTED VALUE OF HVRCON(15:15)", efo, errmes);
}

void hvseci(bool eci, std::string& /*errmes*/) {
  CallName cn(kHvseci);
  hvrun().pos(17) = eci ? 'y' : 'n';
}

void hveci(bool& eci, std::string& errmes) {
  CallName cn(kHveci);
  get_yn(17, "HVECI", "E-UNEXPECTED VALUE OF HVRCON(17:17)", eci, errmes);
}

}  // namespace hv
