// Stubs of the compiler-only routines: each reports the call and returns
// the error to its caller.
#include "model/compiler_stubs.h"

#include "core/errors.h"
#include "core/stop.h"

namespace hv {
namespace {

// `name`: the routine's name in upper case, padded to 6 characters.
void not_here(std::string_view name, std::string& errmes) {
  // Prints the line saying the routine should not be called and fills `errmes`. This step also
  // prints its own error-return line, which names HVNCAL.
  hvncal(name, errmes);
  // Has to follow the report, so that the trace reads from the inner routine outwards: HVNCAL
  // first, then the stub's own name.
  peret(name);
}

}  // namespace

// The parameters stay unnamed because nothing reads them; `errmes`, last in every stub, is the
// only one passed on.
void mqcdfa(std::int32_t, std::int32_t, bool, std::string& errmes) { not_here("MQCDFA", errmes); }

void mqcdsc(std::string& errmes) { not_here("MQCDSC", errmes); }

// None of the spans is looked at, so their lengths need not agree with the counts beside them.
void mqsaor(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
            std::int32_t, std::span<const std::int32_t>, std::span<const std::int32_t>, std::span<const std::int32_t>,
            std::span<const std::int32_t>, std::span<const char>, std::span<const std::int32_t>,
            std::span<const std::int32_t>, std::span<const std::string>, std::int32_t, std::int32_t,
            std::span<const std::string>, std::int32_t, std::span<const std::string>, std::string& errmes) {
  not_here("MQSAOR", errmes);
}

void mqscvi(std::int32_t, std::int32_t, std::int32_t, std::span<const std::int32_t>, std::span<const std::int32_t>,
            std::int32_t, std::string_view, std::span<const std::int32_t>, std::string& errmes) {
  not_here("MQSCVI", errmes);
}

// A five-letter name carries a trailing blank to fill six characters. The report line shows it
// without the blank, the error-return line with it.
void mqsel(std::int32_t, std::string_view, std::string& errmes) { not_here("MQSEL ", errmes); }

void mqsesc(bool, bool&, std::string& errmes) { not_here("MQSESC", errmes); }

// The end flag, the line and its length are outputs that get no value here, so a caller has to
// test `errmes` before using them.
void mqsgnl(std::int32_t, bool, bool&, std::string&, std::int32_t&, std::string& errmes) {
  not_here("MQSGNL", errmes);
}

void mqsgnt(bool, std::string&, std::int32_t&, std::string&, std::int32_t&, std::string& errmes) {
  not_here("MQSGNT", errmes);
}

void mqsgsc(std::string_view, bool, bool, bool&, bool&, std::string& errmes) { not_here("MQSGSC", errmes); }

void mqsme(std::int32_t, std::int32_t, std::string& errmes) { not_here("MQSME ", errmes); }

void mqsse(std::int32_t, std::int32_t, std::string& errmes) { not_here("MQSSE ", errmes); }

void mqssnm(std::int32_t, std::int32_t, std::string& errmes) { not_here("MQSSNM", errmes); }

// The record count, passed by reference, is not advanced, so it still holds the caller's number
// after the error.
void mqttk9(std::int32_t, std::int32_t, std::string_view, std::span<const std::int32_t>, std::int32_t,
            std::span<const std::int32_t>, std::span<const std::int32_t>, std::span<const std::string>,
            std::int32_t&, std::string& errmes) {
  not_here("MQTTK9", errmes);
}

void mqcnsi(std::string& errmes) { not_here("MQCNSI", errmes); }

void mqincp(std::int32_t, std::int32_t, std::string_view, std::string& errmes) { not_here("MQINCP", errmes); }

void mqtmo(std::int32_t, std::int32_t, std::string_view, std::span<const std::int32_t>, std::int32_t, std::int32_t,
           std::span<const std::int32_t>, std::int32_t&, std::string& errmes) {
  not_here("MQTMO ", errmes);
}

}  // namespace hv
