#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::model {
class Settings;
}

namespace tarvik::jobs::agents {

// The rules of the thinking-effort choice. An empty preference stands for the model's default.
namespace effort {

// "none" 0, "low" 1, "medium" 2, "high" 3, "max" 4; none for any other name.
std::optional<int> rank(const QString& level);
// The level shown as chosen: the preference when offered; else, for a ranked preference, the
// offered level of nearest rank (the first on a tie); else the default, the first level, "medium".
QString currentLevel(const std::vector<QString>& levels, const std::optional<QString>& defaultLevel,
                     const QString& preference);
// Its position in `levels`; 0 for a level they do not list.
int position(const std::vector<QString>& levels, const QString& level);
// What choosing the level at `index` stores (clamped): "" for the default level, else its name;
// none when that equals `preference` (nothing is written) or there are no levels.
std::optional<QString> valueToStore(const std::vector<QString>& levels,
                                    const std::optional<QString>& defaultLevel, const QString& preference,
                                    int index);
// The position a drag at `x` on a track `width` wide selects (not clamped): the nearest stop, the
// stops 7 in from either end, halves away from zero.
int dragPosition(int levelCount, double x, double width);
// "Off", "Low", "Medium"/"Med", "High", "Max"; other names capitalised word by word.
QString label(const QString& level, bool shortForm);

} // namespace effort

// The thinking-effort slider's state over the stored preference "composer.reasoningEffort" of
// the application's settings. The picker makes it for the selected agent's levels. Main thread.
class ThinkingEffortModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the agent picker")
    Q_PROPERTY(QStringList levels READ levels NOTIFY changed)
    Q_PROPERTY(QStringList shortLabels READ shortLabels NOTIFY changed)
    Q_PROPERTY(int selectedPosition READ selectedPosition NOTIFY changed)
    Q_PROPERTY(QString currentLabel READ currentLabel NOTIFY changed)
    Q_PROPERTY(bool currentIsDefault READ currentIsDefault NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)

  public:
    static constexpr QLatin1String preferenceKey{"composer.reasoningEffort"};

    // `settings` none: the preference lives in the model only (screens, tests).
    ThinkingEffortModel(std::vector<QString> levels, std::optional<QString> defaultLevel,
                        model::Settings* settings, QObject* parent = nullptr);

    void setLevels(std::vector<QString> levels, std::optional<QString> defaultLevel);
    QString preference() const;
    void setPreference(const QString& value);

    QStringList levels() const;
    QStringList shortLabels() const;
    QString currentLevel() const;
    int selectedPosition() const;
    QString currentLabel() const { return effort::label(currentLevel(), false); }
    bool currentIsDefault() const { return m_default && *m_default == currentLevel(); }
    QString accessibleName() const { return QStringLiteral("Thinking effort: ") + currentLabel(); }

    Q_INVOKABLE void select(int index);
    // A drag on the track at `x` of `width`.
    Q_INVOKABLE void dragTo(double x, double width);

  Q_SIGNALS:
    void changed();

  private:
    std::vector<QString> m_levels;
    std::optional<QString> m_default;
    model::Settings* m_settings;
    QString m_localPreference;
};

} // namespace tarvik::jobs::agents
