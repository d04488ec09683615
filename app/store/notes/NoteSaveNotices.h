#pragma once

#include <QObject>
#include <QString>

namespace tarvik::store {

// The application's notice board for saved notes: the note editor announces every text it saved
// to the server, and whoever shows a copy of that cell (the scene page) brings the copy up to date.
// One instance, built by the composition root. Main thread.
class NoteSaveNotices final : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    void post(const QString& assetId, const QString& content) { Q_EMIT noteContentSaved(assetId, content); }

  Q_SIGNALS:
    void noteContentSaved(const QString& assetId, const QString& content);
};

} // namespace tarvik::store
