// Program-level tests of the bundled example (examples/): the committed
// files are what the fixture writer makes today, the pair beside the built
// program is the same, the Command file's file statements say which input
// is read and where the output goes, an extra DISPLAY statement shows
// IRIO4D as the model forms it from FLOW, and scripts/example builds both
// programs as the tests' build and runs the model program on a copy of the
// example, leaving the checkout as it was.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "compare/harparse.h"
#include "core/testing_child.h"
#include "trevo12_values_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

const fs::path kExamples = fs::path(HV_SOURCE_DIR) / "examples";

fs::path fresh_folder(const std::string& name) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-example" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::set<std::string> file_names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// The creation records of a Header Array file: who wrote it and when.
bool creation_record(const std::string& name) { return name == "XXCR" || name == "XXCD"; }

// Compares two Header Array files header by header, creation records aside.
void expect_same_headers(const fs::path& committed, const fs::path& made) {
  SCOPED_TRACE(made.string());
  const vxparse::File a = vxparse::ParseFile(committed.string());
  const vxparse::File b = vxparse::ParseFile(made.string());
  ASSERT_TRUE(a.ok) << a.error;
  ASSERT_TRUE(b.ok) << b.error;
  std::vector<const vxparse::Header*> ha, hb;
  for (const vxparse::Header& h : a.headers)
    if (!creation_record(h.name)) ha.push_back(&h);
  for (const vxparse::Header& h : b.headers)
    if (!creation_record(h.name)) hb.push_back(&h);
  ASSERT_EQ(ha.size(), hb.size());
  for (std::size_t k = 0; k < ha.size(); ++k) {
    ASSERT_EQ(ha[k]->name, hb[k]->name) << "header " << k + 1;
    EXPECT_TRUE(ha[k]->records == hb[k]->records) << "header " << ha[k]->name << " differs";
  }
}

void expect_same_bytes(const fs::path& committed, const fs::path& made) {
  const std::string a = testing_child::read_file(committed.string());
  const std::string b = testing_child::read_file(made.string());
  const auto diff = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  EXPECT_TRUE(a == b) << made << " first differs at byte " << (diff.first - a.begin()) << " of " << a.size()
                      << " (" << b.size() << " made)";
}

TEST(BundledExample, RegeneratedFilesMatchTheCommittedOnes) {
  const fs::path dir = fresh_folder("regenerated");
  const auxtest::ProgramRun w =
      auxtest::run_in(dir, "'" + std::string(HV_BINARY_DIR) + "/hv_fixture_write' trevo12 '" + dir.string() + "' --example", dir);
  ASSERT_EQ(w.status, 0) << w.out;
  fs::remove(dir / "run.out");

  std::set<std::string> committed = file_names(kExamples);
  committed.erase("README.md");
  EXPECT_EQ(file_names(dir), committed);
  // The regenerated files, and the pair and input the build put beside the
  // program.
  for (const fs::path& made : {dir, fs::path(HV_BINARY_DIR)}) {
    expect_same_bytes(kExamples / "trevo12.axs", made / "trevo12.axs");
    expect_same_headers(kExamples / "trevo12.axt", made / "trevo12.axt");
    expect_same_headers(kExamples / "trevo12in.har", made / "trevo12in.har");
  }
  expect_same_bytes(kExamples / "trevo12.cmf", dir / "trevo12.cmf");
}

TEST(BundledExample, HeaderComparisonSeesAChangedValue) {
  // A value changed in a copy of the input file is reported; a creation
  // record added is not.
  const fs::path dir = fresh_folder("changed");
  std::string bytes = testing_child::read_file((kExamples / "trevo12in.har").string());
  const float sixteen = 16.0f;
  const std::string pattern(reinterpret_cast<const char*>(&sixteen), 4);
  const std::size_t at = bytes.rfind(pattern);
  ASSERT_NE(at, std::string::npos);
  bytes[at + 3] = static_cast<char>(bytes[at + 3] ^ 0x01);
  std::ofstream((dir / "in.har").string(), std::ios::binary) << bytes;
  EXPECT_NONFATAL_FAILURE(expect_same_headers(kExamples / "trevo12in.har", dir / "in.har"), "FLOW");
}

