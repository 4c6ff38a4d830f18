// The check that the model tables read from the auxiliary files fit the
// generated model module (`mgchkfit`): as many coefficients as the module
// has arrays, each of the module's type and rank, and values stored in the
// module's precision. The date checks can be passed over by a debug
// switch; this check cannot, since a misfit would hand the library views
// of the wrong shape.
#pragma once

#include <string>

namespace hv {

// Stops the run with "E-Auxiliary files do not fit this program" on a
// misfit; returns otherwise.
void mgchkfit(std::string& errmes);

// The stop of a misfit (the files named, then the "E-" line), for a
// program whose module runs statement groups beyond those checked above.
[[noreturn]] void refuse_unfit_tables(std::string& errmes);

}  // namespace hv
