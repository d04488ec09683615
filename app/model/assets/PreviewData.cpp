/*
 * Translates a preview between its keyed form and the struct, one key per member, with the same
 * key texts in both directions. Reading goes through `optional` throughout, so a partial object
 * still yields a usable preview. No member is computed from another or checked against it.
 */
#include "PreviewData.h"

namespace tarvik::model {

PreviewData PreviewData::decode(const KeyedReader& r) {
    PreviewData p;
    p.title = r.optional<QString>("title");
    p.head = r.optional<QString>("head");
    p.base = r.optional<QString>("base");
    p.additions = r.optional<qint64>("additions");
    p.deletions = r.optional<qint64>("deletions");
    p.changedFiles = r.optional<qint64>("changedFiles");
    p.state = r.optional<QString>("state");
    // The flags keep three states: absent, false and true. Collapsing absence into false here
    // would turn "not told" into "not a draft".
    p.draft = r.optional<bool>("draft");
    p.mergeable = r.optional<bool>("mergeable");
    p.merged = r.optional<bool>("merged");
    p.reviewStatus = r.optional<QString>("reviewStatus");
    p.checksStatus = r.optional<QString>("checksStatus");
    p.bodyPreview = r.optional<QString>("bodyPreview");
    p.labels = r.optional<std::vector<QString>>("labels");
    p.assignee = r.optional<QString>("assignee");
    // Read independently of `assignee`: neither is filled from the other, so one may be present
    // while the other is absent.
    p.assignees = r.optional<std::vector<QString>>("assignees");
    p.user = r.optional<QString>("user");
    p.comments = r.optional<qint64>("comments");
    p.htmlUrl = r.optional<QString>("htmlUrl");
    p.createdAt = r.optional<QString>("createdAt");
    p.updatedAt = r.optional<QString>("updatedAt");
    return p;
}

// Hands over the optionals themselves, without testing them, so absence stays distinct from a zero
// or an empty text up to the writer. A key renamed here must be renamed in decode too, or the
// value is lost on the next read.
void PreviewData::encode(KeyedWriter& w) const {
    w.encode("title", title);
    w.encode("head", head);
    w.encode("base", base);
    w.encode("additions", additions);
    w.encode("deletions", deletions);
    w.encode("changedFiles", changedFiles);
    w.encode("state", state);
    w.encode("draft", draft);
    w.encode("mergeable", mergeable);
    w.encode("merged", merged);
    w.encode("reviewStatus", reviewStatus);
    w.encode("checksStatus", checksStatus);
    w.encode("bodyPreview", bodyPreview);
    w.encode("labels", labels);
    w.encode("assignee", assignee);
    w.encode("assignees", assignees);
    w.encode("user", user);
    w.encode("comments", comments);
    w.encode("htmlUrl", htmlUrl);
    w.encode("createdAt", createdAt);
    w.encode("updatedAt", updatedAt);
}

} // namespace tarvik::model
