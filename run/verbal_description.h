// The verbal description of a simulation: a few lines of the user's text
// followed by the lines the program adds itself (solution method and steps,
// an automated homogeneity simulation, the Command file's name). `wkvdcf`
// takes the text from the Command file's "verbal description = ... ;"
// statement, `vbdsc` from lines typed up to "**end"; both then call
// `vbdsce` for the automatic lines. The Solution file stores the lines as
// its header "VDSC".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cmf/hvcm.h"

namespace hv {

inline constexpr std::int32_t kVerbalLineLength = 79;

// Module `verbal_description`: lines 1..numdes of desc are in use, each
// 79 characters; mmdesc lines are allocated. Built once per run.
struct VerbalDescription {
  bool held = false;
  std::vector<std::string> desc;
  std::int32_t mmdesc = 0;
  std::int32_t numdes = 0;
};
VerbalDescription& verbal_description();
// Test aid: the module as at the start of the process.
void reset_verbal_description();

// The run's solution settings as the automatic lines describe them.
struct VerbalSettings {
  std::string method = std::string(6, ' ');  // solution-method word
  std::int32_t nmstsl = 1;                   // multi-step solutions, 1 to 3
  std::array<std::int32_t, 3> mstsl{};       // their step counts
  std::int32_t nsint = 1;                    // subintervals
  bool autacc = false;                       // automatic accuracy
};

// From the Command file's statement; stops when there is none or more than
// one. Prints the description when done.
void wkvdcf(Hvcm& cm, const VerbalSettings& s, std::string& errmes);

// Typed at the terminal (or read from the stored-input file) up to a line
// "**end" in any case.
void vbdsc(const VerbalSettings& s, std::string& errmes);

// Appends the automatic lines for which there is room.
void vbdsce(std::int32_t mmdesc, std::int32_t& numdes, std::vector<std::string>& desc, const VerbalSettings& s,
            std::string& errmes);

}  // namespace hv