// The example's Command file with the names in its two file statements
// replaced; an empty name drops that statement.
std::string command_file_naming(const std::string& input, const std::string& output) {
  std::string cmf = testing_child::read_file((kExamples / "trevo12.cmf").string());
  const auto name = [&cmf](const std::string& statement, const std::string& actual) {
    const std::size_t at = cmf.find(statement);
    if (at == std::string::npos) return false;
    cmf.replace(at, statement.size(), actual.empty() ? "" : statement.substr(0, statement.find('=') + 2) + actual + " ;\n");
    return true;
  };
  EXPECT_TRUE(name("file INFILE = trevo12in.har ;\n", input));
  EXPECT_TRUE(name("file OUTFILE = trevo12out.har ;\n", output));
  return cmf;
}

// The example's input with FLOW's values 1 to 16 raised by `by`, the rest
// of the file as it is.
std::string input_raised_by(float by) {
  std::string bytes = testing_child::read_file((kExamples / "trevo12in.har").string());
  std::string from, to;
  for (int k = 1; k <= 16; ++k) {
    const float a = static_cast<float>(k), b = a + by;
    from.append(reinterpret_cast<const char*>(&a), 4);
    to.append(reinterpret_cast<const char*>(&b), 4);
  }
  const std::size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(bytes.find(from, at + 1), std::string::npos);
  if (at != std::string::npos) bytes.replace(at, from.size(), to);
  return bytes;
}

// IR4D of the Header Array file at `path`, as the independent reader sees it.
std::vector<float> written_table(const fs::path& path) {
  const vxparse::File f = vxparse::ParseFile(path.string());
  const vxparse::Header* h = f.ok ? f.Find("IR4D") : nullptr;
  if (h == nullptr) return {};
  return std::vector<float>(h->values.begin(), h->values.end());
}

