/*
 * Reads the pairs with an empty list as the fallback and the title and url as optional members,
 * and writes all three back under the same keys.
 */
#include "KeyValueWidgetData.h"

namespace tarvik::model {

KeyValueWidgetData KeyValueWidgetData::decode(const KeyedReader& r) {
    KeyValueWidgetData d;
    d.pairs = r.lenient<std::vector<KeyValuePair>>("pairs", {});
    d.title = r.optional<QString>("title");
    d.url = r.optional<QString>("url");
    return d;
}

void KeyValueWidgetData::encode(KeyedWriter& w) const {
    w.encode("pairs", pairs);
    w.encode("title", title);
    w.encode("url", url);
}

} // namespace tarvik::model
