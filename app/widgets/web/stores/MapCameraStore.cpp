/*
 * Puts a hash of cameras in front of the app settings: a read fills the hash on first use, a write
 * goes to both. The signal follows each insert into the hash, so a first read can raise it too.
 */
#include "widgets/web/stores/MapCameraStore.h"

#include "model/core/Settings.h"

#include <QPointer>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {
// Becomes null by itself when the store is destroyed, so shared() does not hand out a dangling
// pointer.
QPointer<MapCameraStore> sharedStore;
}

MapCameraStore::MapCameraStore(model::Settings& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings) {}

MapCameraStore* MapCameraStore::shared() {
    return sharedStore;
}

void MapCameraStore::setShared(MapCameraStore* store) {
    sharedStore = store;
}

QString MapCameraStore::settingsKey(const QString& key) {
    return u"mapcamera."_s + QString::fromLatin1(QUrl::toPercentEncoding(key));
}

std::optional<MapCamera> MapCameraStore::camera(const QString& key) {
    if (auto it = m_cameras.constFind(key); it != m_cameras.constEnd())
        return *it;
    const auto stored = m_settings.data(settingsKey(key));
    if (!stored)
        return std::nullopt;
    const auto camera = decodeCamera(*stored);
    if (!camera)
        return std::nullopt;
    // Inserted before the signal, so a slot that asks for the same camera again finds it here and
    // does not start another load.
    m_cameras.insert(key, *camera);
    Q_EMIT camerasChanged(key);
    return camera;
}

void MapCameraStore::setCamera(const MapCamera& camera, const QString& key) {
    m_cameras.insert(key, camera);
    Q_EMIT camerasChanged(key);
    if (const auto json = encodeCameraChecked(camera))
        m_settings.setData(settingsKey(key), *json);
}

} // namespace tarvik::widgets::web