// The model leaves both actual names to the Command file: the input it
// names is the one read, and the output goes where it says.
TEST(BundledExample, CommandFileNamesTheInputAndTheOutput) {
  struct Case {
    const char* name;
    std::string input, output;  // the names in the file statements; empty: none
    const char* folder;         // a folder made before the run
    int status;
    std::string written;        // the output file, beside the Command file
    float raised;               // how far its values are above the example's
    std::string line;           // a whole line of the output
  };
  const Case cases[] = {
      {"other input", "other.har", "trevo12out.har", "", 0, "trevo12out.har", 100.0f,
       " (Opened, as header, existing file '<dir>/other.har'.)"},
      {"other output", "trevo12in.har", "myresults.har", "", 0, "myresults.har", 0.0f,
       " (Opened new header file '<dir>/myresults.har'.)"},
      {"output in a folder", "data/other.har", "results/out.har", "results", 0, "results/out.har", 100.0f, ""},
      {"output folder missing", "trevo12in.har", "nofolder/out.har", "", 1, "", 0.0f, " (E-File not opened)"},
      {"output not named", "trevo12in.har", "", "", 1, "", 0.0f,
       "  %% No name has been given to data file with logical name 'OUTFILE'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fresh_folder(std::string("names-") + c.name);
    auxtest::place_program(fs::path(HV_BINARY_DIR) / "trevo12", dir / "trevo12");
    for (const char* f : {"trevo12.axs", "trevo12.axt", "trevo12in.har"}) fs::copy_file(kExamples / f, dir / f);
    fs::create_directories(dir / "data");
    const std::string other = input_raised_by(100.0f);
    for (const char* f : {"other.har", "data/other.har"}) std::ofstream((dir / f).string(), std::ios::binary) << other;
    if (*c.folder != '\0') fs::create_directories(dir / c.folder);
    std::ofstream((dir / "trevo12.cmf").string(), std::ios::binary) << command_file_naming(c.input, c.output);

    const auxtest::ProgramRun r = auxtest::run_in(dir, "./trevo12 -cmf trevo12.cmf", dir);
    EXPECT_EQ(r.status, c.status) << r.out;
    if (!c.line.empty()) {
      std::string out = std::regex_replace(r.out, std::regex("\n +'"), " '");
      for (std::size_t p; (p = out.find(dir.string())) != std::string::npos;) out.replace(p, dir.string().size(), "<dir>");
      EXPECT_THAT(out, HasSubstr("\n" + c.line + "\n")) << r.out;
    }
    if (c.written.empty()) {
      EXPECT_FALSE(fs::exists(dir / "trevo12out.har"));
      continue;
    }
    std::vector<float> expected = trevo12test::irio4d_reference();
    for (float& v : expected) v += c.raised;
    EXPECT_EQ(written_table(dir / c.written), expected);
    if (c.written != "trevo12out.har") {
      EXPECT_FALSE(fs::exists(dir / "trevo12out.har"));
    }
  }
}

// The values a run shows: the example's Command file with an extra
// DISPLAY statement added puts IRIO4D into the Display file named after
// the Command file, and each value there is the value of FLOW whose
// elements the four mappings project onto it:
//   IRIO4D(i, s, d, c) = FLOW(s_i, c_d)
// (element names of the input file's product sets). The output file holds
// the same table.
TEST(BundledExample, ExtraDisplayShowsTheTableFormedFromFlow) {
  const fs::path dir = fresh_folder("display");
  auxtest::place_program(fs::path(HV_BINARY_DIR) / "trevo12", dir / "trevo12");
  for (const char* f : {"trevo12.axs", "trevo12.axt", "trevo12in.har"}) fs::copy_file(kExamples / f, dir / f);
  std::ofstream((dir / "show.cmf").string(), std::ios::binary)
      << testing_child::read_file((kExamples / "trevo12.cmf").string()) << "xdisplay IRIO4D ;\n";
  const auxtest::ProgramRun r = auxtest::run_in(dir, "./trevo12 -cmf show.cmf", dir);
  ASSERT_EQ(r.status, 0) << r.out;
  // The line breaks before the name when the name is long (the output
  // channel's optional break), so the two are looked for apart.
  EXPECT_THAT(r.out, HasSubstr(" (Display file is"));
  EXPECT_THAT(r.out, HasSubstr("'" + (dir / "show.dis").string() + "'.)"));

  const vxparse::File in = vxparse::ParseFile((dir / "trevo12in.har").string());
  ASSERT_TRUE(in.ok) << in.error;
  const vxparse::Header* flow = in.Find("FLOW");
  ASSERT_NE(flow, nullptr);
  ASSERT_EQ(flow->elements.size(), 2u);
  const std::vector<std::string>& rows = flow->elements[0];  // SRCIND
  const std::vector<std::string>& cols = flow->elements[1];  // COMDST
  const auto flow_at = [&](const std::string& si, const std::string& cd) {
    const auto i = std::find(rows.begin(), rows.end(), si) - rows.begin();
    const auto j = std::find(cols.begin(), cols.end(), cd) - cols.begin();
    EXPECT_LT(static_cast<std::size_t>(i), rows.size()) << si;
    EXPECT_LT(static_cast<std::size_t>(j), cols.size()) << cd;
    return flow->values.at(static_cast<std::size_t>(i) + rows.size() * static_cast<std::size_t>(j));
  };

  // Each part of the display: IND down, SRC across, for one DST and COM.
  std::istringstream dis(testing_child::read_file((dir / "show.dis").string()));
  const std::regex part(R"re(IRIO4D\(IND,SRC,"(\w+)","(\w+)"\) part)re");
  const std::regex row(R"(^ +\d+ (\w+) +(\S+) +(\S+) +\S+$)");
  std::string dst, com;
  std::vector<std::string> srcs;
  int shown = 0;
  for (std::string line; std::getline(dis, line);) {
    std::smatch m;
    if (std::regex_search(line, m, part)) {
      dst = m[1];
      com = m[2];
      srcs.clear();
    } else if (line.starts_with(" No. Name")) {
      std::istringstream words(line.substr(9));
      for (std::string w; words >> w;) srcs.push_back(w);
    } else if (!dst.empty() && srcs.size() == 2 && std::regex_match(line, m, row)) {
      for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(std::string(m[1]) + "," + srcs[k] + "," + dst + "," + com);
        EXPECT_DOUBLE_EQ(std::stod(m[k + 2]), flow_at(srcs[k] + "_" + std::string(m[1]), com + "_" + dst));
        ++shown;
      }
    }
  }
  EXPECT_EQ(shown, 16) << testing_child::read_file((dir / "show.dis").string());
  EXPECT_EQ(written_table(dir / "trevo12out.har"), trevo12test::irio4d_reference());
}

// A checkout of its own for scripts/example: its own copy of the script,
// of scripts/configure and of examples/, installing and building stood in
// for (a scripts/deps that does nothing, a cmake on PATH that logs its
// arguments to $CMAKE_LOG) and the built programs in place. `path` is the
// command-line prefix that puts that cmake first.
struct ExampleCheckout {
  fs::path root;
  std::string path;
};

