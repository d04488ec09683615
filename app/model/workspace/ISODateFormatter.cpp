/*
 * Hands out two shared formatters of the same form, each built on its first call.
 */
#include "ISODateFormatter.h"

namespace tarvik::model {

const ISODateFormatter& sharedISOFormatter() {
    static const ISODateFormatter formatter(true);
    return formatter;
}

const ISODateFormatter& searchDateFormatter() {
    static const ISODateFormatter formatter(true);
    return formatter;
}

} // namespace tarvik::model
