#pragma once

#include "api/wire/BrandRecords.h"
#include "model/workspace/SceneMember.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tarvik::settings {

// The six sections of a world's or a scene's settings, in the order of the frame's list.
enum class SettingsSection { general, design, members, approvals, sharing, usage };

namespace settingsSection {
inline constexpr std::array<SettingsSection, 6> allCases{SettingsSection::general, SettingsSection::design,
                                                         SettingsSection::members, SettingsSection::approvals,
                                                         SettingsSection::sharing, SettingsSection::usage};
QString rawValue(SettingsSection section);
// Exactly one of the six raw texts; none for any other.
std::optional<SettingsSection> fromRawValue(const QString& text);
QString title(SettingsSection section);
QString blurb(SettingsSection section, bool isWorld);
} // namespace settingsSection

// The small values of the frame's section list.
struct SettingsGlance {
    std::optional<qint64> members;
    std::optional<double> spent;
    std::optional<QString> accent;

    friend bool operator==(const SettingsGlance&, const SettingsGlance&) = default;
};

namespace glance {
// How many members have joined or already have an account (invitations by e-mail alone do not count).
qint64 memberCount(const std::vector<model::SceneMember>& members);
// The place's own accent, else the inherited one; a place with its own brand but no accent has none.
std::optional<QString> accent(const api::BrandState& state);
// "$" and the spend rounded to a whole number, halves away from zero ($12.5 gives $13).
QString spentText(double spent);
// The members row's text: the count when there is at least one member, else nothing.
QString membersText(const std::optional<qint64>& members);
} // namespace glance

} // namespace tarvik::settings
