// Registration of the header-index hooks of the file layer.
#include "har/har_hooks.h"

#include "har/header_index.h"
#include "har/read_header.h"
#include "sys/open.h"

namespace hv {

void register_har_file_hooks() {
  FileHooks& h = open_state().hooks;
  if (!h.create_har_file_index) h.create_har_file_index = [](std::int32_t unit) { create_har_file_index(unit); };
  if (!h.remove_har_file_index) h.remove_har_file_index = [](std::int32_t unit) { remove_har_file_index(unit); };
}

namespace {
// Set at program start in every program that links the Header Array index.
const bool kHooksRegistered = (register_har_file_hooks(), true);
}  // namespace

}  // namespace hv
