#pragma once

#include "scene/page/ScenePageServices.h"

#include <QObject>
#include <QString>

namespace tarvik::scene {

// The text of the composer under a scene page and its draft: saved as the scene's draft once the
// typing pauses, and restored when the page opens its scene or an unsent job's text returns to it
// (that text first). Main thread.
class ScenePageDraft : public QObject {
    Q_OBJECT

  public:
    ScenePageDraft(const ScenePageServices& services, const QString& sceneId, QObject* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    // Writes out a draft still waiting, then shows the scene's.
    void restore();

  Q_SIGNALS:
    void textChanged();

  private:
    void show(const QString& text);

    const ScenePageServices& m_services;
    const QString& m_sceneId;
    QString m_text;
};

} // namespace tarvik::scene
