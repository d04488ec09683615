#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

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

    TK_RECORD_FIELDS(ApprovalRule, tool, field, prefix, addedAt, addedBy)

    static ApprovalRule decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::ApprovalRule)
