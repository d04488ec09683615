#pragma once

#include "model/assets/AssetViewConfig.h"

#include <QVector3D>

namespace tarvik::widgets {

// The orbit camera of the 3-D view: it looks at a target from `distance` away, turned `azimuth`
// degrees about the vertical axis (0 looks from +z towards -z) and raised `elevation` degrees
// above the horizontal plane. Elevation stays within ±89° so the camera never flips over the pole.
struct OrbitCamera {
    static constexpr double kMaxElevation = 89.0;
    static constexpr double kMinDistance = 0.01;

    double azimuth = 30;
    double elevation = 20;
    double distance = 10;
    QVector3D target;

    QVector3D position() const;
    // The camera at `position` looking at `target`.
    static OrbitCamera looking(const QVector3D& position, const QVector3D& target);
    // A saved camera; a distance of 0 (what an unreadable or empty saved camera reads as) keeps
    // `fallback`'s distance. Angles are brought into range.
    static OrbitCamera fromConfig(const model::Camera3DConfig& config, double fallbackDistance);
    model::Camera3DConfig config() const;
    // Azimuth into (-180, 180], elevation into ±89°, distance at least kMinDistance.
    OrbitCamera normalised() const;
    // A camera that shows a whole model of these bounds.
    static OrbitCamera fitting(const QVector3D& minimum, const QVector3D& maximum);
};

} // namespace tarvik::widgets
