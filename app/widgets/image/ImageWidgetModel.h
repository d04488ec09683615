#pragma once

#include "widgets/common/WidgetViewModel.h"

#include "model/widgets/ImageWidgetData.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::widgets {

// What the image view shows of an image payload: the picture's address (web addresses only; any
// other is no picture) and its title, which sizes from medium up show under the picture.
class ImageWidgetModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool showsTitle READ showsTitle NOTIFY changed)

  public:
    explicit ImageWidgetModel(QObject* parent = nullptr);

    QString url() const { return m_url; }
    QString title() const { return m_title; }
    bool showsTitle() const { return m_showsTitle; }

  private:
    void readPayload(const WidgetPayload& payload) override;
    void recompute() override;

    std::optional<model::ImageWidgetData> m_record;

    QString m_url;
    QString m_title;
    bool m_showsTitle = false;
};

// The address when it names a picture the views may fetch (http or https with a host); else empty.
QString fetchableAddress(const QString& address);

} // namespace tarvik::widgets
