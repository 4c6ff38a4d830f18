// History and creation information of Header Array files: adding history
// lines (long texts split into lines of at most 60 characters), reading the
// creation date, program and build tool back as texts, the summary of a real
// header and the suggestion of an unused header name. The routines are
// methods of THVHeader and THarData (hvheader.h, hardata.h); this file holds
// the line rule they share.
#pragma once

#include <string>
#include <vector>

namespace vx {

// Longest history line, in characters.
constexpr int HistoryLineLength = 60;

// The lines a text becomes in a history: trimmed of blanks and control
// characters at both ends, then cut after the last blank, backslash or comma
// within the first 60 characters (not inside a leading run of blanks), or
// after character 60 when there is none; every later line begins with three
// blanks. An empty or all-blank text gives no line.
std::vector<std::string> SplitHistoryText(const std::string& text);

}  // namespace vx
