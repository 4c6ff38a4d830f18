// Two run-wide file policies kept in the run-control switches: duplicate
// headers on new Header Array files (`hvdphs`) and the files to delete when
// the run ends with or without an error (`hvdfro`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

struct EndPoliciesState {
  std::string dup_first_file;  // 512 characters: first file with duplicates
  std::string dro_ok_name;     // 512: file to delete after a run without error
  std::string dro_err_name;    // 512: file to delete after a run with an error
  EndPoliciesState();
};
EndPoliciesState& end_policies_state();

// Actions: "s" set policy and occurrence (forgets the first file); "o"
// record an occurrence for the file on `dupun` and return the policy; "?"
// return policy and occurrence; "m" the end-of-run warning when due.
// `dupfat` and `dupocc` are in or out by action (out: blank-padded to their
// size, an empty text taken as one character).
void hvdphs(std::string_view action, std::string& dupfat, std::string& dupocc, std::int32_t dupun,
            std::string& errmes);

// Actions "so"/"se": set (dfro true) or clear the file to delete after a run
// without / with an error; "?o"/"?e": whether one is set, its name (cut or
// padded to drofil's size) and the slot's unit (-1000 when none).
void hvdfro(std::string_view action, bool& dfro, std::int32_t& dfroun, std::string& drofil, std::string& errmes);

}  // namespace hv
