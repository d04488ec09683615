/*
 * Compares two pictures channel by channel and gives the single worst difference, so a test can
 * allow for rounding with one bound.
 */
#pragma once

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace tarvik::kit::testing {

// The largest difference of one channel between two pictures of one size, compared in `format`.
inline int largestDifference(const QImage& a, const QImage& b,
                             QImage::Format format = QImage::Format_ARGB32) {
    const QImage x = a.convertToFormat(format);
    const QImage y = b.convertToFormat(format);
    int most = 0;
    for (int row = 0; row < x.height(); ++row) {
        // Reading pixels as QRgb needs a format of 32 bits a pixel in that layout, so a caller's
        // own format must be one.
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            most = std::max(
                {most, std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                 std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
    }
    // Pixels (10, 20, 30, 255) and (12, 20, 25, 255) give 5; pictures without rows give 0.
    return most;
}

} // namespace tarvik::kit::testing
