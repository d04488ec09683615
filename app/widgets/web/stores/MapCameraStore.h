#pragma once
// The map camera a web widget's page left, per key (the asset id), in memory and in the app settings
// ("mapcamera.<key percent-encoded>", the camera's JSON text). Main thread.
#include "widgets/web/stores/MapCamera.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace tarvik::model {
class Settings;
}

namespace tarvik::widgets::web {

class MapCameraStore : public QObject {
    Q_OBJECT
  public:
    explicit MapCameraStore(model::Settings& settings, QObject* parent = nullptr);

    // The instance the application installed (nullptr before).
    static MapCameraStore* shared();
    static void setShared(MapCameraStore* store);

    static QString settingsKey(const QString& key);

    // The camera held for the key; read from the settings once (a corrupt entry reads as none, is
    // left as it is and is read again next time).
    std::optional<MapCamera> camera(const QString& key);
    // Held and written at once (a camera that cannot be encoded is only held).
    void setCamera(const MapCamera& camera, const QString& key);

  Q_SIGNALS:
    void camerasChanged(const QString& key);

  private:
    model::Settings& m_settings;
    QHash<QString, MapCamera> m_cameras;
};

} // namespace tarvik::widgets::web
