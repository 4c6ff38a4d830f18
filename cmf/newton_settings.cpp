// Newton's-method settings of a run.
#include "cmf/newton_settings.h"

namespace hv {

namespace {
Newtl g_newtl;
Newtc g_newtc;
Newti g_newti;
Newtr g_newtr;
}  // namespace

Newtl& newtl() { return g_newtl; }
Newtc& newtc() { return g_newtc; }
Newti& newti() { return g_newti; }
Newtr& newtr() { return g_newtr; }

void reset_newton_settings() {
  g_newtl = Newtl();
  g_newtc = Newtc();
  g_newti = Newti();
  g_newtr = Newtr();
}

}  // namespace hv
