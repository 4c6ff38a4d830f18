// Program-level tests of scripts/includes: a small checkout of its own (two
// layers, a folder apart, a top folder and the script) with one change per
// case, the script run there, its exit status and its lines checked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "auxfiles_support.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Layers count from one at the bottom: low is 1, mid together with sub/deep is 2 and high is 3,
// the numbers the expected messages name. The folder sub/deep is placed while sub itself is not.
// The search line lets "high/b.h" be found from the root of the checkout and "t_support.h" in
// tests, and the single arrow is what the summary counts as "1 arrows allowed".
const char* const kMap =
    "# Map\n\nText before the block.\n\n"
    "```include-map\n"
    "# the bottom first\n"
    "layer low\n"
    "layer mid sub/deep\n"
    "layer high\n"
    "apart apartdir\n"
    "top tests\n"
    "search . tests\n"
    "low/allowed.cpp -> high/b.h: a reason\n"
    "```\n";

// Parent folders are made first because an output stream creates none, and cases name folders of
// their own such as hand/unity. Opening truncates, so a second write to one path replaces the
// first. The temporary stream closes at the end of its statement, which puts the text on disk
// before the script is started.
void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path.string()) << text;
}

// One change to the checkout and the outcome it must have. The table fills the members by
// position, so reordering them means reordering every row.
struct Case {
  const char* name;
  std::vector<std::pair<const char*, const char*>> files;  // added to the checkout
  const char* map;                                         // in place of kMap when set
  // In the table, 0 goes with includes that follow the map, even when an allowed arrow is unused;
  // 1 goes with a reported include; 2 goes with a map that cannot be read or that leaves a folder
  // unplaced.
  int status;
  std::vector<const char*> says;     // lines of the output hold these
  std::vector<const char*> not_says;
};

class IncludeCheck : public filetest::FileTest {};

