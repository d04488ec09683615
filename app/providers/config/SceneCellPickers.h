#pragma once

#include "providers/connections/ProviderSheetModel.h"

#include "model/assets/Asset.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvik::providers {

// "Select Data Sources": the scene's cells that are not widgets, ticked in the sheet and written
// back only by "Done"; ids the sheet does not offer stay selected. The order is kept (the kept
// ids first, then the new ticks as made): the first one is the source a view is chosen from.
class MultiPickerModel : public ProviderSheetModel {
    Q_OBJECT
    QML_ELEMENT
    // "loading", "error", "list" or "empty".
    Q_PROPERTY(QString content READ content NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // [{id, name, caption, ticked}]
    Q_PROPERTY(QVariantList cells READ cells NOTIFY stateChanged)

  public:
    using ProviderSheetModel::ProviderSheetModel;

    Q_INVOKABLE void load(const QString& sceneId, const QStringList& selected);
    QString content() const;
    QString errorMessage() const { return m_error.value_or(QString()); }
    QVariantList cells() const;
    bool isLoading() const { return m_isLoading; }
    std::vector<model::Asset> selectableAssets() const;
    Q_INVOKABLE void toggle(const QString& assetId);
    // The ticks to write back ("Done").
    Q_INVOKABLE QStringList selection() const;

  Q_SIGNALS:
    void stateChanged();

  private:
    QCoro::Task<void> runLoad(std::uint64_t generation, QString sceneId);

    std::vector<model::Asset> m_assets;
    QStringList m_local;
    bool m_isLoading = true;
    std::optional<QString> m_error;
    std::uint64_t m_generation = 0;
};

// The views a cell's first data source offers, by its asset type in the shared registry.
class ViewSelectModel : public ProviderSheetModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    // [{id, name, icon}]
    Q_PROPERTY(QVariantList views READ views NOTIFY stateChanged)

  public:
    using ProviderSheetModel::ProviderSheetModel;

    // Loads the cell named by `firstSource` (nothing when it or the scene is empty).
    Q_INVOKABLE void load(const QString& sceneId, const QString& firstSource);
    // The views for the first source as it is now, against the cell loaded then.
    Q_INVOKABLE QVariantList viewsFor(const QString& firstSource) const;
    bool isLoading() const { return m_isLoading; }
    QVariantList views() const { return viewsFor(m_source); }

  Q_SIGNALS:
    void stateChanged();

  private:
    QCoro::Task<void> runLoad(std::uint64_t generation, QString sceneId, QString source);

    std::vector<model::Asset> m_assets;
    QString m_source;
    bool m_isLoading = true;
    std::uint64_t m_generation = 0;
};

} // namespace tarvik::providers
