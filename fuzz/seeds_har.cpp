// Writes the seed corpus of the Header Array reader's fuzz target with the
// model program's own writer: small files of every header type (reals of
// both widths, integers, strings and characters), full and sparse, in the
// version-1 layout where one exists and all in version 3, one type to a
// file and all together, into <corpus root>/har_read/.
// Usage: seeds_har <corpus root>.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/hv_harness.h"
#include "har/build_header.h"
#include "har/container.h"
#include "har/indexer.h"
#include "har/write_header.h"
#include "sys/close.h"
#include "sys/open.h"

namespace {

using namespace hv;
using V = std::vector<std::int64_t>;

// Fills every `every`-th element, starting at the first, and leaves the rest zero, so `every` sets
// how sparse the data is and must be at least 1 for the loop to advance. The half added to the
// index keeps element 0 nonzero too: reals(24, 7) gives 0.5, 7.5, 14.5 and 21.5 at indices 0, 7,
// 14 and 21.
std::vector<float> reals(std::size_t n, std::size_t every) {
  std::vector<float> v(n, 0.0f);
  for (std::size_t k = 0; k < n; k += every) v[k] = static_cast<float>(k) + 0.5f;
  return v;
}

// The shape goes in as `dims` with a null indexer, so the product of `dims` has to match the
// number of values in `a`, as 2 * 3 * 4 = 24 does for RFUL.
void set(std::int32_t u, const char* name, const char* type, const data_args& a, const V& dims) {
  set_header_data_obj(u, str(name), type, a, nullptr, &dims);
}

// Runs after the data of the header has been set under the same name, and writes the header last
// so that the names are already attached. `sub` passes from each naming call to the friend call
// right behind it, so the two stay paired.
void named(std::int32_t u, const char* name, const char* coef) {
  str sub;
  set_header_lname_via_hname(u, str(name), std::string("Seed header ") + name, sub);
  add_header_friend(u, str(name), str("DATA"), sub);
  if (coef != nullptr) {
    set_header_sname_via_hname(u, str(name), coef, sub);
    add_header_friend(u, str(name), str("DATA"), sub);
  }
  write_header_to_file(u, str(name));
}

// The headers of one kind ("all": every kind) on a unit open for writing.
void put(std::int32_t u, const std::string& kind) {
  // The header names differ across all four kinds, which lets "all" put them into one file.
  const bool all = kind == "all";
  if (all || kind == "real") {
    auto full = make_owned<float>(0);
    *full = reals(24, 1);
    set(u, "RFUL", "r", owned_args(full), {2, 3, 4});
    named(u, "RFUL", nullptr);
    auto sparse = make_owned<float>(0);
    *sparse = reals(24, 7);
    set(u, "RSPS", "r", owned_args(sparse), {4, 6});
    named(u, "RSPS", "coef");
    // Eight dimensions of 2 need 2^8 = 256 values.
    auto eight = make_owned<float>(0);
    *eight = reals(256, 3);
    set(u, "R8D", "r", owned_args(eight), {2, 2, 2, 2, 2, 2, 2, 2});
    named(u, "R8D", nullptr);
  }
  if (all || kind == "double") {
    auto d = make_owned<double>(12, 0.0);
    // Sets 6 of the 12 values, 1/3, 1/5 and so on to 1/13. None is exact in binary, so a value
    // narrowed to float would differ.
    for (std::size_t k = 0; k < d->size(); k += 2) (*d)[k] = 1.0 / static_cast<double>(k + 3);
    set(u, "DBL", "d", owned_args(d), {3, 4});
    named(u, "DBL", "dcoef");
    auto ds = make_owned<double>(30, 0.0);
    (*ds)[29] = 2.5;
    set(u, "DSPS", "d", owned_args(ds), {30});
    named(u, "DSPS", nullptr);
  }
  if (all || kind == "int") {
    auto m = make_owned<std::int32_t>(6, 0);
    // Gives -20, -9, 2, 13, 24, 35, so both signs occur.
    for (std::size_t k = 0; k < m->size(); ++k) (*m)[k] = static_cast<std::int32_t>(k * 11 - 20);
    set(u, "IMAT", "i", owned_args(m), {2, 3});
    named(u, "IMAT", nullptr);
    auto cube = make_owned<std::int32_t>(8, 0);
    (*cube)[3] = 7;
    set(u, "ICUB", "i", owned_args(cube), {2, 2, 2});
    named(u, "ICUB", nullptr);
  }
  if (all || kind == "char") {
    auto s = make_owned<str>(0);
    *s = {str("ALPHA"), str("B"), str(""), str("DELTA")};
    set(u, "STRS", "c", owned_args(s), {4});
    named(u, "STRS", nullptr);
    auto grid = make_owned<str>(0);
    *grid = {str("A"), str(""), str(""), str("B"), str(""), str("")};
    set(u, "SGRD", "c", owned_args(grid), {2, 3});
    named(u, "SGRD", nullptr);
    auto chars = make_owned<char>(0);
    // Three pieces of four characters, the middle one all blank, make the 12 characters that the 4
    // by 3 indexer describes.
    const std::string text = "ab  " "    " "  cd";
    chars->assign(text.begin(), text.end());
    indexer* ci = nullptr;
    indexer_init(ci, V{4, 3}, V{1, 1}, V{4, 3});
    set_header_data_obj(u, str("CHRS"), "c", owned_args(chars), ci);
    indexer_release(ci);
    named(u, "CHRS", nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_har <corpus root>\n");
    return 2;
  }
  fuzz::start_harness(".seed");
  const std::string dir = std::string(argv[1]) + "/har_read";
  std::filesystem::create_directories(dir);
  for (const char v3 : {'y', 'a'}) {
    for (const char* kind : {"real", "double", "int", "char", "all"}) {
      // The reset comes before the two writer settings, so they are made on the fresh state for
      // each file.
      fuzz::fresh_run_state();
      hvbas1().writehav3char = v3;
      hvbas1().writesparseha = true;
      const std::string name = dir + "/" + kind + (v3 == 'a' ? "_v3" : "_v1") + ".har";
      // Clears a file left by an earlier run, because the unit is opened as "new" below.
      std::remove(name.c_str());
      std::int32_t u = 0;
      std::string d = "SEED  ";
      std::string e(70, ' ');
      hvuni2("new", u, d, e);
      bool ok = false;
      opflpn(u, name, "new", "header", ok, e);
      // Ends the whole run at the first file that cannot be opened; files finished before it stay.
      if (!ok) return 1;
      put(u, kind);
      clseq(u, "keep", e);
    }
  }
  return 0;
}
