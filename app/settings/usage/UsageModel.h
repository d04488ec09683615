#pragma once

#include "settings/SettingsServices.h"

#include "model/workspace/UsageStats.h"

#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::settings {

// What a world or scene spent in the chosen period, with its breakdowns. Only the answer for the
// period chosen last is kept; a failed load keeps the figures held before (and logs the failure).
class UsageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings pages")
    Q_PROPERTY(QString period READ period WRITE setPeriod NOTIFY periodChanged)
    // [{id, name}] of the period chips.
    Q_PROPERTY(QVariantList periods READ periods CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasStats READ hasStats NOTIFY changed)
    Q_PROPERTY(QString cost READ cost NOTIFY changed)
    Q_PROPERTY(QString inputTokens READ inputTokens NOTIFY changed)
    Q_PROPERTY(QString outputTokens READ outputTokens NOTIFY changed)
    Q_PROPERTY(QString requests READ requests NOTIFY changed)
    Q_PROPERTY(bool hasEstimates READ hasEstimates NOTIFY changed)
    // Each [{...}] as its row draws it; empty lists are not shown.
    Q_PROPERTY(QVariantList scenes READ scenes NOTIFY changed)
    Q_PROPERTY(QVariantList people READ people NOTIFY changed)
    Q_PROPERTY(QVariantList providers READ providers NOTIFY changed)
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    Q_PROPERTY(QVariantList jobs READ jobs NOTIFY changed)

  public:
    UsageModel(SettingsServices services, QObject* parent = nullptr);

    void setPlace(model::UsageScope scope, const QString& id, const QString& title);
    QString period() const;
    void setPeriod(const QString& period);
    QVariantList periods() const;
    bool isLoading() const { return m_loading; }
    bool hasStats() const { return m_stats.has_value(); }
    const std::optional<model::UsageStats>& stats() const { return m_stats; }
    QString cost() const;
    QString inputTokens() const;
    QString outputTokens() const;
    QString requests() const;
    bool hasEstimates() const { return m_stats && m_stats->totals.hasEstimates.value_or(false); }
    QVariantList scenes() const;
    QVariantList people() const;
    QVariantList providers() const;
    QVariantList days() const;
    QVariantList jobs() const;

    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    // Opens or closes a provider's account rows (only with more than one account).
    Q_INVOKABLE void toggleProvider(const QString& provider);

  Q_SIGNALS:
    void changed();
    void periodChanged();
    void loadEnded();
    // An answer for a period chosen before the current one arrived and was dropped.
    void answerDropped();

  private:
    void load();

    SettingsServices m_services;
    model::UsageScope m_scope = model::UsageScope::scene;
    QString m_id;
    QString m_title;
    model::UsagePeriod m_period = model::UsagePeriod::month;
    bool m_loading = true;
    std::optional<model::UsageStats> m_stats;
    QSet<QString> m_expanded;
    quint64 m_generation = 0;
    bool m_shown = false;
};

} // namespace tarvik::settings
