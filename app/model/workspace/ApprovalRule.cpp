#include "ApprovalRule.h"

namespace tarvik::model {

ApprovalRule ApprovalRule::decode(const KeyedReader& r) {
    ApprovalRule a;
    a.tool = r.decode<QString>("tool");
    a.field = r.optional<QString>("field");
    a.prefix = r.optional<QString>("prefix");
    a.addedAt = r.optional<QString>("added_at");
    a.addedBy = r.optional<QString>("added_by");
    return a;
}

void ApprovalRule::encode(KeyedWriter& w) const {
    w.encode("tool", tool);
    w.encode("field", field);
    w.encode("prefix", prefix);
    w.encode("added_at", addedAt);
    w.encode("added_by", addedBy);
}

} // namespace tarvik::model
