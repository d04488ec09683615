/*
 * Reads a gallery payload into typed images and derives from them what the view binds to.
 * readPayload refills the image list and title; recompute then rebuilds the maps and picks the
 * columns for the size, so it has to follow a change of either.
 */
#include "widgets/gallery/GalleryWidgetModel.h"

#include "model/widgets/GalleryWidgetData.h"
#include "widgets/image/ImageWidgetModel.h"
#include "widgets/payload/RawFields.h"

#include <QVariantMap>

#include <cmath>

namespace tarvik::widgets {

std::optional<GalleryImage> GalleryImage::read(const boost::json::value& raw) {
    GalleryImage image;
    if (raw.is_string()) {
        image.url = fetchableAddress(rawText(raw.get_string()));
    } else if (const auto fields = RawFields::of(raw)) {
        image.url = fetchableAddress(fields->text({"url", "src", "imageUrl", "thumbnailUrl"}));
        image.caption = fields->text({"caption", "title", "alt"}).trimmed();
    }
    // Values that are neither a string nor an object end here too, with no address set.
    if (image.url.isEmpty())
        return std::nullopt;
    return image;
}

// N columns have N - 1 gaps: 400 wide with 4 columns spaced 4 apart gives 388 / 4 = 97. In very
// narrow rows the minimum wins and the columns together exceed the width.
double GalleryColumns::columnWidth(double width) const {
    const double free = width - spacing * (count - 1);
    return qMax(minimumWidth, free / count);
}

GalleryColumns galleryColumns(int size) {
    if (widgetSize(size) <= model::WidgetSize::small)
        return {3, 10, 2};
    return {4, 10, 4};
}

GalleryWidgetModel::GalleryWidgetModel(QObject* parent)
    : WidgetViewModel(parent) {
    recompute();
}

int GalleryWidgetModel::visibleCount(double width, double height) const {
    if (width <= 0 || height <= 0 || m_images.empty())
        return 0;
    const double cell = m_columns.columnWidth(width);
    // The last row needs no gap below it, hence the spacing added to the height: cells of 97 in a
    // height of 300 give 304 / 101, so 3 rows, where 300 / 101 would give 2.
    const int rows =
        qMax(1, static_cast<int>(std::floor((height + m_columns.spacing) / (cell + m_columns.spacing))));
    return qMin(static_cast<int>(m_images.size()), rows * m_columns.count);
}

void GalleryWidgetModel::readPayload(const WidgetPayload& payload) {
    m_images.clear();
    m_title.clear();
    if (const auto* record = payload.as<model::GalleryWidgetData>()) {
        m_title = record->title.value_or(QString()).trimmed();
        for (const auto& raw : record->images)
            if (auto image = GalleryImage::read(raw.json()))
                m_images.push_back(std::move(*image));
    }
}

void GalleryWidgetModel::recompute() {
    m_columns = galleryColumns(size());
    m_imageList.clear();
    for (const auto& image : m_images) {
        QVariantMap map;
        map[QStringLiteral("url")] = image.url;
        map[QStringLiteral("caption")] = image.caption;
        m_imageList.push_back(map);
    }
}

} // namespace tarvik::widgets
