#include "CellToolbar.h"

namespace tarvik::model {

CellToolbarAction CellToolbarAction::decode(const KeyedReader& r) {
    CellToolbarAction a;
    a.id = r.decode<QString>("id");
    a.title = r.decode<QString>("title");
    a.icon = r.optional<QString>("icon");
    a.confirm = r.optional<QString>("confirm");
    a.destructive = r.optional<bool>("destructive");
    return a;
}

void CellToolbarAction::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("title", title);
    w.encode("icon", icon);
    w.encode("confirm", confirm);
    w.encode("destructive", destructive);
}

CellToolbarPeek CellToolbarPeek::decode(const KeyedReader& r) {
    return {r.lenient<std::vector<CellToolbarAction>>("toolbar", {})};
}

} // namespace tarvik::model
