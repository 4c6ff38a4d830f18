// Tests of the output channel: modes, log modes, line layouts, escapes,
// optional breaks, comment continuation lines, NUL repair and misuse stops.
#include "core/output.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "sys/switches.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

constexpr std::int32_t kLogUnit = 30;
constexpr std::int32_t kFileUnit = 12;

// Binds the terminal, a log unit and a file unit to temporary files.
class OutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    term_ = std::tmpfile();
    log_ = std::tmpfile();
    file_ = std::tmpfile();
    unit_io::attach(unit_io::kTerminalUnit, term_);
    unit_io::attach(kLogUnit, log_);
    unit_io::attach(kFileUnit, file_);
    log_mode('n');
  }
  void TearDown() override {
    unit_io::detach(unit_io::kTerminalUnit);
    unit_io::detach(kLogUnit);
    unit_io::detach(kFileUnit);
    std::fclose(term_);
    std::fclose(log_);
    std::fclose(file_);
    log_mode('n');
  }
  static void log_mode(char m) {
    hvrun().pos(19) = m;
    hvrun().slot(3) = kLogUnit;
  }
  static std::string read(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
    std::rewind(f);
    return s;
  }
  // What the terminal received since the last call.
  std::string term() { return take(term_); }
  std::string log() { return take(log_); }
  std::string file() { return take(file_); }
  static std::string take(std::FILE* f) {
    std::string s = read(f);
    std::fflush(f);
    if (ftruncate(fileno(f), 0) != 0) ADD_FAILURE();
    std::rewind(f);
    return s;
  }
  std::FILE* term_ = nullptr;
  std::FILE* log_ = nullptr;
  std::FILE* file_ = nullptr;
};

TEST_F(OutputTest, ModesAndLogModes) {
  struct Case {
    char log_mode;
    char mode;
    std::int32_t unit;
    const char* term;
    const char* log;
    const char* file;
  } cases[] = {
      {'n', 't', 0, " hello\n", "", ""},
      {'b', 't', 0, " hello\n", " hello\n", ""},
      {'l', 't', 0, "", " hello\n", ""},
      {'n', 'f', kFileUnit, "", "", "hello\n"},
      {'b', 'f', kFileUnit, "", "", "hello\n"},
      {'b', 'b', kFileUnit, " hello\n", " hello\n", "hello\n"},
      {'l', 'b', kFileUnit, "", " hello\n", "hello\n"},
      {'n', 'u', 0, " hello\n", "", ""},
      {'b', 'u', kFileUnit, "", "", "hello\n"},
  };
  for (const auto& c : cases) {
    log_mode(c.log_mode);
    hv_to_out(c.mode, c.unit, "hello");
    EXPECT_EQ(term(), c.term) << c.log_mode << c.mode;
    EXPECT_EQ(log(), c.log) << c.log_mode << c.mode;
    EXPECT_EQ(file(), c.file) << c.log_mode << c.mode;
  }
}

TEST_F(OutputTest, PiecesAreJoined) {
  hv_to_out('t', 0, str("a"), "b", std::string("c"), str_from_int(12), str_from_bool(true));
  EXPECT_EQ(term(), " abc12True\n");
  hv_to_debug("x", str_from_int(3));
  EXPECT_EQ(term(), " >>>DEBUG: x3\n");
}

TEST_F(OutputTest, EscapesAndLineLayout) {
  struct Case {
    const char* message;
    const char* term;
    const char* file;
  } cases[] = {
      {"", " \n", "\n"},
      {"abc   ", " abc\n", "abc\n"},  // trailing blanks go
      {"a\\\\nb", " a\n b\n", "a\nb\n"},
      {"a\\\\n", " a\n  \n", "a\n \n"},  // a break at the end adds a line of one blank
      {"\\\\nb", " \n b\n", "\nb\n"},
      {"a\\\\tb\\\\fc", " a\tb\fc\n", "a\tb\fc\n"},
      {"50\\\\% done", " 50% done\n", "50% done\n"},
      {"x\\\\\\y", " x\\y\n", "x\\y\n"},   // three backslashes: one
      {"a\\\\qb", " a\\\\qb\n", "a\\\\qb\n"},  // unknown letter: unchanged
      {"a\\\\bb", " ab\n", "ab\n"},        // an optional break near the start goes
      {"\\\\", " \\\\\n", "\\\\\n"},        // shorter than an escape
  };
  for (const auto& c : cases) {
    hv_to_out('t', 0, c.message);
    EXPECT_EQ(term(), c.term) << c.message;
    hv_to_out('f', kFileUnit, c.message);
    EXPECT_EQ(file(), c.file) << c.message;
  }
}

