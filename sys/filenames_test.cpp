// Tests of file names and standard suffixes.
#include "sys/filenames.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

using filetest::terminal_to_stderr;

std::string flpn(std::string_view d, std::string_view r, std::size_t cap = 512) {
  std::string out(cap, '#');
  std::string e(70, ' ');
  hvflpn(d, r, out, e);
  return std::string(tf_trim(out));
}

std::string flpn_win(std::string_view d, std::string_view r) {
  std::string out(512, '#');
  std::string e(70, ' ');
  filenames_detail::hvflpn_os("windows", '\\', d, r, out, e);
  return std::string(tf_trim(out));
}

TEST(FileNames, FullPathNamesOnThisSystem) {
  struct {
    const char* d;
    const char* r;
    const char* want;
  } cases[] = {
      {"/w", "m.har", "/w/m.har"},
      {"/w//", "m.har", "/w/m.har"},
      {"/w   ", "m.har   ", "/w/m.har"},
      {"/w", "/d/m.har", "/d/m.har"},
      {"/a/b", "../m", "/a/m"},
      {"/a/b", "../../m", "/m"},
      {"/a/b", "./m", "/a/b/m"},
      {"/w", "x/y/z", "/w/x/y/z"},
      {"/w", "a/../b", "/w/b"},
      {"/w", "a\\b", "/w/a\\b"},
      {"/a.2/b", "c.d/e.f", "/a.2/b/c.d/e.f"},
      {"/", "m.har", "/m.har"},   // the root folder
      {"/a", "../m", "/m"},
      {"/", "x/m", "/x/m"},
  };
  for (const auto& c : cases) EXPECT_EQ(flpn(c.d, c.r), c.want) << c.d << " + " << c.r;
  // A blank relative name: the folder, the separator, then blanks.
  std::string out(20, '#');
  std::string e(70, ' ');
  hvflpn("/w", "   ", out, e);
  EXPECT_EQ(out, "/w/" + std::string(17, ' '));
  std::string out2(512, '#');
  hvflfn("/w", "m", out2, e);
  EXPECT_EQ(tf_trim(out2), "/w/m");
}

// A ".." after a folder that is a symbolic link names the parent of the
// folder the link leads to, as the system takes the name; elsewhere the
// text's reading stays.
TEST(FileNames, FullPathNamesAfterALinkedFolder) {
  namespace fs = std::filesystem;
  // A death-test child's folder is taken away by its parent.
  const fs::path dir = testing_child::scratch_folder("hv_flpn_");
  fs::create_directories(dir / "other" / "deep");
  fs::create_directories(dir / "plain");
  fs::create_symlink("other/deep", dir / "sub");
  const std::string d = fs::canonical(dir).string();
  EXPECT_EQ(flpn(d, "sub/../m.har"), d + "/other/m.har");
  EXPECT_EQ(flpn(d + "/sub", "../m.har"), d + "/other/m.har");
  EXPECT_EQ(flpn(d, "sub/x/../m.har"), d + "/sub/m.har");
  EXPECT_EQ(flpn(d, "plain/../m.har"), d + "/m.har");
  EXPECT_EQ(flpn(d, "nothing/../m.har"), d + "/m.har");
  // A link to a folder whose parent's name is longer than the field: the
  // name is too long, never formed from a cut text.
  const fs::path far = dir / std::string(200, 'a') / std::string(200, 'b') / std::string(200, 'c');
  fs::create_directories(far / "deep");
  fs::create_symlink(far / "deep", dir / "far");
  const std::size_t length = fs::canonical(far).string().size() + 2;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        flpn(d + "/far", "../x");
      },
      ::testing::ExitedWithCode(1),
      "Length " + std::to_string(length) + " of output name is larger than the allowed maximum of 512\\.(.|\n)*E-Output name too long");
  testing_child::remove_scratch_folder(dir, "hv_flpn_");
}

TEST(FileNames, FullPathNamesOfTheWindowsForm) {
  struct {
    const char* d;
    const char* r;
    const char* want;
  } cases[] = {
      {"C:\\w", "m.har", "C:\\w\\m.har"},
      {"C:\\w\\\\", "m.har", "C:\\w\\m.har"},
      {"C:\\w", "\\d\\m.har", "C:\\d\\m.har"},
      {"C:\\w", "E:\\m.har", "E:\\m.har"},
      {"C:\\a\\b", "..\\m", "C:\\a\\m"},
      {"C:\\a\\b", "..\\..\\m", "C:\\m"},
      {"C:\\a\\b", ".\\m", "C:\\a\\b\\m"},
      {"C:\\a\\b", "../m", "C:\\a\\m"},  // slashes converted on the failure road
      {"C:\\w", "a/b", "C:\\w\\a/b"},
      {"C:\\w", "x\\y\\z", "C:\\w\\x\\y\\z"},
      {"C:\\w", "a\\..\\b", "C:\\w\\b"},
  };
  for (const auto& c : cases) EXPECT_EQ(flpn_win(c.d, c.r), c.want) << c.d << " + " << c.r;
}

