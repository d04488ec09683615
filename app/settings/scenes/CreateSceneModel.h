#pragma once

#include "settings/scenes/SceneForm.h"
#include "settings/scenes/SceneSheets.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace tarvik::settings::scenes {

// The New Scene sheet's state: name, context text, icon and tint, the suggestion of an icon while
// the name is typed (until the icon picker was used), and the create request with its error alert.
// One model serves every showing of the sheet: `begin` starts a fresh form for a world.
class CreateSceneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QString iconName READ iconName WRITE setIconName NOTIFY iconChanged)
    // The tint as hex text, or null for none.
    Q_PROPERTY(QVariant tint READ tint WRITE setTint NOTIFY iconChanged)
    Q_PROPERTY(bool isCreating READ isCreating NOTIFY stateChanged)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY stateChanged)
    Q_PROPERTY(QString createError READ createError NOTIFY stateChanged)
    Q_PROPERTY(bool showingError READ showingError NOTIFY stateChanged)
    Q_PROPERTY(bool userManuallySelectedIcon READ userManuallySelectedIcon NOTIFY stateChanged)

  public:
    // The installed services of SceneSheets (the sheet in QML).
    explicit CreateSceneModel(QObject* parent = nullptr);
    CreateSceneModel(SceneSheetServices services, QObject* parent);

    QString name() const { return m_fields.name; }
    void setName(const QString& value);
    QString description() const { return m_description; }
    void setDescription(const QString& value);
    QString iconName() const { return m_fields.iconName; }
    void setIconName(const QString& value);
    QVariant tint() const;
    void setTint(const QVariant& value);
    bool isCreating() const { return m_isCreating; }
    bool canCreate() const;
    QString createError() const { return m_createError.value_or(QString()); }
    bool showingError() const { return m_createError.has_value(); }
    bool userManuallySelectedIcon() const { return m_manualIcon; }

    // A fresh form for a new scene in the world `parentId`. A create still running from an earlier
    // showing goes on and still reports `created`, but no longer closes the sheet.
    Q_INVOKABLE void begin(const QString& parentId);
    Q_INVOKABLE void create();
    // The icon picker went away (chosen or not): suggestions stop for this showing.
    Q_INVOKABLE void iconPickerClosed();
    Q_INVOKABLE void clearError();

  Q_SIGNALS:
    void nameChanged();
    void descriptionChanged();
    void iconChanged();
    void stateChanged();
    // The create succeeded: the sheet closes (only the showing that asked).
    void finished();
    // The created scene, held by the store, after the sheet closed.
    void created(const QString& sceneId);

  private:
    void suggestFor(const QString& name);
    QCoro::Task<void> runSuggestion(QString trimmed, std::uint64_t generation);
    QCoro::Task<void> runCreate(std::uint64_t showing);

    std::optional<SceneSheetServices> m_services;
    QString m_parentId;
    NameAndIconFields m_fields{QString(), QStringLiteral("cube"), std::nullopt};
    QString m_description;
    bool m_isCreating = false;
    std::optional<QString> m_createError;
    bool m_manualIcon = false;
    // Bumped by each name change and each showing: a pending suggestion of an older one is dropped.
    std::uint64_t m_suggestion = 0;
    std::uint64_t m_showing = 0;
};

} // namespace tarvik::settings::scenes
