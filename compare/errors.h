// Exception classes of the compare utility's run-time layer.
#pragma once

#include <stdexcept>
#include <string>

namespace vx {

// Base of the run-time library's ordinary exceptions; the top-level handler
// of the program reports their message.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EStreamError : public Exception {
public:
    using Exception::Exception;
};
class EFOpenError : public EStreamError {  // opening or creating a file
public:
    using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class ERangeError : public Exception {  // index or value out of range
public:
    using Exception::Exception;
};
class EIntOverflow : public Exception {  // integer arithmetic overflow
public:
    using Exception::Exception;
};
class EInvalidCast : public Exception {
public:
    using Exception::Exception;
};
class EListError : public Exception {  // list index out of bounds
public:
    using Exception::Exception;
};
class EEncodingError : public Exception {  // invalid bytes for a strict encoding
public:
    using Exception::Exception;
};
class EInOutError : public Exception {  // console input or output failed
public:
    using Exception::Exception;
};

}  // namespace vx
