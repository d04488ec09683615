#pragma once

#include "settings/scenes/SceneForm.h"
#include "settings/worlds/WorldSheets.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace tarvik::settings::worlds {

// The New World sheet's state: the name, the icon and tint the server suggests after a pause in
// typing (until the icon picker was used), and the create through the store. A refused create
// keeps the sheet open with the reason, and Create works again. One model serves every showing of
// the sheet: `begin` starts a fresh form.
class CreateOrganizationModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString iconName READ iconName WRITE setIconName NOTIFY iconChanged)
    // The tint as hex text, or null for none (the tile then uses the accent).
    Q_PROPERTY(QVariant tint READ tint WRITE setTint NOTIFY iconChanged)
    Q_PROPERTY(bool isCreating READ isCreating NOTIFY stateChanged)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY stateChanged)
    // The reason of the last refused create; empty when none.
    Q_PROPERTY(QString createError READ createError NOTIFY stateChanged)
    Q_PROPERTY(bool userManuallySelectedIcon READ userManuallySelectedIcon NOTIFY stateChanged)

  public:
    // The installed services of WorldSheets (the sheet in QML).
    explicit CreateOrganizationModel(QObject* parent = nullptr);
    CreateOrganizationModel(WorldSheetServices services, QObject* parent);

    QString name() const { return m_fields.name; }
    void setName(const QString& value);
    QString iconName() const { return m_fields.iconName; }
    void setIconName(const QString& value);
    QVariant tint() const;
    void setTint(const QVariant& value);
    bool isCreating() const { return m_isCreating; }
    bool canCreate() const;
    QString createError() const { return m_createError; }
    bool userManuallySelectedIcon() const { return m_manualIcon; }

    // A fresh form. A create still running from an earlier showing goes on and still reports
    // `created`, but no longer closes the sheet.
    Q_INVOKABLE void begin();
    Q_INVOKABLE void create();
    // The icon picker went away (chosen or not): suggestions stop for this showing.
    Q_INVOKABLE void iconPickerClosed();

  Q_SIGNALS:
    void nameChanged();
    void iconChanged();
    void stateChanged();
    // The create succeeded: the sheet closes (only the showing that asked).
    void finished();
    // The created world, held by the store, after the sheet closed.
    void created(const QString& worldId);

  private:
    void suggestFor(const QString& name);
    QCoro::Task<void> runSuggestion(QString trimmed, std::uint64_t generation);
    QCoro::Task<void> runCreate(std::uint64_t showing);

    std::optional<WorldSheetServices> m_services;
    scenes::NameAndIconFields m_fields{QString(), QStringLiteral("building.2"), std::nullopt};
    bool m_isCreating = false;
    QString m_createError;
    bool m_manualIcon = false;
    // Bumped by each name change and each showing: a pending suggestion of an older one is dropped.
    std::uint64_t m_suggestion = 0;
    std::uint64_t m_showing = 0;
};

} // namespace tarvik::settings::worlds
