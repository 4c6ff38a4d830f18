// Fuzz target of the model program's Header Array reader: the input is
// opened as a Header Array file the way the program opens one (recognition
// and indexing of every header), then each header's description, its set
// and element information and its data are read, the data once into memory
// of every type the header's type on file allows. A damaged file must end
// with a stop message; anything else the sanitizers or the fuzzer catch.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/hv_harness.h"
#include "har/build_header.h"
#include "har/container.h"
#include "har/indexer.h"
#include "har/metadata.h"
#include "har/read_header.h"

namespace {

using namespace hv;

// Most values the target gives one header: a small file may describe a
// large sparse array, which the program's caller would size from its own
// model; the target reads only arrays up to this size.
constexpr std::int64_t kMaxValues = std::int64_t{1} << 20;

std::string g_path;

// The memory types a header's type on file may be read into.
std::string memory_types(char data_type, const std::string& dtype, std::int32_t version) {
  if (version == 1) {
    if (dtype == "1C") return "cs";
    if (dtype == "2I") return "i";
    if (dtype == "2R") return "dr";
    if (dtype == "RE" || dtype == "RL") return "dir";
    return "";
  }
  if (data_type == 'c') return "cs";
  if (data_type == 'd' || data_type == 'i' || data_type == 'r') return "dir";
  return "";
}

// The arrays read into, kept until the unit is closed (the containers hold
// views onto them, not ownership).
std::vector<std::shared_ptr<void>> g_arrays;

template <class T>
data_args array_of(std::int64_t n, const T& fill = T()) {
  auto v = make_owned<T>(n, fill);
  g_arrays.push_back(v);
  return owned_args(v);
}

void read_into(std::int32_t u, const str& h, char mem, const std::vector<std::int64_t>& dims, std::int64_t n,
               std::int32_t clen) {
  switch (mem) {
    case 'r': register_header_data_obj(u, h, array_of<float>(n), nullptr, &dims); break;
    case 'd': register_header_data_obj(u, h, array_of<double>(n), nullptr, &dims); break;
    case 'i': register_header_data_obj(u, h, array_of<std::int32_t>(n), nullptr, &dims); break;
    case 's': register_header_data_obj(u, h, array_of<str>(n), nullptr, &dims); break;
    case 'c': {
      // Characters: the string length is the first dimension of the index.
      std::vector<std::int64_t> ext{clen};
      ext.insert(ext.end(), dims.begin(), dims.end());
      indexer* index = nullptr;
      indexer_init(index, ext, std::vector<std::int64_t>(ext.size(), 1), ext);
      register_header_data_obj(u, h, array_of<char>(n * clen, ' '), index);
      indexer_release(index);
      break;
    }
    default: return;
  }
  read_header_data(u, h);
}

void read_file() {
  std::int32_t u = 0;
  if (!fuzz::open_har_input(g_path, u)) return;
  std::vector<str> names;
  get_headers_on_file(u, names);
  for (const str& h : names) {
    std::optional<std::vector<std::int32_t>> d32;
    std::int32_t clen = 0, version = 0;
    char data_type = ' ';
    std::string dtype(2, ' ');
    get_header_info(u, h, std::nullopt, nullptr, &d32, &clen, &data_type, &dtype, &version);
    tphabasicinfo basic;
    tphasetandeltinfo setel;
    translate_header_info(u, h, std::nullopt, &basic, &setel);
    const std::vector<std::int64_t> dims(d32->begin(), d32->end());
    std::int64_t n = 1;
    bool fits = clen >= 0;
    for (const std::int64_t x : dims) {
      if (x < 0 || (x > 0 && n > kMaxValues / x)) fits = false;
      if (fits) n *= x;
    }
    if (!fits || static_cast<std::int64_t>(clen) * n > kMaxValues) continue;
    for (const char mem : memory_types(data_type, dtype, version)) read_into(u, h, mem, dims, n, clen);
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
  g_arrays.clear();
  return 0;
}
