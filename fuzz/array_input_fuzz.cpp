// Fuzz target of the array input: the input is a text data file from which
// runs of integers, 4-byte and 8-byte reals and text lines are read into
// spread-out places of arrays, line by line ("hv") and in free format
// ("ft"); then the same text as the user's typed answers without input
// recovery, where a bad item stops the run. Each read starts from a fresh
// run state; a stop comes back to the target through the stop hook.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "fuzz/hv_harness.h"
#include "sys/array_input.h"
#include "sys/fileio.h"

namespace {

using namespace hv;

constexpr std::int32_t kDataUnit = 84;
constexpr std::int32_t kUserInput = 5;  // standard input of the file layer
std::string g_path;

template <class F>
void step(F&& read) {
  fuzz::fresh_run_state();
  try {
    read();
  } catch (const fuzz::RunStopped&) {
  }
  fio::close(kDataUnit, fio::Disposal::keep);
  fio::detach_stream(kUserInput);
  unit_io::flush(-1);
}

bool open_data() {
  fio::OpenSpec spec;
  spec.unit = kDataUnit;
  spec.name = g_path;
  return fio::open(spec) == 0;
}

// One run of each kind of read from `unit` in `style`.
void read_all(std::int32_t unit, const char* style) {
  std::string errmes(70, ' ');
  bool doneok = false;
  std::vector<std::int32_t> ints(64, -1);
  hvini3(unit, style, 64, ints, 1, 6, 1, doneok, errmes);
  std::vector<float> singles(64, 0.0f);
  hvinrda(unit, style, true, 64, singles, false, 0, {}, 3, 4, 3, doneok, errmes);
  std::vector<double> doubles(64, 0.0);
  hvinrda(unit, style, false, 0, {}, true, 64, doubles, 2, 3, 20, doneok, errmes);
  std::vector<std::int32_t> few(8, -1);
  hvini3(unit, style, 8, few, 2, 3, 2, doneok, errmes);
  if (std::string(style) == "hv") {
    std::vector<std::string> strings(16, std::string(12, '.'));
    hvinca(unit, style, 16, 1, 2, 2, 12, 2, 10, doneok, errmes, strings);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_path = fuzz::start_harness(".txt");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::write_input(g_path, data, size);
  for (const char* style : {"hv", "ft"}) {
    step([&] {
      if (open_data()) read_all(kDataUnit, style);
    });
  }
  step([&] {
    if (std::FILE* in = std::fopen(g_path.c_str(), "r")) {
      fio::attach_stream(kUserInput, in, true, g_path);
      read_all(0, "hv");
    }
  });
  return 0;
}
