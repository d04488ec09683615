/*
 * Converts between a camera kept as angles and distance and its point in space, and builds cameras
 * from saved settings or a model's bounds. The fields hold degrees, so the trigonometry converts
 * on the way in and out. Cameras made from a position or from saved settings pass through
 * normalised() before they are returned.
 */
#include "widgets/scene3d/OrbitCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvik::widgets {

namespace {
constexpr double kDegrees = 180.0 / std::numbers::pi;
} // namespace

QVector3D OrbitCamera::position() const {
    const double az = azimuth / kDegrees;
    const double el = elevation / kDegrees;
    const double x = distance * std::cos(el) * std::sin(az);
    const double y = distance * std::sin(el);
    const double z = distance * std::cos(el) * std::cos(az);
    return target + QVector3D(float(x), float(y), float(z));
}

// The reverse of position(): an offset of (0, 0, 5) gives azimuth 0, elevation 0, distance 5. A
// point straight above the target comes back at 89°, not 90°.
OrbitCamera OrbitCamera::looking(const QVector3D& position, const QVector3D& target) {
    const QVector3D d = position - target;
    OrbitCamera c;
    c.target = target;
    c.distance = d.length();
    c.azimuth = std::atan2(double(d.x()), double(d.z())) * kDegrees;
    // Rounding can push the ratio just past 1, where asin gives NaN; a zero distance would divide
    // by zero.
    c.elevation =
        c.distance > 0 ? std::asin(std::clamp(double(d.y()) / c.distance, -1.0, 1.0)) * kDegrees : 0;
    return c.normalised();
}

OrbitCamera OrbitCamera::normalised() const {
    OrbitCamera c = *this;
    if (!std::isfinite(c.azimuth))
        c.azimuth = 0;
    // fmod keeps the sign, so one turn is enough afterwards: 190 becomes -170, and -540 becomes
    // -180, then 180.
    c.azimuth = std::fmod(c.azimuth, 360.0);
    if (c.azimuth <= -180)
        c.azimuth += 360;
    else if (c.azimuth > 180)
        c.azimuth -= 360;
    // Finiteness is tested first because clamp lets NaN through.
    c.elevation = std::isfinite(c.elevation) ? std::clamp(c.elevation, -kMaxElevation, kMaxElevation) : 0;
    c.distance = std::isfinite(c.distance) ? std::max(c.distance, kMinDistance) : kMinDistance;
    return c;
}

OrbitCamera OrbitCamera::fromConfig(const model::Camera3DConfig& config, double fallbackDistance) {
    OrbitCamera c;
    c.azimuth = config.azimuth;
    c.elevation = config.elevation;
    c.distance = config.distance > 0 ? config.distance : fallbackDistance;
    c.target = QVector3D(float(config.targetX), float(config.targetY), float(config.targetZ));
    return c.normalised();
}

model::Camera3DConfig OrbitCamera::config() const {
    return {azimuth, elevation, distance, double(target.x()), double(target.y()), double(target.z())};
}

// A sphere just fits 60° at 2 radii, so 2.4 leaves a fifth spare: radius 5 gives distance 12.
// Empty bounds give 10.
OrbitCamera OrbitCamera::fitting(const QVector3D& minimum, const QVector3D& maximum) {
    OrbitCamera c;
    c.target = (minimum + maximum) / 2;
    const double radius = double((maximum - minimum).length()) / 2;
    // Far enough that a sphere around the model fits a 60° field of view with a margin.
    c.distance = std::max(radius > 0 ? radius * 2.4 : 10.0, kMinDistance);
    return c;
}

} // namespace tarvik::widgets