TEST_F(OutputTest, OptionalBreaks) {
  const std::string a109(109, 'a');
  const std::string a110(110, 'a');
  // "\\b" at position 111: taken. At position 110: removed.
  hv_to_out('f', kFileUnit, a110 + "\\\\bxyz");
  EXPECT_EQ(file(), a110 + "\nxyz\n");
  hv_to_out('f', kFileUnit, a109 + "\\\\bxyz");
  EXPECT_EQ(file(), a109 + "xyz\n");
  // Escapes at 50 and 120: the first goes, moving the second to 117, taken.
  const std::string m = std::string(49, 'p') + "\\\\b" + std::string(67, 'q') + "\\\\b" + "rest";
  hv_to_out('f', kFileUnit, m);
  EXPECT_EQ(file(), std::string(49, 'p') + std::string(67, 'q') + "\nrest\n");
  // The count runs from the last taken break; "\\n" does not restart it.
  const std::string two = std::string(120, 'x') + "\\\\b" + std::string(50, 'y') + "\\\\n" +
                          std::string(60, 'z') + "\\\\b" + "w" + "\\\\b" + "v";
  hv_to_out('f', kFileUnit, two);
  // The second at 237 is 116 after the first: taken; the third, 4 later, goes.
  EXPECT_EQ(file(), std::string(120, 'x') + "\n" + std::string(50, 'y') + "\n" + std::string(60, 'z') + "\nwv\n");
}

TEST_F(OutputTest, CommentContinuationLines) {
  hv_to_out('f', kFileUnit, " ! first\\\\nsecond");
  EXPECT_EQ(file(), " ! first\n !second\n");
  hv_to_out('f', kFileUnit, "!a\\\\n!b");
  EXPECT_EQ(file(), "!a\n!b\n");
  hv_to_out('f', kFileUnit, "!a\\\\n ! b");
  EXPECT_EQ(file(), "!a\n ! b\n");
  // Ordinary messages get nothing inserted.
  hv_to_out('f', kFileUnit, "a\\\\nb");
  EXPECT_EQ(file(), "a\nb\n");
  // A taken optional break in a comment message continues with " !".
  hv_to_out('f', kFileUnit, "!" + std::string(115, 'c') + "\\\\bmore");
  EXPECT_EQ(file(), "!" + std::string(115, 'c') + "\n !more\n");
}

TEST_F(OutputTest, CommentMessagesKeepEveryCharacter) {
  // Many continuation lines push the text far beyond its length plus 10:
  // nothing is lost.
  std::string m = "!x";
  std::string want = "!x\n";
  for (int i = 0; i < 20; ++i) {
    m += "\\\\nline" + std::to_string(i);
    want += " !line" + std::to_string(i) + "\n";
  }
  hv_to_out('f', kFileUnit, m);
  EXPECT_EQ(file(), want);
}

TEST_F(OutputTest, NulCharactersAreReplaced) {
  const std::string rep(1, static_cast<char>(164));
  std::string m = "one\\\\ntw";
  m += '\0';
  m += "o";
  hv_to_out('t', 0, m);
  EXPECT_EQ(term(), " one\n Found control character NULL in the following line. Replaced them with " + rep +
                        "\n tw" + rep + "o\n");
}

TEST(OutputDeath, MisuseEndsWithAPlainStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(hv_to_out('b', 0, "x"), ::testing::ExitedWithCode(4),
              "STOP unit 0 and output type b causes fatal error");
  EXPECT_EXIT(hv_to_out('f', 0, "x"), ::testing::ExitedWithCode(4),
              "STOP unit 0 and output type f causes fatal error");
  EXPECT_EXIT(hv_to_out('x', 5, "x"), ::testing::ExitedWithCode(4), "STOP ERROR: unknown output mode in hv_output");
}

}  // namespace
}  // namespace hv
