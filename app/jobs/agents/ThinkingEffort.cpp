/*
 * Decides which effort level counts as chosen, from the levels offered, an optional default and a
 * stored preference. The free functions are rules without state; the model holds the levels and
 * the default and reads the preference again in each getter, so no chosen level is cached. A
 * slider move runs from dragTo() through select() and valueToStore() to setPreference(), which is
 * reached only when the stored value would change.
 */
#include "jobs/agents/ThinkingEffort.h"

#include "model/core/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarvik::jobs::agents {

using namespace Qt::Literals::StringLiterals;

namespace effort {

std::optional<int> rank(const QString& level) {
    static const QString names[] = {u"none"_s, u"low"_s, u"medium"_s, u"high"_s, u"max"_s};
    for (int i = 0; i < 5; ++i)
        if (names[i] == level)
            return i;
    return std::nullopt;
}

QString currentLevel(const std::vector<QString>& levels, const std::optional<QString>& defaultLevel,
                     const QString& preference) {
    if (!preference.isEmpty()) {
        // Tried before the ranks, so an offered level whose name has no rank can still be chosen.
        if (std::find(levels.begin(), levels.end(), preference) != levels.end())
            return preference;
        if (const auto wanted = rank(preference); wanted && !levels.empty()) {
            const QString* best = nullptr;
            int bestDistance = 0;
            for (const QString& level : levels) {
                // An offered level without a rank counts as 2, the rank of "medium". With "low"
                // and "high" offered, "max" (4) lies 3 and 1 away and gives "high"; "medium" lies
                // 1 from both and gives "low", as only a smaller distance replaces the best.
                const int distance = std::abs(rank(level).value_or(2) - *wanted);
                if (!best || distance < bestDistance) {
                    best = &level;
                    bestDistance = distance;
                }
            }
            return *best;
        }
    }
    if (defaultLevel)
        return *defaultLevel;
    if (!levels.empty())
        return levels.front();
    return u"medium"_s;
}

int position(const std::vector<QString>& levels, const QString& level) {
    const auto it = std::find(levels.begin(), levels.end(), level);
    return it == levels.end() ? 0 : static_cast<int>(it - levels.begin());
}

std::optional<QString> valueToStore(const std::vector<QString>& levels,
                                    const std::optional<QString>& defaultLevel, const QString& preference,
                                    int index) {
    if (levels.empty())
        return std::nullopt;
    // The empty list has returned above: std::clamp needs its upper bound not to be below 0.
    const int clamped = std::clamp(index, 0, static_cast<int>(levels.size()) - 1);
    const QString& level = levels[static_cast<std::size_t>(clamped)];
    // The default is stored as "", so the choice follows whatever default the next model has. If
    // "max" is stored but shown as its nearest level "high", choosing "high" still writes "high",
    // unless that is the default.
    const QString value = defaultLevel && *defaultLevel == level ? QString() : level;
    if (value == preference)
        return std::nullopt;
    return value;
}

int dragPosition(int levelCount, double x, double width) {
    // At least two stops and a usable width of 1 keep the division sound for short lists and
    // narrow tracks. Five levels on a width of 214: x 107 gives 4 * 100 / 200 = 2, x 132 gives 2.5
    // and so 3.
    const int n = std::max(levelCount, 2);
    const double w = std::max(width - 14.0, 1.0);
    return static_cast<int>(std::round(static_cast<double>(n - 1) * (x - 7.0) / w));
}

QString label(const QString& level, bool shortForm) {
    if (level == u"none"_s)
        return u"Off"_s;
    if (level == u"low"_s)
        return u"Low"_s;
    if (level == u"medium"_s)
        return shortForm ? u"Med"_s : u"Medium"_s;
    if (level == u"high"_s)
        return u"High"_s;
    if (level == u"max"_s)
        return u"Max"_s;
    // Lowered first, so "EXTRA high" becomes "Extra High".
    QString out = level.toLower();
    bool startOfWord = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            startOfWord = true;
        } else if (startOfWord) {
            c = c.toUpper();
            startOfWord = false;
        }
    }
    return out;
}

} // namespace effort

ThinkingEffortModel::ThinkingEffortModel(std::vector<QString> levels, std::optional<QString> defaultLevel,
                                         model::Settings* settings, QObject* parent)
    : QObject(parent)
    , m_levels(std::move(levels))
    , m_default(std::move(defaultLevel))
    , m_settings(settings) {}

void ThinkingEffortModel::setLevels(std::vector<QString> levels, std::optional<QString> defaultLevel) {
    m_levels = std::move(levels);
    m_default = std::move(defaultLevel);
    Q_EMIT changed();
}

QString ThinkingEffortModel::preference() const {
    if (m_settings)
        return m_settings->text(preferenceKey).value_or(QString());
    return m_localPreference;
}

void ThinkingEffortModel::setPreference(const QString& value) {
    if (m_settings)
        m_settings->setText(preferenceKey, value);
    else
        m_localPreference = value;
    Q_EMIT changed();
}

QStringList ThinkingEffortModel::levels() const {
    QStringList out;
    for (const QString& level : m_levels)
        out << level;
    return out;
}

QStringList ThinkingEffortModel::shortLabels() const {
    QStringList out;
    for (const QString& level : m_levels)
        out << effort::label(level, true);
    return out;
}

QString ThinkingEffortModel::currentLevel() const {
    return effort::currentLevel(m_levels, m_default, preference());
}

int ThinkingEffortModel::selectedPosition() const {
    return effort::position(m_levels, currentLevel());
}

void ThinkingEffortModel::select(int index) {
    // A drag that stays at the stored stop yields no value, so it neither writes nor signals.
    if (const auto value = effort::valueToStore(m_levels, m_default, preference(), index))
        setPreference(*value);
}

void ThinkingEffortModel::dragTo(double x, double width) {
    select(effort::dragPosition(static_cast<int>(m_levels.size()), x, width));
}

} // namespace tarvik::jobs::agents
