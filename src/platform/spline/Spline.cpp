#include "platform/spline/Spline.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Chords shorter than this count as this long, so repeated points do not divide by zero.
constexpr float kMinKnotSpacing = 1e-4f;
// Arc-length samples per span: the speed along a span varies by well under 1% at this density.
constexpr int kSamplesPerSegment = 32;

float knotSpacing(Vec3 a, Vec3 b, SplineKind kind) {
    if (kind == SplineKind::Uniform) return 1;
    return std::max(std::sqrt(glm::length(b - a)), kMinKnotSpacing);
}

} // namespace

Spline::Spline(std::vector<Vec3> points, SplineKind kind) : points_(std::move(points)) {
    const size_t n = points_.size();
    if (n == 1) { // a curve that is a single point: everything lies there
        segments_.push_back({Vec3(0), Vec3(0), Vec3(0), points_[0]});
        samples_.push_back({0, 0});
    }
    if (n < 2) return;
    // Phantom end points continue the first and last chords, so the curve starts and ends
    // heading straight along them.
    std::vector<Vec3> p;
    p.reserve(n + 2);
    p.push_back(2.0f * points_[0] - points_[1]);
    p.insert(p.end(), points_.begin(), points_.end());
    p.push_back(2.0f * points_[n - 1] - points_[n - 2]);

    // Each span as a cubic Hermite piece whose end tangents are those of the non-uniform
    // Catmull-Rom curve through the four neighbouring points (scaled to the span's own knots).
    for (size_t i = 1; i + 2 < p.size(); ++i) {
        Vec3 p0 = p[i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[i + 2];
        float d01 = knotSpacing(p0, p1, kind), d12 = knotSpacing(p1, p2, kind),
              d23 = knotSpacing(p2, p3, kind);
        Vec3 m1 = d12 * ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12);
        Vec3 m2 = d12 * ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23);
        segments_.push_back(
            {2.0f * (p1 - p2) + m1 + m2, 3.0f * (p2 - p1) - 2.0f * m1 - m2, m1, p1});
    }

    samples_.reserve(segments_.size() * kSamplesPerSegment + 1);
    samples_.push_back({0, 0});
    float distance = 0;
    Vec3 previous = points_[0];
    for (size_t s = 0; s < segments_.size(); ++s) {
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            float u = static_cast<float>(k) / kSamplesPerSegment;
            Vec3 point = segments_[s].at(u);
            distance += glm::length(point - previous);
            previous = point;
            samples_.push_back({distance, static_cast<float>(s) + u});
        }
    }
}

const Spline::Segment& Spline::locate(float distance, float& u) const {
    distance = std::clamp(distance, 0.0f, length());
    auto after = std::upper_bound(samples_.begin(), samples_.end(), distance,
                                  [](float d, const Sample& s) { return d < s.distance; });
    float parameter = samples_.back().parameter;
    if (after != samples_.end()) {
        const Sample& before = *(after - 1);
        float span = after->distance - before.distance;
        float f = span > 0 ? (distance - before.distance) / span : 0;
        parameter = before.parameter + f * (after->parameter - before.parameter);
    }
    size_t index = std::min(static_cast<size_t>(parameter), segments_.size() - 1);
    u = parameter - static_cast<float>(index);
    return segments_[index];
}

Vec3 Spline::position(float distance) const {
    if (segments_.empty()) return Vec3(0);
    float u = 0;
    const Segment& segment = locate(distance, u);
    return segment.at(u);
}

Vec3 Spline::tangent(float distance) const {
    if (length() <= 0) return Vec3(0, 0, 1);
    float u = 0;
    const Segment& segment = locate(distance, u);
    Vec3 slope = segment.slope(u);
    float size = glm::length(slope);
    return size > 0 ? slope / size : Vec3(0, 0, 1);
}

} // namespace engine
