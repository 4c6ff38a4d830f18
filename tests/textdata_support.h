// Shared aids of the text data file tests: files written line by line
// (LF or CR LF ends), a text unit opened for reading, the run switches of
// a plain run with recovery and the header echo chosen, and one call of
// the array reader for each kind of array with the rest of its arguments
// at their plain values.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/testing_child.h"
#include "har/text_read.h"
#include "sys/fileio.h"
#include "sys/filetest_support.h"

namespace hv::textdata {

inline constexpr int kUnit = 77;

inline std::string scratch(const std::string& name) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir = std::filesystem::path(HV_BINARY_DIR) / "textdata-scratch" /
                                    (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// Writes the lines with LF ends, or CR LF ends when `crlf`.
inline void write_lines(const std::string& path, const std::vector<std::string>& lines, bool crlf = false) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + (crlf ? "\r\n" : "\n");
  filetest::put(path, bytes);
}

inline void open_text(const std::string& path, int unit = kUnit) {
  fio::close(unit, fio::Disposal::keep);
  fio::OpenSpec s;
  s.unit = unit;
  s.name = path;
  s.status = fio::Status::old;
  s.action = fio::Action::read;
  ASSERT_EQ(fio::open(s), 0) << path;
}

// The four array spans of one reader or writer call: `arr` in the span of
// its kind, a one-element placeholder in the other three.
template <class T>
struct KindSpans {
  explicit KindSpans(std::vector<T>& arr) {
    if constexpr (std::is_same_v<T, float>) ss = arr;
    if constexpr (std::is_same_v<T, double>) ds = arr;
    if constexpr (std::is_same_v<T, std::int32_t>) is = arr;
    if constexpr (std::is_same_v<T, char>) cs = arr;
  }
  KindSpans(const KindSpans&) = delete;
  KindSpans& operator=(const KindSpans&) = delete;
  std::vector<float> s = std::vector<float>(1);
  std::vector<double> d = std::vector<double>(1);
  std::vector<std::int32_t> i = std::vector<std::int32_t>(1);
  std::vector<char> c = std::vector<char>(1);
  std::span<float> ss = s;
  std::span<double> ds = d;
  std::span<std::int32_t> is = i;
  std::span<char> cs = c;
};

// A plain run: no log, recovery as asked, header echo on or off.
inline void plain_run(bool recovery, bool echo = false) {
  testing_child::start_run_state();
  filetest::standard_switches();
  hvrun().pos(1) = recovery ? 'r' : 'n';
  hvrun().pos(13) = echo ? 'y' : 'n';
}

// A message as the output channel writes it: each "\n" of the text starts
// a new line, an empty last line is written as one blank, and terminal
// lines (`terminal`) begin with one blank.
inline std::string channel(const std::string& text, bool terminal = true) {
  std::vector<std::string> pieces{""};
  for (char c : text) {
    if (c == '\n') {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  std::string out;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    std::string p = pieces[k];
    if (k + 1 == pieces.size() && p.empty()) p = " ";
    out += (terminal ? " " : "") + p + "\n";
  }
  return out;
}

using Sizes = std::array<std::int64_t, 15>;

inline Sizes sizes(std::initializer_list<std::int64_t> first) {
  Sizes s;
  s.fill(1);
  std::size_t k = 0;
  for (std::int64_t v : first) s[k++] = v;
  return s;
}

// What a read asks for: the array's sizes D, the section's starts S and
// counts N, and the switches of the call.
struct Read {
  int unit = kUnit;
  std::int32_t csdim = 2;
  Sizes dims = sizes({});
  Sizes start = sizes({});
  Sizes count = sizes({});
  bool knosz = true;
  bool fixdim = false;
  bool direct = false;
  bool report = true;
  std::int32_t lenmem = 0, charstpos = 1, lenread = 0;  // strings
  bool capture = true;  // false for a call that stops the run
};

// The outcome: the style found, `doneok`, N after the call and the
// terminal output.
struct Outcome {
  bool doneok = false;
  std::string dftopt;
  Sizes count{};
  std::string out;
};

enum class Kind { single, dbl, integer, chars };

template <class T>
Outcome read_into(const Read& r, std::vector<T>& arr) {
  Kind kind;
  if constexpr (std::is_same_v<T, float>) {
    kind = Kind::single;
  } else if constexpr (std::is_same_v<T, double>) {
    kind = Kind::dbl;
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    kind = Kind::integer;
  } else {
    kind = Kind::chars;
  }
  KindSpans<T> k(arr);
  Outcome o;
  o.count = r.count;
  std::string dftopt(3, ' ');
  std::string e(70, ' ');
  const std::array<std::int32_t, 15> setno{};
  const Sizes eltno{};
  const std::vector<std::string> names{std::string(12, ' ')};
  const std::vector<std::int64_t> elad{1};
  auto call = [&] {
    rwrictx("r", r.unit, r.knosz, r.fixdim, r.csdim, r.direct, r.dims, r.start, o.count, kind == Kind::single,
            static_cast<std::int64_t>(k.ss.size()), k.ss, kind == Kind::dbl, static_cast<std::int64_t>(k.ds.size()),
            k.ds, kind == Kind::integer, static_cast<std::int64_t>(k.is.size()), k.is, kind == Kind::chars,
            static_cast<std::int64_t>(k.cs.size()), k.cs, r.lenmem, r.charstpos, r.lenread, dftopt, ",", false, 200,
            true, false, "X", setno, eltno, 1, names, "n", elad, 12, 1, names, r.report, o.doneok, false, " ", " ", e);
  };
  if (r.capture) {
    o.out = filetest::terminal_of(call);
  } else {
    call();
  }
  o.dftopt = dftopt;
  return o;
}

}  // namespace hv::textdata
