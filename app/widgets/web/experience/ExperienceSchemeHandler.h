#pragma once
// The engine's side of experience pages (ExperienceScheme.h): the scheme, its handler and the
// profile of the pages.
#include "widgets/web/experience/ExperienceScheme.h"

#include <QString>
#include <QWebEngineUrlSchemeHandler>

class QQuickWebEngineProfile;

namespace tarvik::widgets::web {

// Registers the scheme (secure, local); before the application object exists.
void registerExperienceScheme();

class ExperienceSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
  public:
    ExperienceSchemeHandler(QString root, QObject* parent = nullptr);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

  private:
    QString m_root;
};

// The profile of experience pages (off the record, the scheme's handler over `root`). Made on first
// use; main thread.
QQuickWebEngineProfile* experienceProfile(const QString& root);
} // namespace tarvik::widgets::web
