#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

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

    TK_RECORD(CellToolbarAction, TK_FIELD(id, required), TK_FIELD(title, required), TK_FIELD(icon, optional),
              TK_FIELD(confirm, optional), TK_FIELD(destructive, optional))
};

// Reads the "toolbar" list out of a widget payload's object; an absent or unreadable list (one bad
// action included) gives no actions. A payload that is not an object fails the peek itself.
struct CellToolbarPeek {
    std::vector<CellToolbarAction> actions;

    TK_RECORD(CellToolbarPeek, TK_FIELD_AS(actions, "toolbar", lenient))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::CellToolbarAction)
