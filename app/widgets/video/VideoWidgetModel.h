#pragma once

#include "widgets/common/WidgetViewModel.h"

#include "model/widgets/VideoWidgetData.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// What the video view shows before and while it plays: the stream's address (web addresses only),
// its poster picture, title and author. Whether the player shows is the view's own state.
class VideoWidgetModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source NOTIFY changed)
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString author READ author NOTIFY changed)
    Q_PROPERTY(bool playable READ playable NOTIFY changed)
    Q_PROPERTY(bool showsCaption READ showsCaption NOTIFY changed)

  public:
    explicit VideoWidgetModel(QObject* parent = nullptr);

    QString source() const { return m_source; }
    QString posterUrl() const { return m_poster; }
    QString title() const { return m_title; }
    QString author() const { return m_author; }
    bool playable() const { return !m_source.isEmpty(); }
    bool showsCaption() const { return m_showsCaption; }

  private:
    void readPayload(const WidgetPayload& payload) override;
    void recompute() override;

    model::VideoWidgetData m_record;

    QString m_source;
    QString m_poster;
    QString m_title;
    QString m_author;
    bool m_showsCaption = false;
};

} // namespace tarvik::widgets
