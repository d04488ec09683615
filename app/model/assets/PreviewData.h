/*
 * Holds a preview as a plain value whose members all start absent, so a default-constructed one
 * carries no data. The member list appears twice, as declarations and again in the record macro,
 * and the coding functions repeat the names as key texts. A new member therefore has to be added
 * in all of these places.
 */
#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <optional>
#include <vector>

namespace tarvik::model {

// A code-hosting provider's summary of a mirrored change request or issue. Every field is optional;
// `createdAt` and `updatedAt` are the provider's texts, never parsed.
struct PreviewData {
    std::optional<QString> title;
    std::optional<QString> head;
    std::optional<QString> base;
    // Absent differs from 0: a preview with `additions` 0 states that nothing was added, an empty
    // optional states nothing.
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
    // An engaged but empty list is a third case beside absent and filled, so test the optional
    // before looking at its size.
    std::optional<std::vector<QString>> labels;
    std::optional<QString> assignee;
    std::optional<std::vector<QString>> assignees;
    std::optional<QString> user;
    std::optional<qint64> comments;
    std::optional<QString> htmlUrl;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    // The `optional` marks here agree with decode, which reads all of these members through
    // `r.optional`.
    TK_RECORD(PreviewData, TK_FIELD(title, optional), TK_FIELD(head, optional), TK_FIELD(base, optional),
              TK_FIELD(additions, optional), TK_FIELD(deletions, optional), TK_FIELD(changedFiles, optional),
              TK_FIELD(state, optional), TK_FIELD(draft, optional), TK_FIELD(mergeable, optional),
              TK_FIELD(merged, optional), TK_FIELD(reviewStatus, optional), TK_FIELD(checksStatus, optional),
              TK_FIELD(bodyPreview, optional), TK_FIELD(labels, optional), TK_FIELD(assignee, optional),
              TK_FIELD(assignees, optional), TK_FIELD(user, optional), TK_FIELD(comments, optional),
              TK_FIELD(htmlUrl, optional), TK_FIELD(createdAt, optional), TK_FIELD(updatedAt, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::PreviewData)
