// Splines: smooth curves through control points (Catmull-Rom, centripetal or uniform), measured
// by arc length through a sampled table so that a follower at a steady speed covers equal world
// distances per second. Plain maths on glm; the scene side is SplinePath (a track's points) and
// SplineFollower (moves an object along one).
#pragma once

#include "platform/core/Transform.h"

#include <vector>

namespace engine {

enum class SplineKind {
    Centripetal, // knots spaced by the square root of the chord: no loops or cusps on tight turns
    Uniform,     // knots spaced evenly: the classic curve, overshoots where points bunch up
};

class Spline {
public:
    Spline() = default;
    // The curve runs through every point, first to last; the ends are extended in a straight line.
    explicit Spline(std::vector<Vec3> points, SplineKind kind = SplineKind::Centripetal);

    float length() const { return samples_.empty() ? 0 : samples_.back().distance; } // world units
    // Point at an arc length from the first point, clamped to [0, length()].
    Vec3 position(float distance) const;
    // Unit direction of travel there; (0, 0, 1) on a curve without length.
    Vec3 tangent(float distance) const;
    const std::vector<Vec3>& points() const { return points_; }

private:
    // One span between two control points: p(u) = ((a u + b) u + c) u + d for u in [0, 1].
    struct Segment {
        Vec3 a, b, c, d;
        Vec3 at(float u) const { return ((a * u + b) * u + c) * u + d; }
        Vec3 slope(float u) const { return (3.0f * a * u + 2.0f * b) * u + c; }
    };
    // Arc length reached at a curve parameter (segment index + u).
    struct Sample {
        float distance;
        float parameter;
    };
    // The segment and its local u at an arc length.
    const Segment& locate(float distance, float& u) const;

    std::vector<Vec3> points_;
    std::vector<Segment> segments_;
    std::vector<Sample> samples_;
};

} // namespace engine
