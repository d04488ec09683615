#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <optional>
#include <vector>

namespace tarvik::model {

// A code-hosting provider's summary of a mirrored change request or issue. Every field is optional;
// `createdAt` and `updatedAt` are the provider's texts, never parsed.
struct PreviewData {
    std::optional<QString> title;
    std::optional<QString> head;
    std::optional<QString> base;
    std::optional<qint64> additions;
    std::optional<qint64> deletions;
    std::optional<qint64> changedFiles;
    std::optional<QString> state;
    std::optional<bool> draft;
    std::optional<bool> mergeable;
    std::optional<bool> merged;
    std::optional<QString> reviewStatus;
    std::optional<QString> checksStatus;
    std::optional<QString> bodyPreview;
    std::optional<std::vector<QString>> labels;
    std::optional<QString> assignee;
    std::optional<std::vector<QString>> assignees;
    std::optional<QString> user;
    std::optional<qint64> comments;
    std::optional<QString> htmlUrl;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    TK_RECORD_FIELDS(PreviewData, title, head, base, additions, deletions, changedFiles, state, draft,
                     mergeable, merged, reviewStatus, checksStatus, bodyPreview, labels, assignee, assignees,
                     user, comments, htmlUrl, createdAt, updatedAt)

    static PreviewData decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::PreviewData)
