/*
 * Carries a typed name from the alert to the server and brings the result back. `create` empties
 * the field, counts the request and launches the coroutine, which awaits the call and hands a slug
 * or a failure text to `finish`. `finish` takes the request off the count, then either presents
 * the failure or emits `created`. Creations may overlap, so progress is kept as a count.
 */
#include "cells/menu/NewLayerAlert.h"

#include "api/APIError.h"
#include "api/content/ArrangementCalls.h"
#include "model/async/Launch.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::cells {

namespace {

// The strings are taken by value so that the coroutine owns them while it is suspended. The alert
// may be destroyed in that time, hence the QPointer tested before `finish`.
QCoro::Task<void> createLayer(QPointer<NewLayerAlertModel> alert, api::APIService* api, QString sceneId,
                              QString name, QString subject) {
    std::optional<QString> slug;
    std::optional<QString> failure;
    try {
        if (!api)
            throw api::APIError::invalidURL();
        auto call = api::createLayer(*api, sceneId, name);
        if (const auto layer = co_await std::move(call))
            slug = layer->slug;
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    if (alert)
        alert->finish(name, subject, slug, failure);
}

} // namespace

NewLayerAlertModel::NewLayerAlertModel(api::APIService* api, QObject* parent)
    : QObject(parent)
    , m_api(api) {}

void NewLayerAlertModel::setSceneId(const QString& id) {
    if (id == m_sceneId)
        return;
    m_sceneId = id;
    Q_EMIT sceneIdChanged();
}

void NewLayerAlertModel::setName(const QString& name) {
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

void NewLayerAlertModel::cancel() {
    setName(QString());
}

void NewLayerAlertModel::create(const QString& subject) {
    // The trimmed copy has to be taken before the field is emptied on the next line.
    const QString trimmed = m_name.trimmed();
    setName(QString());
    if (trimmed.isEmpty())
        return;
    ++m_creating;
    Q_EMIT creatingChanged();
    model::launch(this, createLayer(QPointer(this), m_api, m_sceneId, trimmed, subject), u"create layer"_s);
}

void NewLayerAlertModel::dismissFailure() {
    if (!m_failure)
        return;
    m_failure.reset();
    Q_EMIT failureChanged();
}

void NewLayerAlertModel::finish(const QString& name, const QString& subject,
                                const std::optional<QString>& slug, const std::optional<QString>& failure) {
    --m_creating;
    Q_EMIT creatingChanged();
    if (failure) {
        // The typed name comes back, so trying again does not mean typing it again.
        if (m_name.isEmpty())
            setName(name);
        m_failure = failure;
        Q_EMIT failureChanged();
        return;
    }
    // A call that gave no layer and threw nothing leaves both optionals empty, so only the count
    // changes.
    if (slug)
        Q_EMIT created(*slug, subject);
}

} // namespace tarvik::cells
