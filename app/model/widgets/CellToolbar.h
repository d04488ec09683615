#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <optional>
#include <vector>

namespace tarvik::model {

// A toolbar action that a cell's payload declares.
struct CellToolbarAction {
    QString id;
    QString title;
    std::optional<QString> icon;
    std::optional<QString> confirm;
    std::optional<bool> destructive;

    TK_RECORD_FIELDS(CellToolbarAction, id, title, icon, confirm, destructive)

    static CellToolbarAction decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

// Reads the "toolbar" list out of a widget payload's object; an absent or unreadable list (one bad
// action included) gives no actions. A payload that is not an object fails the peek itself.
struct CellToolbarPeek {
    std::vector<CellToolbarAction> actions;

    static CellToolbarPeek decode(const KeyedReader& r);
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::CellToolbarAction)
