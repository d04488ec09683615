/*
 * Takes a model from its address to a local file and keeps the camera that views it. A new address
 * runs start(), then finishFetch() when the reply ends, then admit(), which checks the bytes on a
 * worker and publishes the file; a failure on the way ends in Phase::Failed with a text. The scene
 * then answers with modelLoaded() or modelFailed(). Work from an earlier address is recognised by
 * m_reply during the download and by m_generation during the check, and is dropped.
 */
#include "widgets/scene3d/Scene3DWidgetModel.h"

#include "model/widgets/Scene3DWidgetData.h"
#include "widgets/image/ImageWidgetModel.h"
#include "widgets/renderer/AssetRendering.h"
#include "widgets/scene3d/ModelLimits.h"

#include "model/async/Launch.h"
#include "model/async/Worker.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QTemporaryFile>

namespace tarvik::widgets {

Scene3DWidgetModel::Scene3DWidgetModel(QObject* parent)
    : WidgetViewModel(parent) {}

Scene3DWidgetModel::~Scene3DWidgetModel() {
    if (m_reply)
        m_reply->abort();
}

// Null when no network was set and the object belongs to no QML engine; start() turns that into a
// failure.
QNetworkAccessManager* Scene3DWidgetModel::network() const {
    if (m_network)
        return m_network;
    if (QQmlEngine* engine = qmlEngine(this))
        return engine->networkAccessManager();
    return nullptr;
}

void Scene3DWidgetModel::readPayload(const WidgetPayload& payload) {
    const auto* record = payload.as<model::Scene3DWidgetData>();
    m_title = record ? record->title.value_or(QString()).trimmed() : QString();
    const QString address = record ? record->url.trimmed() : QString();
    // A payload that repeats the address changes only the title, so the model is not fetched
    // again, even after a failure.
    if (address != m_address || m_phase == Phase::Empty) {
        m_address = address;
        start();
    }
}

void Scene3DWidgetModel::setInitialCamera(const QVariant& camera) {
    m_initialCamera = camera;
    m_savedCamera.reset();
    // The exact type is tested first; a map is wrapped under its key because viewConfigFromMap
    // reads a whole view configuration.
    if (camera.metaType() == QMetaType::fromType<model::Camera3DConfig>())
        m_savedCamera = *static_cast<const model::Camera3DConfig*>(camera.constData());
    else if (camera.canConvert<QVariantMap>() && !camera.isNull())
        if (const auto config = viewConfigFromMap({{QStringLiteral("camera3D"), camera.toMap()}}).camera3D)
            m_savedCamera = *config;
    Q_EMIT initialCameraChanged();
    // A saved camera given before the user moves is where the view starts.
    if (m_savedCamera && !m_moved) {
        // A saved distance of 0 keeps the present distance until modelLoaded() can offer a fitting
        // one.
        m_camera = OrbitCamera::fromConfig(*m_savedCamera, m_camera.distance);
        Q_EMIT cameraChanged();
    }
}

// All three fields are set before the one signal, so a handler never sees a new phase with an old
// source or error. Omitted arguments clear theirs.
void Scene3DWidgetModel::setPhase(Phase phase, QUrl source, QString error) {
    m_phase = phase;
    m_localSource = std::move(source);
    m_errorText = std::move(error);
    Q_EMIT phaseChanged();
}

void Scene3DWidgetModel::start() {
    // Makes an admit() still waiting on its worker give up when it resumes.
    ++m_generation;
    if (m_reply) {
        QNetworkReply* old = m_reply;
        // Cleared before abort(), which emits finished at once: finishFetch() must not take the
        // old reply for the current one.
        m_reply = nullptr;
        old->abort();
        old->deleteLater();
    }
    m_file.reset();
    if (m_address.isEmpty()) {
        setPhase(Phase::Empty);
        return;
    }
    const QString fetchable = fetchableAddress(m_address);
    QNetworkAccessManager* net = network();
    if (fetchable.isEmpty()) {
        setPhase(Phase::Failed, {}, tr("This model is not at a web address."));
        return;
    }
    if (!net) {
        setPhase(Phase::Failed, {}, tr("The model could not be loaded."));
        return;
    }
    QNetworkRequest request{QUrl(fetchable, QUrl::StrictMode)};
    // Redirects from https to http are refused; http to https is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = net->get(request);
    m_reply = reply;
    setPhase(Phase::Loading);
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        // The total is -1 while the server gives no length, so the bytes received are tested too.
        // Aborting ends in finishFetch() with OperationCanceledError, which selects the "too
        // large" text.
        if (reply == m_reply && (received > kMaxBytes || total > kMaxBytes))
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishFetch(reply); });
}

