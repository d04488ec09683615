#pragma once

// The coding layer for code that builds or looks into Boost.JSON values itself: raw free-form values,
// request bodies put together by hand, documents from parseJSON. Records read and write through
// "Coding.h" alone.

#include "Coding.h"
#include "HeldNumbers.h"

#include <boost/json.hpp>
