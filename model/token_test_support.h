// Shared aids of the token-stream tests: cells from the bracket notation
// ([S12*][34__], with _ a blank and ~ a NUL), a direct-access file of
// 4-character records, and the message argument.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "sys/fileio.h"

namespace hv::tokentest {

inline std::vector<std::string> cells(std::string_view notation) {
  std::vector<std::string> out;
  for (std::size_t p = notation.find('['); p != std::string_view::npos; p = notation.find('[', p + 1)) {
    std::string c(notation.substr(p + 1, 4));
    for (char& ch : c) {
      if (ch == '_') ch = ' ';
      if (ch == '~') ch = '\0';
    }
    out.push_back(c);
  }
  return out;
}

inline std::string joined(const std::vector<std::string>& cs) {
  std::string s;
  for (const std::string& c : cs) s += c;
  return s;
}

// A direct-access file of 4-character records on `unit`, removed at the end.
class CellFile {
 public:
  explicit CellFile(std::int32_t unit) : unit_(unit) {
    static int serial = 0;
    name_ = (std::filesystem::temp_directory_path() /
             ("hvcells" + std::to_string(::getpid()) + "_" + std::to_string(++serial) + ".da"))
                .string();
    fio::OpenSpec s;
    s.unit = unit;
    s.name = name_;
    s.status = fio::Status::replace;
    s.access = fio::Access::direct;
    s.form = fio::Form::unformatted;
    s.recl = 4;
    EXPECT_EQ(fio::open(s), 0);
  }
  ~CellFile() { fio::close(unit_, fio::Disposal::remove); }
  CellFile(const CellFile&) = delete;
  CellFile& operator=(const CellFile&) = delete;
  std::int32_t unit() const { return unit_; }
  // The bytes of records first .. first + n - 1, read past the file layer.
  std::string bytes(std::int32_t first, std::int32_t n) const {
    fio::flush(unit_);
    std::ifstream in(name_, std::ios::binary);
    std::string s(static_cast<std::size_t>(4 * n), '\0');
    in.seekg(4 * (first - 1));
    in.read(s.data(), static_cast<std::streamsize>(s.size()));
    s.resize(static_cast<std::size_t>(in.gcount()));
    return s;
  }

 private:
  std::int32_t unit_;
  std::string name_;
};

inline std::string msg() { return std::string(70, ' '); }

}  // namespace hv::tokentest