TEST(FileNames, FullPathNameFailures) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        flpn("/w", ".m");
      },
      ::testing::ExitedWithCode(4),
      "Making full path name. Illegal combination:\n  DirectoryName=\"/w\", \n  RelativeName=\".m\"(.|\n)*"
      "E-Unexpected RelativeName starting with \\.");
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        std::string out(512, ' ');
        std::string e(70, ' ');
        filenames_detail::hvflpn_os("windows", '\\', "C:", "..\\m", out, e);
      },
      ::testing::ExitedWithCode(4), "Illegal combination(.|\n)*E-Expect \\\\ in DirectoryName here");
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        flpn("/", "../m");
      },
      ::testing::ExitedWithCode(4), "E-Expect / in DirectoryName here");
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        flpn("/" + std::string(500, 'd'), std::string(11, 'r'));  // 513 characters
      },
      ::testing::ExitedWithCode(1),
      "Length 513 of output name is larger than the allowed maximum of 512\\.(.|\n)*E-Output name too long");
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        std::string out(512, ' ');
        std::string e(70, ' ');
        filenames_detail::hvflpn_os("vms    ", '/', "/w", "m", out, e);
      },
      ::testing::ExitedWithCode(4), "E-Unexpected operating system: vms");
}

TEST(FileNames, ShortNamesSuffixesAndLengths) {
  std::string e(70, ' ');
  struct {
    const char* in;
    const char* want;
  } shorts[] = {{"/a/b.txt", "b.txt"}, {"b.txt", "b.txt"}, {"C:\\a\\b.txt", "C:\\a\\b.txt"}, {"/a/", ""}};
  for (const auto& c : shorts) {
    std::string out(20, '#');
    hvshfn(c.in, out, e);
    EXPECT_EQ(tf_trim(out), c.want) << c.in;
  }

  struct {
    const char* in;
    const char* suf;
    const char* want;
  } suffixes[] = {
      {"run.sti", ".log", "run.log"},
      {"run", ".log", "run.log"},
      {"run    ", ".log", "run.log"},
      {"/rel.2/run", ".log", "/rel.2/run.log"},  // a dot in a folder is no suffix
      {"/rel.2/run.x.cmf", ".log", "/rel.2/run.x.log"},
      {"./run", ".log", "./run.log"},
      {"run.", ".log", "run.log"},
  };
  for (const auto& c : suffixes) {
    std::string out(30, '#');
    hvcfe(c.in, c.suf, out, e);
    EXPECT_EQ(tf_trim(out), c.want) << c.in;
  }

  std::int32_t found = -1, pos = -1;
  hvfplc("aaa", "aa", found, pos, e);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(pos, 2);
  hvfplc("", ".", found, pos, e);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(pos, 0);
  hvfplc("a.b.c", ".", found, pos, e);
  EXPECT_EQ(pos, 4);

  EXPECT_EQ(nlfnam("      ", 6, e), 1);
  EXPECT_EQ(nlfnam("ab  ", 4, e), 2);

  struct {
    const char* code;
    const char* suf;
  } codes[] = {{"sln", ".sl4"}, {"sln   ", ".sl4"}, {"ud9", ".ud9"}, {"travlo_print", ".pi5"}, {"smd", ".d4t"},
               {"inx", ".inx"}};
  for (const auto& c : codes) {
    std::string suf(6, '#');
    std::int32_t lsuf = 0;
    hvsuf(c.code, suf, lsuf, e);
    EXPECT_EQ(suf, std::string(c.suf) + "  ") << c.code;
    EXPECT_EQ(lsuf, 4);
  }
  std::string cut(2, '#');
  std::int32_t lsuf = 0;
  hvsuf("log", cut, lsuf, e);
  EXPECT_EQ(cut, ".l");
}

TEST(FileNames, Stops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        std::string suf(4, ' ');
        std::int32_t lsuf = 0;
        std::string e(70, ' ');
        hvsuf("SLN", suf, lsuf, e);
      },
      ::testing::ExitedWithCode(1), "E-Unknown codeword: SLN");
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        std::string out(8, ' ');
        std::string e(70, ' ');
        hvcfe("longname.sti", ".log", out, e);
      },
      ::testing::ExitedWithCode(4), "E-NEWFN not long enough");
}

}  // namespace
}  // namespace hv
