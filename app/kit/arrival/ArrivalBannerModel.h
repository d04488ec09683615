#pragma once

#include "api/wire/ArrivalRecords.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::kit {

// The banner over the main window: the first unacknowledged notice, how many other worlds have
// notices, "Open" (go there, then acknowledge the world) and dismiss (acknowledge only). The host
// feeds it the store's notices in the store's order and wires the three actions.
class ArrivalBannerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString worldId READ worldId NOTIFY changed)
    Q_PROPERTY(int otherWorlds READ otherWorlds NOTIFY changed)
    Q_PROPERTY(QString moreText READ moreText NOTIFY changed)

  public:
    struct Actions {
        std::function<void(const QString& sceneId, const QString& worldId)> openScene;
        std::function<void(const QString& worldId)> openWorld;
        std::function<void(const QString& worldId)> markSeen;
    };

    explicit ArrivalBannerModel(QObject* parent = nullptr);

    void setActions(Actions actions) { m_actions = std::move(actions); }
    void setArrivals(std::vector<api::Arrival> arrivals);
    const std::vector<api::Arrival>& arrivals() const { return m_arrivals; }

    bool shown() const { return !m_arrivals.empty(); }
    QString message() const;
    QString worldId() const { return shown() ? m_arrivals.front().worldId : QString(); }
    int otherWorlds() const;
    // "+<n> more", or the empty text when no other world waits.
    QString moreText() const;

    Q_INVOKABLE void open();
    Q_INVOKABLE void dismiss();

  Q_SIGNALS:
    void changed();

  private:
    std::vector<api::Arrival> m_arrivals;
    Actions m_actions;
};

} // namespace tarvik::kit