ExampleCheckout example_checkout(const std::string& name) {
  const fs::path root = fresh_folder(name);
  fs::create_directories(root / "scripts");
  fs::create_directories(root / "bin");
  fs::create_directories(root / "build");
  fs::create_directories(root / "tmp");
  for (const char* f : {"scripts/example", "scripts/configure"})
    fs::copy_file(fs::path(HV_SOURCE_DIR) / f, root / f);
  fs::copy(kExamples, root / "examples");
  auxtest::place_program(fs::path(HV_BINARY_DIR) / "trevo12", root / "build/trevo12");
  auxtest::place_program(fs::path(HV_BINARY_DIR) / "Vendrix", root / "build/Vendrix");
  std::ofstream((root / "scripts/deps").string()) << "#!/bin/sh\nexit 0\n";
  std::ofstream((root / "bin/cmake").string()) << "#!/bin/sh\necho \"cmake $*\" >>\"$CMAKE_LOG\"\n";
  for (const char* f : {"scripts/deps", "bin/cmake"})
    fs::permissions(root / f, fs::perms::owner_all, fs::perm_options::add);
  return {root, "PATH='" + (root / "bin").string() + "':\"$PATH\" "};
}

// scripts/example in a checkout of its own.
TEST(BundledExample, ScriptRunsTheProgramOnACopy) {
  const auto [root, path] = example_checkout("checkout");
  const std::set<std::string> before = file_names(root / "examples");

  // How the test command configures its build.
  const auxtest::ProgramRun c =
      auxtest::run_in(root, path + "CMAKE_LOG='" + (root / "configure.log").string() + "' scripts/configure release", root);
  ASSERT_EQ(c.status, 0) << c.out;
  const std::vector<std::string> configured =
      testing_child::split_lines(testing_child::read_file((root / "configure.log").string()));
  ASSERT_EQ(configured.size(), 1u);

  const auxtest::ProgramRun r = auxtest::run_in(
      root, path + "TMPDIR='" + (root / "tmp").string() + "' CMAKE_LOG='" + (root / "cmake.log").string() + "' scripts/example",
      root / "tmp");

  // Configured as the tests' build in build/, both programs built there;
  // then one scratch folder, where the program ran on the example's files
  // from beside them.
  const std::vector<std::string> cmake = testing_child::split_lines(
      testing_child::read_file((root / "cmake.log").string()));
  ASSERT_EQ(cmake.size(), 2u) << r.out;
  EXPECT_EQ(cmake[0], configured[0]);
  EXPECT_THAT(cmake[0], HasSubstr("-B build "));
  EXPECT_THAT(cmake[1], HasSubstr("--build build "));
  EXPECT_THAT(cmake[1], HasSubstr("--target trevo12 Vendrix"));
  const std::set<std::string> scratch = file_names(root / "tmp");
  ASSERT_EQ(scratch.size(), 1u) << r.out;
  const fs::path run = root / "tmp" / *scratch.begin();
  // Long folder names wrap the lines that show them.
  const std::string out = std::regex_replace(r.out, std::regex("\n +'"), " '");
  EXPECT_THAT(out, HasSubstr("\n  Full path name of running EXE is: " + (run / "trevo12").string() + "\n"));
  EXPECT_THAT(out, HasSubstr("existing file '" + (run / "trevo12.axt").string() + "'.)"));
  EXPECT_THAT(out, HasSubstr("existing file '" + (run / "trevo12in.har").string() + "'.)"));
  EXPECT_TRUE(fs::exists(run / "trevo12out.har"));
  EXPECT_TRUE(fs::exists(run / "trevo12.log"));
  EXPECT_EQ(file_names(root / "examples"), before);

  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr("\n  (The program has completed without error.)\n"));
  // The last lines name the programs and the folder, each of which exists.
  EXPECT_THAT(r.out, HasSubstr("\ntrevo12 finished with exit status 0\n"));
  EXPECT_THAT(r.out, HasSubstr("\nThe programs: " + (root / "build/trevo12").string() +
                               " (its auxiliary files beside it) and " + (root / "build/Vendrix").string() + "\n"));
  EXPECT_THAT(r.out, HasSubstr("\nThe run's files (trevo12out.har, trevo12.log and the example's inputs) are in " +
                               run.string() + "\n"));
}

