#pragma once

#include "model/core/Cancellation.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tarvik::kit {

class ImageCache;

// Draws a picture named by URL through the shared ImageCache and reports the phase of its load,
// so that QML draws its own placeholder for `Empty` and `Failure`. `loaded` turns true when the
// content should become visible: at once for no URL, a cached image or a failure, one frame after a
// freshly loaded image (so it can fade in).
class CachedImageView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY phaseChanged)
    // The picture is cut to a rounded rectangle of this corner radius (half the size: a circle).
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

  public:
    enum class Phase { Empty, Success, Failure };
    Q_ENUM(Phase)
    enum class FillMode { Fill, Fit };
    Q_ENUM(FillMode)

    explicit CachedImageView(QQuickItem* parent = nullptr);
    // Uses this cache instead of the installed kit's (tests).
    void setCache(ImageCache* cache) { m_cache = cache; }

    QUrl url() const { return m_url; }
    void setUrl(const QUrl& url);
    Phase phase() const { return m_phase; }
    bool loaded() const { return m_loaded; }
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);
    QSize imageSize() const { return m_image.size(); }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    void paint(QPainter* painter) override;

  Q_SIGNALS:
    void urlChanged();
    void phaseChanged();
    void loadedChanged();
    void fillModeChanged();
    void cornerRadiusChanged();

  protected:
    void componentComplete() override;

  private:
    void start();
    void setState(Phase phase, const QImage& image, bool loaded);
    void setLoaded(bool loaded);
    ImageCache* cache() const;

    ImageCache* m_cache = nullptr;
    QUrl m_url;
    Phase m_phase = Phase::Empty;
    bool m_loaded = false;
    FillMode m_fillMode = FillMode::Fill;
    double m_cornerRadius = 0;
    QImage m_image;
    model::Generation m_generation;
};

} // namespace tarvik::kit
