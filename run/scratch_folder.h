// The scratch folder of a data job in minimum memory (`<root>-xxhvxxx`,
// debug switch 236): made afresh by the run, under the next free numbered
// name when that one is taken (never taken over as it is), and removed
// with what the run wrote into it at the end of every run, unless debug
// switch 124 keeps the run's work files.
#pragma once

#include <string>

namespace hv {

struct ScratchFolderState {
  std::string made;  // the folder the run made; empty when none
};
ScratchFolderState& scratch_folder_state();

// Makes the scratch folder named in `dir` (a field of 512 characters), or
// the first free numbered one beside it, and puts its name in `dir`; no
// free name stops the run ("E-Unable to make the scratch folder").
void make_scratch_folder(std::string& dir, std::string& errmes);
// Removes the folder the run made and what is in it (links in it are
// removed, never followed); nothing when debug switch 124 keeps files.
void remove_scratch_folder();

}  // namespace hv
