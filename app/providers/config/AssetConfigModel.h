#pragma once

#include "ConfigRowList.h"
#include "ConfigRules.h"

#include "providers/connections/ProviderSheetModel.h"

#include "model/assets/Asset.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace tarvik::providers {

// The configuration editor of a placed cell: one row per configuration field its type declares (the
// hidden ones left out), live choices for select fields, and the cell's name. "Save" hands the whole
// map and a new name to the owner's save; a failure keeps every edit and shows its text.
class AssetConfigModel : public ProviderSheetModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY inputsChanged)
    Q_PROPERTY(bool showsNameSection READ showsNameSection NOTIFY inputsChanged)
    Q_PROPERTY(QString originalName READ originalName NOTIFY inputsChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString sceneId READ sceneId NOTIFY inputsChanged)
    Q_PROPERTY(QString orgId READ orgId NOTIFY inputsChanged)
    // [{id, kind, label, description, prompt, text, number, rangeHint, checked, options: [{value,
    //   label}], choice, provider, assetType, hasItem, itemIds, selectionText, secretStored, showsSet,
    //   firstSource}]
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // The ids of the rows that show: changes only when a row comes or goes, so a row being typed in
    // stays. Each row reads row(id), again whenever `revision` moves.
    Q_PROPERTY(QStringList rowIds READ rowIds NOTIFY rowIdsChanged)
    // The same ids as a list model whose rows come and go one by one (what the editor draws from).
    Q_PROPERTY(QAbstractItemModel* rowList READ rowList CONSTANT)
    Q_PROPERTY(int revision READ revision NOTIFY rowsChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)

  public:
    // Persists the map and the optional new name; throws on failure.
    using SaveHandler = std::function<QCoro::Task<void>(model::AnyCodableMap, std::optional<QString>)>;

    using ProviderSheetModel::ProviderSheetModel;

    // A fresh showing: the live options load when there is a scene. Without a save handler, the
    // map and the name are saved as an update of the cell in its scene.
    void begin(model::Asset asset, config::Fields fields, QString orgId, std::optional<QString> sceneId,
               SaveHandler onSave = {});
    // From QML: the cell as the presenter holds it (by id in the store's scene), and its fields.
    Q_INVOKABLE void openFor(const QString& assetId, const QVariant& configFields, const QString& orgId,
                             const QString& sceneId);

    QString title() const { return QStringLiteral("Configure ") + m_asset.name; }
    bool showsNameSection() const;
    QString originalName() const { return m_asset.name; }
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString sceneId() const { return m_sceneId.value_or(QString()); }
    QString orgId() const { return m_orgId; }
    QVariantList rows() const;
    QStringList rowIds() const;
    QAbstractItemModel* rowList() const { return m_rowList; }
    int revision() const { return m_revision; }
    Q_INVOKABLE QVariantMap row(const QString& fieldId) const;
    bool isSaving() const { return m_isSaving; }
    QString errorMessage() const { return m_error.value_or(QString()); }

    const model::AnyCodableMap& configValues() const { return m_values; }
    config::Fields visibleFields() const;

    Q_INVOKABLE void setText(const QString& fieldId, const QString& text);
    // A number field's text: written as an integer when it reads as one, else nothing is written.
    Q_INVOKABLE void setNumberText(const QString& fieldId, const QString& text);
    Q_INVOKABLE void setChecked(const QString& fieldId, bool on);
    // A choice (select, view, item); null or undefined removes the key.
    Q_INVOKABLE void setChoice(const QString& fieldId, const QVariant& value);
    Q_INVOKABLE void setList(const QString& fieldId, const QStringList& ids);
    // What is typed in a secret field: a non-empty draft replaces the entry, an empty one puts back
    // what was there when the field came on screen.
    Q_INVOKABLE void setSecretDraft(const QString& fieldId, const QString& draft);
    Q_INVOKABLE void save();
    Q_INVOKABLE void clearError();
    Q_INVOKABLE void cancel();

  Q_SIGNALS:
    void inputsChanged();
    void nameChanged();
    void rowsChanged();
    void rowIdsChanged();
    void stateChanged();
    void finished(bool saved);

  private:
    struct SecretState {
        std::optional<model::AnyCodable> stored;
        QString draft;
    };
    QCoro::Task<void> loadLiveOptions(std::uint64_t showing);
    QCoro::Task<void> runSave(std::uint64_t showing);
    void write(const QString& fieldId, std::optional<model::AnyCodable> value);
    void followVisibility();

    model::Asset m_asset;
    config::Fields m_fields;
    QString m_orgId;
    std::optional<QString> m_sceneId;
    SaveHandler m_onSave;
    model::AnyCodableMap m_values;
    QString m_name;
    bool m_isSaving = false;
    std::optional<QString> m_error;
    config::LiveOptions m_live;
    std::map<QString, SecretState> m_secrets; // rows on screen
    bool m_open = false;
    std::uint64_t m_showing = 0;
    int m_revision = 0;
    QStringList m_rowIds;
    ConfigRowList* m_rowList = new ConfigRowList(this);
    void rowsMoved();
};

} // namespace tarvik::providers
