#pragma once

#include "kit/toast/ToastState.h"
#include "model/workspace/TKScene.h"
#include "settings/scenes/SceneForm.h"
#include "settings/scenes/SceneSheets.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace tarvik::settings::scenes {

// The Edit Scene sheet's state: the scene's name, its context for the AI, icon and tint as the user
// edits them, and the save through the store. A refused save shows a toast and keeps the sheet
// open with the edited values. "Save" waits while a save runs, so one press sends one request.
class EditSceneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY formChanged)
    Q_PROPERTY(QString iconName READ iconName WRITE setIconName NOTIFY formChanged)
    // The tint as hex text, or null for none.
    Q_PROPERTY(QVariant tint READ tint WRITE setTint NOTIFY formChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY stateChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY stateChanged)
    Q_PROPERTY(tarvik::kit::ToastState* toast READ toast CONSTANT)

  public:
    explicit EditSceneModel(QObject* parent = nullptr);
    EditSceneModel(SceneSheetServices services, QObject* parent);

    QString name() const { return m_fields.name; }
    void setName(const QString& value);
    QString description() const { return m_description; }
    void setDescription(const QString& value);
    QString iconName() const { return m_fields.iconName; }
    void setIconName(const QString& value);
    QVariant tint() const;
    void setTint(const QVariant& value);
    bool canSave() const;
    bool isSaving() const { return m_isSaving; }
    kit::ToastState* toast() { return &m_toast; }

    // A fresh form from the held scene `sceneId` (nothing for a scene the store does not hold).
    Q_INVOKABLE void begin(const QString& sceneId);
    void begin(const model::TKScene& scene);
    Q_INVOKABLE void save();

  Q_SIGNALS:
    void formChanged();
    void stateChanged();
    // The save succeeded: the sheet closes (only the showing that asked).
    void finished();

  private:
    QCoro::Task<void> runSave(model::TKScene scene, QString name, QString description, QString icon,
                              std::optional<QString> tint, std::uint64_t showing);

    std::optional<SceneSheetServices> m_services;
    std::optional<model::TKScene> m_scene;
    NameAndIconFields m_fields;
    QString m_description;
    bool m_isSaving = false;
    std::uint64_t m_showing = 0;
    kit::ToastState m_toast;
};

} // namespace tarvik::settings::scenes
