// The check of the Command file's extra statements lives with the extra
// statements (extra/extra_check.h).
#pragma once

#include "extra/extra_check.h"
