// Temporary file names: the first free name of the numbered series
// hvxx1..hvx99 in the current folder (`hvtmn2`, `hvtmpn`), and random names
// in the TEMP folder (`hvlahtmn`), each taken by creating the file
// exclusively so that no other process can take it before it is used.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace hv {

inline constexpr std::string_view kTempStem = "hvxxx";
inline constexpr std::int32_t kMaxNumberedNames = 99;
inline constexpr std::int32_t kMaxRandomNames = 999999;

struct TempNameState {
  // Creates the file exclusively (O_CREAT|O_EXCL); 0 on success, else the
  // errno value. The system call unless replaced (tests inject failures).
  std::function<int(const std::string& path)> create_exclusive;
  // 19 random decimal digits (the run's generator unless replaced).
  std::function<std::string()> random_digits;
};

TempNameState& tempname_state();
// Test aid: the system services again.
void reset_tempname_state();

// The first numbered name (stem with 1..99 over its last characters, then
// `suffix`) that is not `nothis` (compared ignoring case, fields of equal
// length only) and names no existing file; else "hvxxx" and the suffix.
// `fname` keeps its length (an empty field takes the name's length).
void hvtmn2(std::string_view suffix, std::string_view nothis, std::string& fname, std::string& errmes);
void hvtmpn(std::string_view suffix, std::string& fname, std::string& errmes);
// The first numbered name with `suffix`, as `hvtmn2` forms them, that
// nothing in the folder has (not even a link that leads nowhere) and that
// `usable` accepts; empty when none is left.
std::string free_numbered_name(std::string_view suffix, const std::function<bool(const std::string&)>& usable);
// A new file "hv" + 19 random digits + suffix in the TEMP folder (read once
// per run; "." when unset), created empty; its name in `tmpnam` (an empty
// field takes 512 characters). An unusable folder stops the run.
void hvlahtmn(std::string_view suffix, std::string& tmpnam, std::string& errmes);

// A new empty file "hv" + 19 random digits + suffix in `folder`, created
// exclusively; its path (folder "/" name) in `path`. False when the folder
// cannot be used; nothing is printed.
bool take_temp_name_in(std::string_view folder, std::string_view suffix, std::string& path);

}  // namespace hv
