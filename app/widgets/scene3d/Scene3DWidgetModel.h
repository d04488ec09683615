#pragma once

#include "widgets/common/WidgetPayload.h"

#include "widgets/common/WidgetViewModel.h"
#include "widgets/scene3d/OrbitCamera.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QVector3D>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

namespace tarvik::widgets {

// The 3-D view's model file and camera. The model (glTF, binary or with its data embedded) is
// fetched from its web address without any authorisation, at most kMaxBytes, checked against
// ModelLimits (off the GUI thread) and written into a temporary file that the scene's loader reads; the
// camera starts from the saved one (or one that fits the model) and every move the user makes is reported
// through `cameraChange`.
class Scene3DWidgetModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    // A saved camera as a map (azimuth, elevation, distance, targetX, targetY, targetZ), a
    // model::Camera3DConfig, or nothing.
    Q_PROPERTY(QVariant initialCamera READ initialCamera WRITE setInitialCamera NOTIFY initialCameraChanged)

    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QUrl localSource READ localSource NOTIFY phaseChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY phaseChanged)
    Q_PROPERTY(double azimuth READ azimuth NOTIFY cameraChanged)
    Q_PROPERTY(double elevation READ elevation NOTIFY cameraChanged)
    Q_PROPERTY(double distance READ distance NOTIFY cameraChanged)
    Q_PROPERTY(QVector3D target READ target NOTIFY cameraChanged)
    Q_PROPERTY(QVector3D cameraPosition READ cameraPosition NOTIFY cameraChanged)

  public:
    enum class Phase { Empty, Loading, Ready, Failed };
    Q_ENUM(Phase)
    static constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;
    static constexpr int kTransferTimeoutMs = 30000;

    explicit Scene3DWidgetModel(QObject* parent = nullptr);
    ~Scene3DWidgetModel() override;

    // The network the model is fetched with; the QML engine's when none is set.
    void setNetwork(QNetworkAccessManager* network) { m_network = network; }

    QVariant initialCamera() const { return m_initialCamera; }
    void setInitialCamera(const QVariant& camera);

    QString title() const { return m_title; }
    Phase phase() const { return m_phase; }
    QUrl localSource() const { return m_localSource; }
    QString errorText() const { return m_errorText; }
    const OrbitCamera& camera() const { return m_camera; }
    double azimuth() const { return m_camera.azimuth; }
    double elevation() const { return m_camera.elevation; }
    double distance() const { return m_camera.distance; }
    QVector3D target() const { return m_camera.target; }
    QVector3D cameraPosition() const { return m_camera.position(); }

    // The model loaded with these bounds: without a saved camera, the camera fits it.
    Q_INVOKABLE void modelLoaded(const QVector3D& minimum, const QVector3D& maximum);
    // The scene could not read the fetched file.
    Q_INVOKABLE void modelFailed(const QString& reason);
    // The user turns (degrees), zooms (a factor) or is done with a gesture.
    Q_INVOKABLE void orbit(double deltaAzimuth, double deltaElevation);
    Q_INVOKABLE void zoom(double factor);
    Q_INVOKABLE void finishMove();

  Q_SIGNALS:
    void initialCameraChanged();
    void phaseChanged();
    void cameraChanged();
    // The camera the user moved to, as a map like `initialCamera` (saved in the cell's view config).
    void cameraChange(const QVariantMap& camera);

  private:
    void readPayload(const WidgetPayload& payload) override;
    void start();
    void finishFetch(QNetworkReply* reply);
    // Reads the model off the GUI thread and hands it to the loader only within its bounds.
    QCoro::Task<void> admit(QByteArray bytes, quint64 generation);
    void setPhase(Phase phase, QUrl source = {}, QString error = {});
    QNetworkAccessManager* network() const;

    QVariant m_initialCamera;
    std::optional<model::Camera3DConfig> m_savedCamera;

    QString m_title;
    QString m_address;
    Phase m_phase = Phase::Empty;
    QUrl m_localSource;
    QString m_errorText;
    OrbitCamera m_camera;
    bool m_moved = false;

    quint64 m_generation = 0; // of the fetch now under way
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QTemporaryFile> m_file;
};

} // namespace tarvik::widgets
