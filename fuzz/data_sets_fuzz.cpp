// Fuzz target of a data file's sets and elements as the model program
// takes them: the input is opened as a Header Array data file the way a
// READ's file is opened (recognition and index of every header); then, for
// each header, its set and element information is described and copied
// into the separate arrays the check on read uses (the element-name pool
// sized from the file's counts), and every header of strings is read as
// the set builder reads a set's element names: its count, then the strings
// as stored. Nothing is capped here: a count or size from the file that
// sizes an array beyond what the file holds is a finding (the fuzzer's
// allocation limit).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/hv_harness.h"
#include "har/data_get.h"
#include "har/header_lists.h"
#include "har/metadata.h"
#include "har/setel_old.h"
#include "model/set_builder.h"

namespace {

using namespace hv;

// The argument slots of the check on read.
constexpr std::int32_t kSlots = 7;

std::string g_path;

// The set and element information of `h` into the check on read's arrays.
void check_on_read_arrays(std::int32_t u, const str& h) {
  tphabasicinfo basic;
  tphasetandeltinfo se;
  translate_header_info(u, h, std::nullopt, &basic, &se);
  old_setel_arrays arrays;
  std::string errmes(70, ' ');
  convhaseteltinfotooldarrays(basic, se, kSlots, "RDSTEL", arrays, errmes);
}

// A header of strings read as a set's element names: its count, refused
// as the set builder refuses it when the records cannot hold that many
// names, then the strings, each whole as stored.
void element_names(std::int32_t u, const str& h) {
  std::string errmes(70, ' ');
  std::int32_t nread = 0;
  hahmd1(u, h, nread, errmes);
  if (!names_fit_records(u, h.view(), nread)) return;
  std::vector<str> work;
  std::int32_t chl = 0;
  std::string lname(70, ' ');
  if (nread > 0) get_header_strings(u, h.view(), work, chl, lname);
}

void read_file() {
  std::int32_t u = 0;
  if (!fuzz::open_har_input(g_path, u)) return;
  std::vector<str> names;
  get_headers_on_file(u, names);
  for (const str& h : names) {
    check_on_read_arrays(u, h);
    char data_type = ' ';
    get_header_info(u, h, std::nullopt, nullptr, nullptr, nullptr, &data_type, nullptr, nullptr);
    if (data_type == 'c') element_names(u, h);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_path = fuzz::start_harness(".har");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::fresh_run_state();
  fuzz::read_input(g_path, data, size, read_file);
  return 0;
}
