#pragma once

#include "model/workspace/ScheduleConfig.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::jobs::browser {

// The anchor chips of a job page's follow-up composer: the cells a follow-up points at, and which
// of them stands for the cell focused on the scene page (it follows the focus until a person gives
// it an anchor or a name). `changed` runs after every change of the chips. Main thread.
class JobAnchorChips {
  public:
    explicit JobAnchorChips(std::function<void()> changed);

    const std::vector<model::AnchorRef>& anchors() const { return m_anchors; }
    const std::optional<QString>& focusAnchorAssetId() const { return m_focusAnchorAssetId; }
    // One {assetId, anchor, name, label} map for each chip; an unnamed chip is labelled by its place.
    QVariantList list() const;

    void set(std::vector<model::AnchorRef> anchors);
    void remove(int index);
    // The chips handed over with the request that opened the page; the first stands for the
    // focused cell when it is that cell.
    void take(std::vector<model::AnchorRef> taken, const std::optional<QString>& focusedId);
    void prepend(const QString& assetId);
    // The focus moved: the chip of the cell focused before goes (unless it was given an anchor or a
    // name), and the newly focused cell gets one in front unless a plain chip of it is there.
    void syncFocus(const std::optional<QString>& focusedId);

  private:
    std::function<void()> m_changed;
    std::vector<model::AnchorRef> m_anchors;
    std::optional<QString> m_focusAnchorAssetId;
};

} // namespace tarvik::jobs::browser
