// Registration of the hooks through which the file layer reaches the Header
// Array index and the data-file interface: the header index built and
// dropped by the opener and closer, the character put and get and the
// header test of the creation records, and the character put of the
// reserved header XXWT.
#include "har/har_hooks.h"

#include <string>
#include <vector>

#include "core/str.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/data_put.h"
#include "har/header_index.h"
#include "har/hvflwt.h"
#include "har/read_header.h"
#include "sys/creation.h"
#include "sys/open.h"

namespace hv {

void register_har_file_hooks() {
  FileHooks& h = open_state().hooks;
  if (!h.create_har_file_index) h.create_har_file_index = [](std::int32_t unit) { create_har_file_index(unit); };
  if (!h.remove_har_file_index) h.remove_har_file_index = [](std::int32_t unit) { remove_har_file_index(unit); };
  CreationState& c = creation_state();
  if (!c.putcv) {
    c.putcv = [](std::int32_t unit, std::string_view header, const std::vector<std::string>& strings,
                 std::int32_t chl, std::string_view lname, std::string& errmes) {
      const auto n = static_cast<std::int32_t>(strings.size());
      putcv(unit, header, strings, n, 1, n, chl, lname, errmes);
    };
  }
  if (!c.getcvc) {
    c.getcvc = [](std::int32_t unit, std::string_view header, std::vector<std::string>& strings, std::int32_t specns,
                  std::int32_t spchl, std::string& lname, std::string& errmes) {
      getcvc(unit, header, strings, static_cast<std::int32_t>(strings.size()), 1, specns, spchl, lname, errmes);
    };
  }
  if (!c.file_has_header) {
    c.file_has_header = [](std::int32_t unit, std::string_view header) {
      return file_has_header(unit, str(tf_trim(header)));
    };
  }
  HvflwtHooks& w = hvflwt_hooks();
  if (!w.putcv) {
    w.putcv = [](std::int32_t unit, std::string_view header, std::string_view value, std::string_view lname,
                 std::string& errmes) {
      const std::vector<std::string> v = {std::string(value)};
      putcv(unit, header, v, 1, 1, 1, static_cast<std::int32_t>(value.size()), lname, errmes);
    };
  }
}

namespace {
// Set at program start in every program that links the Header Array index.
const bool kHooksRegistered = (register_har_file_hooks(), true);
}  // namespace

}  // namespace hv
