/*
 * Holds the fixed texts of the settings sections and turns loaded values into the short texts of
 * the section list. The section functions share one table, searched by enum value or by raw text.
 * The glance functions keep no state and use an empty result for a value that should not be shown.
 */
#include "settings/frame/SettingsSection.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings {

namespace settingsSection {

namespace {

struct Texts {
    SettingsSection section;
    const char16_t* raw;
    const char16_t* title;
    const char16_t* world;
    const char16_t* scene;
};

// A new section needs a row here as well as an entry in allCases. Without the row, of() would give
// it the raw text and title of General.
constexpr Texts texts[] = {
    {SettingsSection::general, u"general", u"General",
     u"The world's name, and what the agent should know before every job.",
     u"The scene's name, and what the agent should know before every job here."},
    {SettingsSection::design, u"design", u"Design",
     u"How every view in this world looks. Scenes take it unless they have their own.",
     u"How views in this scene look. It takes the world's design unless you give it its own."},
    {SettingsSection::members, u"members", u"Members", u"Who is in this world, and what each of them can do.",
     u"Who can open this scene, and what each of them can do here."},
    {SettingsSection::approvals, u"approvals", u"Approvals", u"What waits for a person before it runs.",
     u"What waits for a person before it runs."},
    {SettingsSection::sharing, u"sharing", u"Sharing", u"Turning off what this world has made public.",
     u"Turning off what this scene has made public."},
    {SettingsSection::usage, u"usage", u"Usage",
     u"What this world spent, by provider, member, model and day.",
     u"What this scene spent, by provider, member, model and day."},
};

const Texts& of(SettingsSection section) {
    for (const auto& t : texts) {
        if (t.section == section)
            return t;
    }
    // The first row is the fallback, so the callers get a valid reference for any value.
    return texts[0];
}

} // namespace

QString rawValue(SettingsSection section) {
    return QString::fromUtf16(of(section).raw);
}

// The comparison is case-sensitive: "usage" is found, "Usage" is not.
std::optional<SettingsSection> fromRawValue(const QString& text) {
    for (const auto& t : texts) {
        if (text == QStringView(t.raw))
            return t.section;
    }
    return std::nullopt;
}

QString title(SettingsSection section) {
    return QString::fromUtf16(of(section).title);
}

QString blurb(SettingsSection section, bool isWorld) {
    return QString::fromUtf16(isWorld ? of(section).world : of(section).scene);
}

} // namespace settingsSection

namespace glance {

qint64 memberCount(const std::vector<model::SceneMember>& members) {
    qint64 n = 0;
    for (const auto& m : members) {
        // Three members of whom one is pending give 2.
        if (!m.isPending())
            ++n;
    }
    return n;
}

std::optional<QString> accent(const api::BrandState& state) {
    if (state.brand)
        return state.brand->brandString(u"accent"_s);
    if (state.inherited)
        return state.inherited->brandString(u"accent"_s);
    return std::nullopt;
}

QString spentText(double spent) {
    // std::llround rounds halves away from zero.
    return u"$"_s + QString::number(static_cast<qint64>(std::llround(spent)));
}

QString membersText(const std::optional<qint64>& members) {
    // A count that is absent and a count of 0 both give an empty text; 1 gives "1".
    return members && *members >= 1 ? QString::number(*members) : QString();
}

} // namespace glance

} // namespace tarvik::settings
