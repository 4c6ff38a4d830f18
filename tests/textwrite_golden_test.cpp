// Program-level tests of the writers of text data files: each named case
// writes on a text unit, and the file is compared with its golden file
// under tests/golden/textwrite. HV_UPDATE_GOLDEN=1 rewrites the golden
// files instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "har/text_banners.h"
#include "har/text_listing.h"
#include "sys/filetest_support.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
constexpr std::int32_t kUnit = 62;

struct GoldenCase {
  std::string name;
  std::function<void(std::int32_t unit, std::string& errmes)> write;
};

// Set tables of the mapping cases: 1 DOM (d1, d2, d3), 2 COD (k1, k2),
// 3 DOMX and 4 CODX without element names.
struct MapSets {
  std::vector<std::int32_t> ssz = {3, 2, 3, 2};
  std::vector<std::string> stnam = {"DOM         ", "COD         ", "DOMX        ", "CODX        "};
  std::vector<std::int32_t> elad = {1, 4, 0, 0};
  std::vector<std::string> stel = {"d1          ", "d2          ", "d3          ", "k1          ", "k2          "};
};

void mapping(std::string_view style, std::string_view name, std::int32_t dom, std::int32_t cod,
             std::vector<std::int32_t> values, std::int32_t unit, std::string& e) {
  const MapSets s;
  wrmptx(style, unit, name, static_cast<std::int32_t>(values.size()), values, 0, dom, cod, 4, s.ssz, s.stnam, s.elad,
         5, s.stel, e);
}

// Listing tables: 1 COL (12 names e01 .. e12), 2 ROW (names rowa, rowb).
struct ListSets {
  std::vector<std::string> stel;
  std::vector<std::int32_t> elad = {1, 13};
  ListSets() {
    for (int i = 1; i <= 12; ++i) stel.push_back((i < 10 ? "e0" : "e") + std::to_string(i) + "         ");
    stel.push_back("rowa        ");
    stel.push_back("rowb        ");
  }
};

std::vector<GoldenCase> cases() {
  std::vector<GoldenCase> c;
  c.push_back({"banner", [](std::int32_t u, std::string& e) { txtbgf("top", u, e); }});
  c.push_back({"txwcar", [](std::int32_t u, std::string& e) {
                 const std::vector<std::string> arr = {"food        ", "manufactures", "services    "};
                 txwcar(u, arr, 3, 1, 3, 12, true, "COM ", "Commodities", e);
                 txwcar(u, arr, 3, 2, 2, 4, false, "", "", e);
               }});
  // Style "i": out of range (5 and 0) and every naming of the two sets.
  c.push_back({"wrmptx_i", [](std::int32_t u, std::string& e) {
                 mapping("i", "DOM2COD", 1, 2, {1, 5, 2}, u, e);
                 mapping("i", "X2COD", 3, 2, {2, 0, 1}, u, e);
                 mapping("i", "DOM2X", 1, 4, {1, 2, 2}, u, e);
                 mapping("i", "X2X", 3, 4, {2, 1, 2}, u, e);
               }});
  // Style "c": named domain, unnamed domain, a value outside the codomain,
  // and a long name cut at 70 characters.
  c.push_back({"wrmptx_c", [](std::int32_t u, std::string& e) {
                 mapping("c", "DOM2COD", 1, 2, {2, 1, 3}, u, e);
                 mapping("c", "A_MAPPING_WITH_A_VERY_LONG_NAME_INDEED_FOR_THE_CUT", 3, 2, {1, 2, 2}, u, e);
               }});
  // Twelve reals without and with labels (column names e01 .., row rowb).
  c.push_back({"listing_reals", [](std::int32_t u, std::string& e) {
                 std::vector<float> r(12);
                 for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<float>(i + 1) * 1.25f - 4.0f;
                 r[5] = 1.0e-3f;
                 r[6] = -7.5e9f;
                 hvtoar("f", u, 12, r, 1, 12, 1, e);
                 const ListSets s;
                 hvoare("f", u, 12, r, 1, 12, 1, true, true, true, "1", "2", 2, 2, 1, 2, "kk", s.elad, 14, s.stel, e);
                 // Numbers as labels.
                 hvoare("f", u, 12, r, 1, 12, 1, true, false, true, "1", "2", 2, 2, 1, 2, "kk", s.elad, 14, s.stel, e);
               }});
  c.push_back({"listing_doubles_ints", [](std::int32_t u, std::string& e) {
                 const std::vector<double> d = {1.5, -2.0e12, 0.0};
                 const std::vector<std::int32_t> iv = {-7, 12};
                 const std::vector<float> f1(1);
                 const std::vector<std::int32_t> i1(1);
                 hvtoardi("f", u, false, 1, f1, true, 3, d, false, 1, i1, 1, 3, 1, e);
                 hvtoai("f", u, 2, iv, 1, 2, 1, e);
                 // Act "b": the terminal and the file.
                 hvtoai("b", u, 2, iv, 1, 2, 1, e);
               }});
  return c;
}

fs::path golden_path(const std::string& name) {
  return fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "textwrite" / (name + ".txt");
}

void check_golden(const std::string& name, const std::string& got) {
  const fs::path p = golden_path(name);
  const char* update = std::getenv("HV_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(p, std::ios::binary) << got;
    return;
  }
  ASSERT_TRUE(fs::exists(p)) << p;
  EXPECT_EQ(got, testing_child::read_file(p.string())) << "case " << name;
}

TEST(TextWriteGolden, WritersMatchTheirGoldenFiles) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-textwrite";
  fs::create_directories(dir);
  for (const GoldenCase& c : cases()) {
    SCOPED_TRACE(c.name);
    testing_child::start_run_state();
    filetest::standard_switches();
    const std::string path = (dir / (c.name + ".txt")).string();
    ASSERT_TRUE(unit_io::attach_file(kUnit, path));
    std::string errmes(70, ' ');
    c.write(kUnit, errmes);
    unit_io::detach(kUnit);
    check_golden(c.name, testing_child::read_file(path));
  }
}

}  // namespace
}  // namespace hv