void Scene3DWidgetModel::finishFetch(QNetworkReply* reply) {
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl finalUrl = reply->url();
    const QString scheme = finalUrl.scheme().toLower();
    // A reply without an HTTP status reads as 0 and fails here. The scheme is that of the address
    // after redirects.
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299 ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        const bool tooLarge = reply->error() == QNetworkReply::OperationCanceledError;
        setPhase(Phase::Failed, {},
                 tooLarge ? tr("The model is too large to show.") : tr("The model could not be loaded."));
        return;
    }
    const QByteArray bytes = reply->readAll();
    if (bytes.size() > kMaxBytes) {
        setPhase(Phase::Failed, {}, tr("The model is too large to show."));
        return;
    }
    model::launch(this, admit(bytes, m_generation), QStringLiteral("3-D model check"));
}

// The bytes are taken by value so that they live in the coroutine's frame across the wait; a
// reference could dangle by then.
QCoro::Task<void> Scene3DWidgetModel::admit(QByteArray bytes, quint64 generation) {
    QPointer<Scene3DWidgetModel> self(this);
    auto check = [bytes] { return ModelLimits::check(bytes); };
    const ModelLimits::Verdict verdict = co_await model::onWorker(nullptr, std::move(check));
    // The widget may be gone or have moved to another address during the wait. `self` must be
    // tested first, since m_generation is a member.
    if (!self || generation != m_generation)
        co_return;
    switch (verdict) {
    case ModelLimits::Verdict::ok:
        break;
    case ModelLimits::Verdict::notModel:
        setPhase(Phase::Failed, {}, tr("This file is not a glTF model."));
        co_return;
    case ModelLimits::Verdict::tooComplex:
        setPhase(Phase::Failed, {}, tr("This model is too complex to show."));
        co_return;
    case ModelLimits::Verdict::tooLarge:
        setPhase(Phase::Failed, {}, tr("The model is too large to show."));
        co_return;
    case ModelLimits::Verdict::externalData:
        setPhase(Phase::Failed, {}, tr("This model needs files from outside it, which are not shown."));
        co_return;
    }
    // The loader picks its reader by the file's ending: binary glTF starts with "glTF".
    const bool binary = bytes.startsWith("glTF");
    // QTemporaryFile replaces the XXXXXX and keeps the ending after it.
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tarvik-model-XXXXXX") +
                                                 (binary ? QStringLiteral(".glb") : QStringLiteral(".gltf")));
    // flush() brings out write errors that buffering would hide until later.
    if (!file->open() || file->write(bytes) != bytes.size() || !file->flush()) {
        setPhase(Phase::Failed, {}, tr("The model could not be loaded."));
        co_return;
    }
    file->close();
    const QUrl local = QUrl::fromLocalFile(file->fileName());
    // The file is deleted with its QTemporaryFile, so m_file must own it before Ready tells the
    // scene to read it.
    m_file = std::move(file);
    setPhase(Phase::Ready, local);
}

void Scene3DWidgetModel::modelLoaded(const QVector3D& minimum, const QVector3D& maximum) {
    if (m_moved)
        return;
    const OrbitCamera fit = OrbitCamera::fitting(minimum, maximum);
    // A saved camera without a distance keeps its angles and target and takes only the distance
    // from the fit.
    m_camera = m_savedCamera ? OrbitCamera::fromConfig(*m_savedCamera, fit.distance) : fit;
    Q_EMIT cameraChanged();
}

void Scene3DWidgetModel::modelFailed(const QString& reason) {
    Q_UNUSED(reason)
    m_file.reset();
    setPhase(Phase::Failed, {}, tr("This model could not be read."));
}

// Normalising at each step keeps long drags in range: azimuth 175 turned by 10 becomes -175,
// elevation 85 raised by 10 stops at 89.
void Scene3DWidgetModel::orbit(double deltaAzimuth, double deltaElevation) {
    m_camera.azimuth += deltaAzimuth;
    m_camera.elevation += deltaElevation;
    m_camera = m_camera.normalised();
    m_moved = true;
    Q_EMIT cameraChanged();
}

void Scene3DWidgetModel::zoom(double factor) {
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(factor > 0))
        return;
    m_camera.distance *= factor;
    m_camera = m_camera.normalised();
    m_moved = true;
    Q_EMIT cameraChanged();
}

void Scene3DWidgetModel::finishMove() {
    // A gesture that moved nothing must not save the automatic camera as the user's choice.
    if (!m_moved)
        return;
    model::AssetViewConfig config;
    config.camera3D = m_camera.config();
    Q_EMIT cameraChange(viewConfigMap(config).value(QStringLiteral("camera3D")).toMap());
}

} // namespace tarvik::widgets
