/*
 * Serves bundle files to the web engine under the experience scheme. The scheme is registered
 * first, then experienceProfile makes the profile and installs the handler on it. A page's request
 * arrives in requestStarted, which leaves the choice of file to experienceFile and streams the
 * result.
 */
#include "widgets/web/experience/ExperienceSchemeHandler.h"

#include <QCoreApplication>
#include <QFile>
#include <QMimeDatabase>
#include <QQuickWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace tarvik::widgets::web {

void registerExperienceScheme() {
    QWebEngineUrlScheme scheme(kExperienceScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                    QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

ExperienceSchemeHandler::ExperienceSchemeHandler(QString root, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
    , m_root(std::move(root)) {}

void ExperienceSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const auto path = experienceFile(m_root, job->requestUrl());
    if (!path) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The engine reads the file after this method has returned, so it is a child of the job and
    // lives as long as the job does.
    auto* file = new QFile(*path, job);
    if (!file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const QByteArray mime =
        QMimeDatabase().mimeTypeForFile(*path, QMimeDatabase::MatchExtension).name().toUtf8();
    job->reply(mime, file);
}

// The first call's root is the one the handler keeps; later calls get the same profile whatever
// root they pass.
QQuickWebEngineProfile* experienceProfile(const QString& root) {
    static QQuickWebEngineProfile* profile = [&root] {
        auto* p = new QQuickWebEngineProfile(QCoreApplication::instance());
        p->setOffTheRecord(true);
        // Installing does not hand over ownership, so the profile is made the handler's parent.
        p->installUrlSchemeHandler(kExperienceScheme, new ExperienceSchemeHandler(root, p));
        return p;
    }();
    return profile;
}

} // namespace tarvik::widgets::web
