// The prompted readers: after a prompt has been written, one answer is read
// through the line reader (terminal or Stored-input file), checked, and
// returned, asked for again (input recovery on), or the run stops (input
// recovery off: batch runs, Stored-input and Command files).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// One answer line, comment removed, blank-padded or cut to `chstr`'s size.
void hvincs(std::string& chstr, std::string& errmes);
// Waits for one answer line (any text) and returns it.
void hvpaus(std::string& ans, std::string& errmes);
// One integer.
void hvinnt(std::int32_t& value, std::string& errmes);
// One integer not below `minval`.
void hvinim(std::int32_t& value, std::int32_t minval, std::string& errmes);
// One integer from `low` to `high`, both included.
void hvbet(std::int32_t low, std::int32_t high, std::int32_t& value, std::string& errmes);
// One of the one-letter answers of `chlist`, matched without regard to case
// and returned as written in the list; `choice` must be one character long.
void ansck(std::string& choice, std::string_view chlist, std::string& errmes);
// Asked after a failed opening: does the user want to give another name?
void hvdfnm(bool& tryag, std::string& errmes);

// Points the file openers' questions (sys/open.h hooks) at these readers.
void install_prompt_hooks();

}  // namespace hv
