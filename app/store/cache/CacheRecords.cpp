#include "CacheRecords.h"

namespace tarvik::store {

using model::KeyedReader;
using model::KeyedWriter;
using model::TKDate;

} // namespace tarvik::store
