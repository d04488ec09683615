/*
 * Reads a badge whose one required member is its text, and writes its members back under the same
 * keys. The date is read as plain text, so its format is not checked here.
 */
#include "ListWidgetBadge.h"

namespace tarvik::model {

ListWidgetBadge ListWidgetBadge::decode(const KeyedReader& r) {
    ListWidgetBadge b;
    b.text = r.decode<QString>("text");
    b.textSmall = r.optional<QString>("textSmall");
    b.color = r.optional<QString>("color");
    b.icon = r.optional<QString>("icon");
    b.date = r.optional<QString>("date");
    return b;
}

void ListWidgetBadge::encode(KeyedWriter& w) const {
    w.encode("text", text);
    w.encode("textSmall", textSmall);
    w.encode("color", color);
    w.encode("icon", icon);
    w.encode("date", date);
}

} // namespace tarvik::model
