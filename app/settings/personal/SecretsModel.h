#pragma once

#include "settings/personal/MySecret.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::model {
class Clock;
}

namespace tarvik::settings::personal {

namespace secrets {
// "Names and where each applies" before a load, "None yet", else "<n> secret(s)" and, with two or
// more distinct world ids, " in <m> worlds".
QString summary(const std::optional<std::vector<MySecret>>& list);
struct Group {
    QString title;
    std::vector<const MySecret*> secrets;
};
// By world name ("Elsewhere" without a world), sorted by title (localised, no case); secrets keep
// the answer's order inside a group. The groups point into `list`, which must outlive them.
std::vector<Group> groups(const std::vector<MySecret>& list);
std::vector<Group> groups(std::vector<MySecret>&& list) = delete;
QString symbolName(const MySecret& secret);
QString placeLine(const MySecret& secret, model::TKDate now);
QString partsLine(const MySecret& secret);
} // namespace secrets

// The secrets of one account: the section's row (loaded each time it shows; failures only
// logged) and the page it opens, which shares the list and shows its own load error. Main thread.
class SecretsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the account page")
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    // [{title, secrets: [{id, name, hasParts, parts, symbol, place}]}]
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    // "error", "empty", "loading" or "" (the list shows).
    Q_PROPERTY(QString overlay READ overlay NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)

  public:
    SecretsModel(api::APIService& api, services::AuthService& auth, QString accountId,
                 model::Clock* clock = nullptr, QObject* parent = nullptr);
    SecretsModel(api::APIService& api, services::AuthService& auth, QString accountId, QObject* parent)
        : SecretsModel(api, auth, std::move(accountId), nullptr, parent) {}

    const std::optional<std::vector<MySecret>>& list() const { return m_secrets; }
    void setList(std::vector<MySecret> list);
    QString summary() const { return secrets::summary(m_secrets); }
    QVariantList groups() const;
    QString overlay() const;
    QString loadError() const { return m_loadError.value_or(QString()); }

    // The section came on screen: a failure is logged, nothing shown.
    Q_INVOKABLE void loadForSection();
    // The page came on screen, or "Try again": a failure shows in the page.
    Q_INVOKABLE void loadForPage();
    QCoro::Task<void> loadTask(bool forPage);

  Q_SIGNALS:
    void changed();

  private:
    api::APIService& m_api;
    services::AuthService& m_auth;
    QString m_accountId;
    model::Clock* m_clock;
    std::optional<std::vector<MySecret>> m_secrets;
    std::optional<QString> m_loadError;
};

} // namespace tarvik::settings::personal
