// A servant's reader of the set file its master wrote (`mgrssl`): set
// sizes and element starts, element names, the subset-map store, the
// subset index tables and the READ order flags, into the model tables.
// What the master sent is checked against this servant's own tables before
// use: the counts must fit, the map starts rise within the store and every
// map value lies within its big set; else "E-Servant set file does not fit
// this model".
#pragma once

#include <string>

namespace hv {

void mgrssl(std::string& errmes);

}  // namespace hv
