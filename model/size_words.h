// A size in words for messages (`hvrpsize`): below ten thousand its whole
// number, below ten million the whole thousands followed by " thousand",
// beyond that the whole millions followed by " million".
#pragma once

#include <string>

namespace hv {

// `outputstring` is the field (its length is kept): the text left-adjusted
// and blank-filled. A negative size, or a text that fills the field, stops
// the run.
void hvrpsize(float inputreal, std::string& outputstring, std::string& errmes);

}  // namespace hv
