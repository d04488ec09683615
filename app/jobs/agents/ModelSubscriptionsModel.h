#pragma once

#include "providers/browser/AssetBrowserModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::jobs::agents {

struct SubscriptionOption {
    QString id; // the provider whose page opens
    QString title;
    QString subtitle;
    QString icon;
};

// The sheet that leads to the provider pages where a world's model accounts are connected: four
// personal subscriptions and three commercial keys, fixed. Choosing one opens the asset browser of
// the world on that provider (the sheet shows it from `makeAssetBrowser`; a host may also hear the
// choice through `openProvider`); the browser's end clears the choice. It connects nothing and
// stores nothing. Main thread.
class ModelSubscriptionsModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the agent picker")
    Q_PROPERTY(QVariantList subscriptions READ subscriptionRows CONSTANT)
    Q_PROPERTY(QVariantList commercialKeys READ commercialKeyRows CONSTANT)
    Q_PROPERTY(QString selectedProviderId READ selectedProviderText NOTIFY selectionChanged)
    Q_PROPERTY(QString rootSceneId READ rootSceneId CONSTANT)

  public:
    using OpenProvider = std::function<void(const QString& rootSceneId, const QString& providerId)>;

    ModelSubscriptionsModel(QString rootSceneId, OpenProvider openProvider, QObject* parent = nullptr);

    static const std::vector<SubscriptionOption>& subscriptions();
    static const std::vector<SubscriptionOption>& commercialKeys();
    static QVariantList subscriptionRows();
    static QVariantList commercialKeyRows();

    const std::optional<QString>& selectedProviderId() const { return m_selected; }
    QString selectedProviderText() const { return m_selected.value_or(QString()); }
    QString rootSceneId() const { return m_rootSceneId; }

    Q_INVOKABLE void select(const QString& providerId);
    // The asset browser of the world opened on the chosen provider (owned by `owner`); null while
    // nothing is chosen, without the provider screens' services, or when the store no longer holds
    // the world. Cells it adds are not announced; a follow-up or its closing ends it.
    Q_INVOKABLE tarvik::providers::AssetBrowserModel* makeAssetBrowser(QObject* owner);
    // The browser ended by any means (a follow-up it handed back is dropped).
    Q_INVOKABLE void browserEnded();

  Q_SIGNALS:
    void selectionChanged();

  private:
    QString m_rootSceneId;
    OpenProvider m_openProvider;
    std::optional<QString> m_selected;
};

} // namespace tarvik::jobs::agents
