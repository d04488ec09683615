#pragma once

#include "widgets/common/WidgetViewModel.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <boost/json.hpp>

#include <optional>
#include <vector>

namespace tarvik::widgets {

// One picture of a gallery: a bare address, or an object with "url" (or "src", "image_url",
// "thumbnail_url") and a caption ("caption", "title" or "alt"). Pictures that are not at a web
// address are left out.
struct GalleryImage {
    QString url;
    QString caption;
    static std::optional<GalleryImage> read(const boost::json::value& raw);
    friend bool operator==(const GalleryImage&, const GalleryImage&) = default;
};

// The gallery's column set for a size class: narrow sizes (up to small) get 3 flexible columns of at
// least 10 points spaced 2 apart; wider ones 4 spaced 4 apart.
struct GalleryColumns {
    int count = 3;
    double minimumWidth = 10;
    double spacing = 2;
    // The width of one column in a row `width` wide.
    double columnWidth(double width) const;
    friend bool operator==(const GalleryColumns&, const GalleryColumns&) = default;
};
GalleryColumns galleryColumns(int size);

// What the gallery view shows: its pictures in square cells on its column set.
class GalleryWidgetModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // Each a map: url, caption.
    Q_PROPERTY(QVariantList images READ images NOTIFY changed)
    Q_PROPERTY(int columns READ columns NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing NOTIFY changed)
    Q_PROPERTY(double minimumColumnWidth READ minimumColumnWidth NOTIFY changed)

  public:
    explicit GalleryWidgetModel(QObject* parent = nullptr);

    QString title() const { return m_title; }
    QVariantList images() const { return m_imageList; }
    const std::vector<GalleryImage>& imageValues() const { return m_images; }
    int columns() const { return m_columns.count; }
    double spacing() const { return m_columns.spacing; }
    double minimumColumnWidth() const { return m_columns.minimumWidth; }
    // The side of one square cell in a row `width` wide.
    Q_INVOKABLE double cellSize(double width) const { return m_columns.columnWidth(width); }
    // How many cells fit in a `width` × `height` area (whole rows only, at least one row).
    Q_INVOKABLE int visibleCount(double width, double height) const;

  private:
    void readPayload(const WidgetPayload& payload) override;
    void recompute() override;

    QString m_title;
    std::vector<GalleryImage> m_images;
    QVariantList m_imageList;
    GalleryColumns m_columns;
};

} // namespace tarvik::widgets
