#pragma once
// The state of the new-layer alert of a scene's grid: the typed name, the creation on the server
// and the failure it shows. A created layer's slug goes out through `created`.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvik::api {
class APIService;
}

namespace tarvik::cells {

class NewLayerAlertModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CellSheets.makeNewLayerAlert")
    Q_PROPERTY(QString sceneId READ sceneId WRITE setSceneId NOTIFY sceneIdChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // The failure alert's text, empty while it is not shown.
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
    Q_PROPERTY(bool failurePresented READ failurePresented NOTIFY failureChanged)
    Q_PROPERTY(bool creating READ creating NOTIFY creatingChanged)

  public:
    explicit NewLayerAlertModel(api::APIService* api, QObject* parent = nullptr);

    QString sceneId() const { return m_sceneId; }
    void setSceneId(const QString& id);
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString failure() const { return m_failure.value_or(QString()); }
    bool failurePresented() const { return m_failure.has_value(); }
    bool creating() const { return m_creating > 0; }

    // "Cancel": the field starts empty next time.
    Q_INVOKABLE void cancel();
    // "Create": the trimmed name is sent unless it is blank; the field is emptied either way, and
    // a failure puts the name back so the user can try again. `subject` (the cell waiting for the
    // layer) comes back with the created layer.
    Q_INVOKABLE void create(const QString& subject = {});
    Q_INVOKABLE void dismissFailure();

    // The end of a creation (the task calls it): the new layer's slug, or the failure's text.
    void finish(const QString& name, const QString& subject, const std::optional<QString>& slug,
                const std::optional<QString>& failure);

  Q_SIGNALS:
    void sceneIdChanged();
    void nameChanged();
    void failureChanged();
    void creatingChanged();
    void created(const QString& slug, const QString& subject);

  private:
    api::APIService* m_api;
    QString m_sceneId;
    QString m_name;
    std::optional<QString> m_failure;
    int m_creating = 0;
};

} // namespace tarvik::cells
