#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <QString>

#include <optional>

namespace tarvik::model {

// A standing approval: calls of `tool` (those whose `field` argument starts with `prefix`, when a
// prefix is given) run without asking.
struct ApprovalRule {
    QString tool;
    std::optional<QString> field;
    std::optional<QString> prefix;
    std::optional<QString> addedAt; // the server's text, not read as a date; key "added_at"
    std::optional<QString> addedBy; // key "added_by"

    TK_RECORD(ApprovalRule, TK_FIELD(tool, required), TK_FIELD(field, optional), TK_FIELD(prefix, optional),
              TK_FIELD_AS(addedAt, "added_at", optional), TK_FIELD_AS(addedBy, "added_by", optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::ApprovalRule)
