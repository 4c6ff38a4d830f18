// Newton's-method settings of a run: whether Newton's method was asked for
// and how (`newtl`), how each Euler step's shocks are formed (`newtc`), how
// many Newton corrections follow each Euler step and the last step
// (`newti`), and the residual figure (`newtr`). The main program gives the
// defaults before the solution-method statements are read; the readers of
// the NWT switch and of the method and Newton statements change them; the
// simulation code reads them.
#pragma once

#include <cstdint>

namespace hv {

struct Newtl {
  bool nwtask = false;  // Newton's method asked for by the NWT switch
  bool nwtopt = false;  // the NWT option was given
  bool nwtyes = false;  // "NWT = yes ;" was given
  bool nwmeth = false;  // "method = newton ;" (or its command-line letter)
};

struct Newtc {
  char nwtucd = 'c';  // 'c' Newton correction added to each Euler step's shocks, 'u' usual shocks
};

struct Newti {
  std::int32_t nwtcad = 2;  // Newton corrections after each Euler step
  std::int32_t nwtext = 4;  // extra Newton corrections after the last step
};

struct Newtr {
  float nwtres = 0.0f;
};

Newtl& newtl();
Newtc& newtc();
Newti& newti();
Newtr& newtr();

// Test aid: the four records with their defaults.
void reset_newton_settings();

}  // namespace hv
