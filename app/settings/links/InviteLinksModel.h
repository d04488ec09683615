#pragma once

#include "settings/SettingsServices.h"

#include "api/wire/InviteRecords.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::settings {

// The invite link of a world or scene and its waiting list. Only admins and owners see it
// (`allowed`): below that nothing loads and nothing shows. Both lists load each time the page
// comes on screen and after every change; a failed load hides the page. One change at a time.
class InviteLinksModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings pages")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    // [{id, name, line}]
    Q_PROPERTY(QVariantList waiting READ waiting NOTIFY changed)
    Q_PROPERTY(bool hasLink READ hasLink NOTIFY changed)
    Q_PROPERTY(QString linkAddress READ linkAddress NOTIFY changed)
    Q_PROPERTY(QString linkDetails READ linkDetails NOTIFY changed)
    Q_PROPERTY(bool requiresApproval READ requiresApproval NOTIFY changed)
    Q_PROPERTY(QString noLinkReason READ noLinkReason NOTIFY changed)
    Q_PROPERTY(QString busy READ busy NOTIFY changed)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

  public:
    InviteLinksModel(SettingsServices services, QObject* parent = nullptr);

    void setPlace(const QString& sceneId, bool isWorld);
    // Admin or above; when it turns off, what was loaded is dropped.
    void setAllowed(bool allowed);
    bool allowed() const { return m_allowed; }

    bool shown() const { return m_allowed && !m_hidden && m_links.has_value(); }
    QString hint() const;
    QVariantList waiting() const;
    bool hasLink() const;
    QString linkAddress() const;
    QString linkDetails() const;
    bool requiresApproval() const;
    QString noLinkReason() const;
    const QString& busy() const { return m_busy; }
    bool copied() const { return m_copiedMarks > 0; }
    const QString& error() const { return m_error; }

    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void makeLink();
    Q_INVOKABLE void turnOff();
    Q_INVOKABLE void setApproval(bool on);
    Q_INVOKABLE void letIn(const QString& requestId);
    Q_INVOKABLE void decline(const QString& requestId);
    Q_INVOKABLE void copyLink();

  Q_SIGNALS:
    void changed();
    void loadEnded();
    void changeEnded();

  private:
    QCoro::Task<void> load();
    void startLoad();
    void perform(const QString& key, std::function<QCoro::Task<void>()> call);

    SettingsServices m_services;
    QString m_sceneId;
    bool m_isWorld = false;
    bool m_allowed = false;
    bool m_shownOnScreen = false;
    std::optional<std::vector<api::InviteLink>> m_links;
    std::vector<api::JoinRequest> m_waiting;
    bool m_hidden = false;
    QString m_busy;
    int m_copiedMarks = 0;
    QString m_error;
    quint64 m_generation = 0;
};

} // namespace tarvik::settings
