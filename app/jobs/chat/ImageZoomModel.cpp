/*
 * Turns pinch, drag and double-state zoom calls into one scale, a pan offset and a dismiss offset.
 * While a gesture runs its values may overshoot; its end call settles them and stores the base for
 * the next gesture.
 */
#include "jobs/chat/ImageZoomModel.h"

#include <algorithm>
#include <cmath>

namespace tarvik::jobs {

void ImageZoomModel::setImageSize(QSizeF size) {
    if (m_imageSize == size)
        return;
    m_imageSize = size;
    Q_EMIT changed();
}

void ImageZoomModel::setContainerSize(QSizeF size) {
    if (m_containerSize == size)
        return;
    m_containerSize = size;
    Q_EMIT changed();
}

void ImageZoomModel::pinchChanged(double magnification) {
    if (magnification <= 0 || m_lastScale <= 0)
        return;
    // Reports count from the pinch's start, so only the step since the last one is applied: 1.5
    // and then 3.0 give ratios 1.5 and 2, taking scale 1 to 3.
    const double ratio = magnification / m_lastScale;
    m_lastScale = magnification;
    m_scale = std::clamp(m_scale * ratio, 0.8, 6.0);
    Q_EMIT changed();
}

void ImageZoomModel::pinchEnded() {
    m_lastScale = 1.0;
    m_scale = std::clamp(m_scale, 1.0, 5.0);
    if (m_scale <= 1) {
        m_offset = {};
        m_lastOffset = {};
    } else {
        clampOffset();
    }
    Q_EMIT changed();
}

void ImageZoomModel::dragChanged(double dx, double dy) {
    if (m_scale <= 1) {
        if (std::fabs(dy) > std::fabs(dx)) {
            m_dismissOffset = dy;
            Q_EMIT changed();
        }
        return;
    }
    m_offset = m_lastOffset + QPointF(dx, dy);
    Q_EMIT changed();
}

bool ImageZoomModel::dragEnded() {
    if (m_scale <= 1) {
        // The dismiss offset is left in place here; reset() clears it.
        if (std::fabs(m_dismissOffset) > dismissThreshold)
            return true;
        m_dismissOffset = 0;
        m_offset = {};
        Q_EMIT changed();
        return false;
    }
    clampOffset();
    m_lastOffset = m_offset;
    Q_EMIT changed();
    return false;
}

void ImageZoomModel::toggleZoom() {
    if (m_scale > 1) {
        m_scale = 1.0;
        m_offset = {};
        m_lastOffset = {};
    } else {
        m_scale = 2.5;
    }
    Q_EMIT changed();
}

void ImageZoomModel::reset() {
    m_scale = m_lastScale = 1.0;
    m_offset = m_lastOffset = {};
    m_dismissOffset = 0;
    Q_EMIT changed();
}

void ImageZoomModel::clampOffset() {
    // The pan limit is half of what overhangs: width 400 at scale 2 in a container of 300 gives
    // 250 each way. An image smaller than the container gets 0 and stays centred.
    const double maxX = std::max(0.0, (m_imageSize.width() * m_scale - m_containerSize.width()) / 2);
    const double maxY = std::max(0.0, (m_imageSize.height() * m_scale - m_containerSize.height()) / 2);
    m_offset.setX(std::clamp(m_offset.x(), -maxX, maxX));
    m_offset.setY(std::clamp(m_offset.y(), -maxY, maxY));
}

} // namespace tarvik::jobs