// A failed run of the example says so and names the log it left: the
// Command file's log once the run has chosen it, else the temporary log.
TEST(BundledExample, FailedRunSaysWhereItsLogIs) {
  struct Case {
    const char* name;
    const char* file;     // of examples/, damaged in the copy
    const char* append;   // what it is given in place of or after its text
    bool replace;
    const char* log;      // pattern of the log's name
  };
  for (const Case& c : {Case{"damaged-input", "trevo12in.har", "not a Header Array file\n", true, "trevo12\\.log"},
                        Case{"bad-statement", "trevo12.cmf", "nonsense statement = 3 ;\n", false, "hvxx[0-9]+\\.log"}}) {
    SCOPED_TRACE(c.name);
    const auto [root, path] = example_checkout(std::string("failed-") + c.name);
    std::ofstream((root / "examples" / c.file).string(), c.replace ? std::ios::trunc : std::ios::app) << c.append;
    const auxtest::ProgramRun r = auxtest::run_in(
        root, path + "TMPDIR='" + (root / "tmp").string() + "' CMAKE_LOG='" + (root / "cmake.log").string() + "' scripts/example",
        root / "tmp");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("\ntrevo12 failed with exit status 1\n"));
    EXPECT_THAT(r.out, Not(HasSubstr("The run's files")));
    const std::set<std::string> scratch = file_names(root / "tmp");
    ASSERT_EQ(scratch.size(), 1u) << r.out;
    const fs::path run = root / "tmp" / *scratch.begin();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("\nThe failed run's log is (.*)\n$"))) << r.out;
    const fs::path log = m[1].str();
    EXPECT_EQ(log.parent_path(), run);
    EXPECT_TRUE(std::regex_match(log.filename().string(), std::regex(c.log))) << log;
    EXPECT_TRUE(fs::is_regular_file(log)) << log;
  }
}

// A build folder whose cache names another source folder (a checkout moved
// or copied with its build) is made afresh, with a line saying so; one of
// this checkout, also through a link to it, stays; the other build folder
// is never touched.
TEST(BundledExample, ConfigureMakesAfreshOnlyABuildOfAnotherCheckout) {
  struct Case {
    const char* name;
    bool foreign;  // the cache names another folder
    bool linked;   // this checkout, named through a link to it
  };
  for (const Case& c : {Case{"moved", true, false}, Case{"same", false, false}, Case{"through-link", false, true}}) {
    SCOPED_TRACE(c.name);
    const auto [root, path] = example_checkout(std::string("configure-") + c.name);
    fs::create_symlink(root, root.string() + "-link");
    const fs::path elsewhere = fs::path(HV_BINARY_DIR) / "test-example" / "elsewhere";
    const std::string cached = c.foreign ? elsewhere.string() : c.linked ? root.string() + "-link" : root.string();
    for (const char* dir : {"build", "build-san"}) {
      fs::create_directories(root / dir);
      // The other build folder always names another source folder.
      const std::string named = std::string(dir) == "build" ? cached : elsewhere.string();
      std::ofstream((root / dir / "CMakeCache.txt").string())
          << "# This is the CMakeCache file.\nholvard_SOURCE_DIR:STATIC=" << named
          << "\nCMAKE_HOME_DIRECTORY:INTERNAL=" << named << "\n";
      std::ofstream((root / dir / "kept.txt").string()) << "x\n";
    }
    const auxtest::ProgramRun r = auxtest::run_in(
        root, path + "CMAKE_LOG='" + (root / "configure.log").string() + "' scripts/configure release", root);
    fs::remove(root.string() + "-link");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("build\n"));
    const std::string line = "scripts/configure: build/ was configured for the source folder " + elsewhere.string() +
                             ", not this one (" + root.string() + "); making build/ afresh\n";
    if (c.foreign) {
      EXPECT_THAT(r.out, HasSubstr(line));
      EXPECT_FALSE(fs::exists(root / "build")) << "the fake cmake makes nothing";
    } else {
      EXPECT_THAT(r.out, Not(HasSubstr("afresh")));
      EXPECT_TRUE(fs::exists(root / "build/kept.txt"));
    }
    EXPECT_TRUE(fs::exists(root / "build-san/kept.txt"));
    EXPECT_TRUE(fs::exists(root / "build-san/CMakeCache.txt"));
  }
}

}  // namespace
}  // namespace hv
