// Test support: a second model description, trevo12's statements with a
// loop over COM around its formulas and WRITE, set expressions (set 6 as
// (SRC i IND), set 7 as COM u "x1" u "x2"), three variables (two condensed,
// one backsolved), three equations (two condensed), three updates and
// one complementarity; the head says the program does equations, with two
// condensed variables and one backsolved.
#include "fixture_model.h"

namespace hv::fixture {

Model second_model() {
  Model mod = trevo12();
  mod.name = "second";
  mod.head.flags[PGDOEQ] = true;
  mod.head.numcvc = 2;
  mod.head.numbvc = 1;
  mod.sets[6].iscn = mod.sets[6].iecn = -150;
  mod.sets[6].elst = 'E';
  mod.sets[6].setexp = {1, -3, -21, -3, -22};
  mod.sets[6].singletons = {"x1", "x2"};
  mod.sets[5].setexp = {-1, 2, -4, 3, -2};
  Variable v1;
  v1.name = "xv";
  v1.stat = 'c';
  v1.args = {1, 5};
  v1.vtype = 'p';
  v1.coefs = {5, 6};
  Variable v2 = v1;
  v2.name = "yv";
  v2.stat = 'b';
  v2.args = {3};
  v2.coefs = {6};
  Variable v3 = v1;
  v3.name = "zv";
  v3.vtype = 'q';
  v3.args = {};
  v3.coefs = {};
  mod.variables = {v1, v2, v3};
  Equation e1;
  e1.name = "E_first";
  e1.stat = 'c';
  e1.args = {1};
  Equation e2 = e1;
  e2.name = "E_second";
  e2.stat = 'b';
  e2.args = {2, 3};
  Equation e3 = e1;
  e3.name = "E_third";
  mod.equations = {e1, e2, e3};
  Complementarity cp;
  cp.ints = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  cp.text = "comp one";
  mod.complementarities = {cp};
  mod.updates = {Update{'c', 6, {1, 2}}, Update{'p', 5, {}}, Update{'c', 6, {3}}};
  // A loop over COM around the formulas and the WRITE.
  mod.groups.insert(mod.groups.begin() + 18, Group{"lp", 0, 19, 1, {}, 'n'});
  mod.groups.push_back(Group{"lp", 0, 25, 1, {}, 'n'});
  mod.loops = {{"L1", 19, 23, 5, 1, 1}};
  return mod;
}

}  // namespace hv::fixture
