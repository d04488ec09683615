#pragma once
// A cell's facts sheet: one load when shown, the kind pill, the fact rows, the recipe and the way
// to its version history. QML draws it (CellFactsSheet.qml).
#include "api/wire/CellFactsRecords.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Clock;
}

namespace tarvik::cells {

class CellFactsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CellSheets.makeFactsSheet")

    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString assetId READ assetId NOTIFY changed)
    Q_PROPERTY(QString sceneId READ sceneId NOTIFY changed)
    Q_PROPERTY(QString kindSummary READ kindSummary NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    // [{label, kind: "texts" | "chips" | "stack", texts: [{text, tone}], chipRows: [[name]], tint,
    //   message}], in the order Updated, Comes from, Feeds, Last run, Changed by.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The recipe's steps as read, empty without a recipe.
    Q_PROPERTY(QStringList recipe READ recipe NOTIFY changed)
    Q_PROPERTY(QString recipeCount READ recipeCount NOTIFY changed)
    Q_PROPERTY(bool showRecipe READ showRecipe NOTIFY changed)
    // The version history opened over the sheet.
    Q_PROPERTY(bool showsHistory READ showsHistory NOTIFY changed)

  public:
    CellFactsModel(api::APIService* api, model::Clock* clock, QObject* parent = nullptr);

    Q_INVOKABLE void setContext(const QString& sceneId, const QString& assetId, const QString& assetName);
    // Each time the sheet is shown.
    Q_INVOKABLE void load();
    Q_INVOKABLE void toggleRecipe();
    Q_INVOKABLE void openVersionHistory();
    Q_INVOKABLE void closeVersionHistory();

    QString title() const { return m_assetName; }
    QString assetId() const { return m_assetId; }
    QString sceneId() const { return m_sceneId; }
    QString kindSummary() const;
    bool loaded() const { return m_facts.has_value(); }
    QString loadError() const { return m_loadError.value_or(QString()); }
    QVariantList rows() const;
    QStringList recipe() const;
    QString recipeCount() const;
    bool showRecipe() const { return m_showRecipe; }
    bool showsHistory() const { return m_showsHistory; }
    const std::optional<api::CellFacts>& facts() const { return m_facts; }

  Q_SIGNALS:
    void changed();

  private:
    QCoro::Task<void> fetch(quint64 generation);

    api::APIService* m_api;
    model::Clock* m_clock;
    QString m_sceneId;
    QString m_assetId;
    QString m_assetName;
    std::optional<api::CellFacts> m_facts;
    std::optional<QString> m_loadError;
    bool m_showRecipe = false;
    bool m_showsHistory = false;
    quint64 m_generation = 0;
};

} // namespace tarvik::cells
