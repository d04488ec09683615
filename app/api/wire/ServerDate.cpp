/*
 * Parses a server time from its UTF-8 text, leaving the time empty when the text does not parse.
 */
#include "ServerDate.h"

namespace tarvik::api {

ServerDate ServerDate::decode(const model::ValueReader& v) {
    return {model::parseISO8601Flexible(v.utf8())};
}

} // namespace tarvik::api
