// The model program's own command-line options (`mgcmdopts`): the words
// that start-up left over are read in two passes. The first splits each
// option word ("-name" or "-name=value") into its name, value and integer
// value; the second acts on each in turn: Command-file parameters
// ("-p<d>=value"), overrides of Command-file settings, debug switches and
// the servant option, which makes the run a servant of a master run. Most
// options only record a value for the readers that apply it later. An
// unknown option, or a word without a dash once every option is done,
// stops the run.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// One extra command-line word as the first pass sees it.
struct OptionWord {
  bool isopt = false;   // begins with a dash
  std::string name = std::string(512, ' ');
  bool hasval = false;  // holds "="
  std::string value = std::string(512, ' ');
  bool isint = false;   // the value is an unsigned 4-byte integer
  std::int32_t ival = -1;
};

// The first pass over one word.
OptionWord split_option_word(const std::string& word);

// Reads `pgotherwordscommandline` of the run-wide variables and writes the
// results into the main program's record, `mgbas1`, `mgdebg` and `mslave`.
void mgcmdopts();

}  // namespace hv
