// Program-level tests of the writers of text data files: each named case
// writes on a text unit, and the file is compared with its golden file
// under tests/golden/textwrite: the banner, character arrays, set
// mappings, listings, and arrays written in the four styles through the
// coefficient front end. HV_UPDATE_GOLDEN=1 rewrites the golden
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
#include "textwrite_support.h"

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

// Writes six strings ("food", "usa", "mfg", "eu", "svc", "row"; 8
// characters in memory, 6 in the file) as a 2 x 3 array in the style of `w`.
void write_six_strings(std::int32_t u, textwrite::Call& w) {
  w.dims = w.count = textwrite::sizes({2, 3});
  w.lenmem = 8;
  w.lenfile = 6;
  const std::string text = "food    usa     mfg     eu      svc     row     ";
  std::vector<char> a(text.begin(), text.end());
  EXPECT_TRUE(textwrite::transfer("w", u, w, a));
}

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
  // The worked example: a 2 by 3 real matrix over REG (r1, r2) and COM
  // (c1, c2, c3) in every style, 0 and 40 characters per line.
  for (const char* style : {"row", "col", "sse", "sso"}) {
    for (std::int32_t mcprow : {0, 40}) {
      if (mcprow == 40 && (std::string(style) == "row" || std::string(style) == "col")) continue;
      c.push_back({std::string("example_") + style + "_" + std::to_string(mcprow),
                   [style, mcprow](std::int32_t u, std::string&) {
                     textwrite::Call w;
                     w.style = style;
                     w.mcprow = mcprow;
                     w.usesei = true;
                     w.setno = {1, 2};
                     w.dims = w.count = textwrite::sizes({2, 3});
                     std::vector<float> a = {1.5f, -2.25f, 1000.0f, 0.001f, 1.0e9f, 0.0f};
                     EXPECT_TRUE(textwrite::transfer("w", u, w, a));
                   }});
    }
  }
  // A 3 x 4 x 2 x 3 array: six matrices with headings in "row", none in
  // "sso"; labelled "sse" with a long component text and unnamed rows.
  for (const char* style : {"row", "sso", "sse"}) {
    c.push_back({std::string("array4d_") + style, [style](std::int32_t u, std::string&) {
                   textwrite::Call w;
                   w.style = style;
                   w.csdim = 4;
                   w.dims = w.count = textwrite::sizes({3, 4, 2, 3});
                   if (std::string(style) == "sse") {
                     w.usesei = true;
                     w.csname = "A_COEFFICIENT_WITH_A_VERY_LONG_NAME";
                     w.sets.stnm = {"REG", "COM", "SRC", "USE"};
                     w.sets.stelst = "ukuk";
                     w.sets.elad = {1, 1, 1, 5};
                     w.sets.stel = {"c1", "c2", "c3", "c4", "u1", "u2", "u3"};
                     w.setno = {1, 2, 3, 4};
                   }
                   std::vector<float> a(72);
                   for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(i + 1) / 4.0f;
                   EXPECT_TRUE(textwrite::transfer("w", u, w, a));
                 }});
  }
  // Strings in "col" with element labels; a vector in "row"; an empty
  // array; integers and 8-byte reals in "sso".
  c.push_back({"strings_col", [](std::int32_t u, std::string&) {
                 textwrite::Call w;
                 w.style = "col";
                 w.usesei = true;
                 w.setno = {1, 2};
                 write_six_strings(u, w);
               }});
  // Strings in "sso": each string, without trailing blanks, is its cell.
  c.push_back({"strings_sso", [](std::int32_t u, std::string&) {
                 textwrite::Call w;
                 w.style = "sso";
                 write_six_strings(u, w);
               }});
  c.push_back({"vector_row", [](std::int32_t u, std::string&) {
                 textwrite::Call w;
                 w.csdim = 1;
                 w.dims = w.count = textwrite::sizes({5});
                 std::vector<float> a = {1, 2, 3, 4, 5};
                 EXPECT_TRUE(textwrite::transfer("w", u, w, a));
               }});
  c.push_back({"empty_row", [](std::int32_t u, std::string&) {
                 textwrite::Call w;
                 w.dims = w.count = textwrite::sizes({2, 0});
                 std::vector<float> a(1);
                 EXPECT_TRUE(textwrite::transfer("w", u, w, a));
               }});
  c.push_back({"numbers_sso", [](std::int32_t u, std::string&) {
                 textwrite::Call w;
                 w.style = "sso";
                 w.dims = w.count = textwrite::sizes({2, 2});
                 std::vector<std::int32_t> iv = {-7, 12, 0, 2147483647};
                 EXPECT_TRUE(textwrite::transfer("w", u, w, iv));
                 std::vector<double> d = {1.0 / 3.0, -2.0e-300, 0.0, 123456789012345.0};
                 EXPECT_TRUE(textwrite::transfer("w", u, w, d));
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
