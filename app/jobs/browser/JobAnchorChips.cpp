/*
 * Keeps an ordered list of anchor chips and the asset id of the one that follows the focused cell.
 * Edits through `set` are announced only when the list differs, while `take` and `prepend`
 * announce each time. `syncFocus` uses both, so one focus move can run the callback twice.
 */
#include "jobs/browser/JobAnchorChips.h"

#include "services/jobs/JobsService.h"

#include <QVariantMap>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::jobs::browser {

JobAnchorChips::JobAnchorChips(std::function<void()> changed)
    : m_changed(std::move(changed)) {}

QVariantList JobAnchorChips::list() const {
    QVariantList list;
    for (std::size_t i = 0; i < m_anchors.size(); ++i) {
        const auto& a = m_anchors[i];
        list << QVariantMap{{u"assetId"_s, a.assetId},
                            {u"anchor"_s, a.anchor.value_or(QString())},
                            {u"name"_s, a.name.value_or(QString())},
                            {u"label"_s, a.name ? *a.name : services::letterLabel(qint64(i))}};
    }
    return list;
}

void JobAnchorChips::set(std::vector<model::AnchorRef> anchors) {
    if (anchors == m_anchors)
        return;
    m_anchors = std::move(anchors);
    m_changed();
}

void JobAnchorChips::remove(int index) {
    if (index < 0 || index >= int(m_anchors.size()))
        return;
    // Edited as a copy: `set` compares with the held list and would see no change in one edited in
    // place.
    auto next = m_anchors;
    next.erase(next.begin() + index);
    set(std::move(next));
}

void JobAnchorChips::take(std::vector<model::AnchorRef> taken, const std::optional<QString>& focusedId) {
    // Read before `taken` is moved from below.
    const std::optional<QString> first = taken.empty() ? std::nullopt : std::optional(taken.front().assetId);
    m_anchors = std::move(taken);
    m_changed();
    if (first && focusedId && *focusedId == *first)
        m_focusAnchorAssetId = first;
}

void JobAnchorChips::prepend(const QString& assetId) {
    model::AnchorRef a;
    a.assetId = assetId;
    m_anchors.insert(m_anchors.begin(), a);
    m_changed();
}

void JobAnchorChips::syncFocus(const std::optional<QString>& focusedId) {
    const auto old = m_focusAnchorAssetId;
    if (old && (!focusedId || *focusedId != *old)) {
        auto next = m_anchors;
        // With chips A (plain) and B (named), focus going from A to C leaves C, B; a named A would
        // stay.
        std::erase_if(next,
                      [&](const model::AnchorRef& a) { return a.assetId == *old && !a.anchor && !a.name; });
        set(std::move(next));
        m_focusAnchorAssetId.reset();
    }
    if (!focusedId)
        return;
    // A named chip without an anchor also counts, so its cell gets no second chip.
    const bool present = std::any_of(m_anchors.begin(), m_anchors.end(), [&](const model::AnchorRef& a) {
        return a.assetId == *focusedId && !a.anchor;
    });
    if (!present)
        prepend(*focusedId);
    m_focusAnchorAssetId = focusedId;
}

} // namespace tarvik::jobs::browser