TEST_F(IncludeCheck, HoldsTheIncludesToTheMap) {
  const Case cases[] = {
      {"down and within", {{"high/c.cpp", "#include \"high/b.h\"\n#include \"low/a.h\"\n#include <vector>\n"}}, nullptr, 0,
       {"every include follows ARCHITECTURE.md (1 arrows allowed against the order)"}, {"not among"}},
      {"up", {{"low/up.cpp", "// one\n#include \"low/a.h\"\n#include \"high/b.h\"\n"}}, nullptr, 1,
       {"scripts/includes: low/up.cpp:3: includes \"high/b.h\" (high/b.h): up from low (layer 1) to high (layer 3); "
        "not among the allowed arrows of ARCHITECTURE.md"}, {}},
      {"up, spaced and relative", {{"low/rel.cpp", "  #  include \"../high/./b.h\"\n"}}, nullptr, 1,
       {"low/rel.cpp:1: includes \"../high/./b.h\" (high/b.h): up from low"}, {}},
      {"up, in angle brackets", {{"low/ang.cpp", "#include <vector>\n#include <high/b.h>\n"}}, nullptr, 1,
       {"scripts/includes: low/ang.cpp:2: includes <high/b.h> (high/b.h): up from low (layer 1) to high (layer 3)"},
       {"ang.cpp:1"}},
      // As the compiler looks: <a.h> is not looked for beside low/l.cpp but on
      // the search path, where tests/a.h is found.
      {"angle brackets on the search path only", {{"low/l.cpp", "#include \"a.h\"\n#include <a.h>\n"}, {"tests/a.h", ""}},
       nullptr, 1, {"low/l.cpp:2: includes <a.h> (tests/a.h): test code"}, {"l.cpp:1"}},
      {"an include through a macro", {{"low/m.cpp", "#define HIGH \"high/b.h\"\n#include HIGH\n"},
                                      {"low/m2.cpp", "#include /* x */ \\\n  HIGH\n"}},
       nullptr, 1,
       {"low/m.cpp:2: includes HIGH, a name that is not in quotes or angle brackets; the check cannot follow an "
        "include through a macro",
        "low/m2.cpp:1: includes HIGH, a name"}, {}},
      {"every spelling the compiler reads as an include",
       {{"low/s1.cpp", "%:  include <high/b.h>\n"},
        {"low/s2.cpp", "#include \\\n\"high/b.h\"\n"},
        {"low/s3.cpp", "/* a\n */ # /* b */ include \"high/b.h\" // c\n"},
        {"low/s4.cpp", "#include_next <high/b.h>\n"},
        {"low/s5.cpp", "#import \"high/b.h\"\r\n"}},
       nullptr, 1,
       {"low/s1.cpp:1: includes <high/b.h>", "low/s2.cpp:1: includes \"high/b.h\"", "low/s3.cpp:2: includes \"high/b.h\"",
        "low/s4.cpp:1: includes <high/b.h>", "low/s5.cpp:1: includes \"high/b.h\""}, {}},
      // None of these lines is an include: a line comment going on past a
      // splice, a block comment after a digit separator and after a quote in
      // a character literal, a raw string.
      {"comments and literals are passed over",
       {{"low/n.cpp",
         "// #include \"high/b.h\" \\\n#include \"high/b.h\"\nint n = 1'000 /* '\n#include \"high/b.h\"\n */;\n"
         "char c = '\"'; /* \"\n#include \"high/b.h\"\n*/\nconst char* s = R\"x(\n#include \"high/b.h\"\n)x\";\n"
         "#include \"low/a.h\"\n"}},
       nullptr, 0, {"every include follows"}, {"n.cpp"}},
      {"allowed", {{"low/allowed.cpp", "#include \"high/b.h\"\n"}}, nullptr, 0, {"every include follows"},
       {"no longer used"}},
      {"allowed but unused", {}, nullptr, 0,
       {"note: the allowed arrow low/allowed.cpp -> high/b.h is no longer used", "every include follows"}, {}},
      {"a sub-folder placed in a layer of its own", {{"mid/m.cpp", "#include \"sub/deep/d.h\"\n"},
                                                      {"sub/deep/d.h", "#include \"high/b.h\"\n"}},
       nullptr, 1, {"sub/deep/d.h:1: includes \"high/b.h\" (high/b.h): up from sub/deep (layer 2) to high (layer 3)"},
       {"mid/m.cpp"}},
      {"out of the folder apart", {{"apartdir/c.cpp", "#include \"low/a.h\"\n"}}, nullptr, 1,
       {"apartdir/c.cpp:1: includes \"low/a.h\" (low/a.h): across the boundary of apartdir, which stands apart"}, {}},
      {"into the folder apart", {{"high/d.cpp", "#include \"apartdir/c.h\"\n"}}, nullptr, 1,
       {"high/d.cpp:1: includes \"apartdir/c.h\" (apartdir/c.h): across the boundary of apartdir"}, {}},
      {"test support in library code", {{"high/e.cpp", "#include \"low/low_test_support.h\"\n"}}, nullptr, 1,
       {"high/e.cpp:1: includes \"low/low_test_support.h\" (low/low_test_support.h): test code, included by code "
        "that is not a test"}, {}},
      {"lower test support in a test", {{"high/e_test.cpp", "#include \"low/low_test_support.h\"\n"}}, nullptr, 0,
       {"every include follows"}, {}},
      {"higher test support in a test", {{"low/f_test.cpp", "#include \"high/testing_high.h\"\n"}}, nullptr, 1,
       {"low/f_test.cpp:1: includes \"high/testing_high.h\" (high/testing_high.h): up from low"}, {}},
      {"a top folder's support found on the search path",
       {{"low/g.cpp", "#include \"t_support.h\"\n"}}, nullptr, 1,
       {"low/g.cpp:1: includes \"t_support.h\" (tests/t_support.h): test code"}, {}},
      {"a top folder includes anything", {{"tests/x_test.cpp", "#include \"high/b.h\"\n#include \"apartdir/c.h\"\n"}},
       nullptr, 0, {"every include follows"}, {}},
      {"the including file's folder first, then the search path",
       {{"high/h.cpp", "#include \"a.h\"\n"}, {"high/a.h", ""}, {"tests/a.h", ""}}, nullptr, 0,
       {"every include follows"}, {}},
      {"a build folder of another name is not read",
       {{"hand/CMakeCache.txt", ""}, {"hand/unity/batch.cpp", "#include \"../../high/b.h\"\n"}}, nullptr, 0,
       {"every include follows"}, {"hand"}},
      {"a folder the map does not place", {{"newdir/n.cpp", "#include \"low/a.h\"\n"}}, nullptr, 2,
       {"files in newdir/, a folder the map of ARCHITECTURE.md does not place"}, {}},
      {"a map without its block", {}, "# Map\n\nNo block.\n", 2, {"ARCHITECTURE.md has no include-map block"}, {}},
      {"a line the map cannot read", {}, "```include-map\nlayer low mid sub/deep high\nlow/a.cpp high/b.h\n```\n", 2,
       {"cannot read the map line: low/a.cpp high/b.h"}, {}},
  };
  for (const Case& c : cases) {
    // One test body runs the whole table, so a failure needs the case name to be traceable.
    SCOPED_TRACE(c.name);
    const fs::path root = dir_ / "checkout";
    // Each case starts from an empty folder; a leftover low/up.cpp would turn the later cases that
    // expect 0 into failures. Removing a path that does not exist yet is no error, which covers
    // the first round.
    fs::remove_all(root);
    fs::create_directories(root / "scripts");
    // The script under test is the one in the source tree. It is copied into the checkout, into a
    // folder that must already exist, so that it runs among the small files and not the real ones.
    fs::copy_file(fs::path(HV_SOURCE_DIR) / "scripts/includes", root / "scripts/includes");
    write(root / "ARCHITECTURE.md", c.map ? c.map : kMap);
    // The base must pass by itself, since "allowed but unused" adds no file and expects 0. Its
    // includes point down or stay within a layer or folder, apart from those in tests, a top
    // folder, and in build, which is left out of the check although the map does not place it.
    for (const auto& [path, text] : std::vector<std::pair<const char*, const char*>>{
             {"low/a.h", "#pragma once\n"},
             {"low/a.cpp", "#include \"low/a.h\"\n"},
             {"low/low_test_support.h", "#include \"low/a.h\"\n"},
             {"mid/m.h", "#include \"low/a.h\"\n"},
             {"high/b.h", "#include \"mid/m.h\"\n#include \"low/a.h\"\n"},
             {"high/testing_high.h", "#include \"high/b.h\"\n"},
             {"apartdir/c.h", "#include \"apartdir/c2.h\"\n"},
             {"apartdir/c2.h", ""},
             {"tests/t_support.h", "#include \"high/b.h\"\n"},
             {"build/generated.cpp", "#include \"high/b.h\"\n"}})
      write(root / path, text);
    // Written after the base, so a case could also replace a base file by naming its path.
    for (const auto& [path, text] : c.files) write(root / path, text);
    const auxtest::ProgramRun r = auxtest::run_in(root, "scripts/includes", root);
    // A mismatch prints the script's whole output and lets the remaining checks and cases go on.
    EXPECT_EQ(r.status, c.status) << r.out;
    for (const char* s : c.says) EXPECT_THAT(r.out, HasSubstr(s));
    for (const char* s : c.not_says) EXPECT_THAT(r.out, Not(HasSubstr(s)));
  }
}

}  // namespace
}  // namespace hv
