#include "platform/render/Meshes.h"

#include "platform/core/Pi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace engine::meshes {

namespace {

uint32_t addVertex(Mesh& m, glm::vec3 p, glm::vec3 n) {
    m.vertices.push_back({p, glm::normalize(n)});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

void addTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A grid of (columns+1) x (rows+1) vertices from `at(u, v)`, u and v in 0..1, wound so that
// the triangle (u, v), (u, v+1), (u+1, v) faces outward when du x dv points outward.
template <class At> void grid(Mesh& m, int columns, int rows, At&& at) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            auto [p, n] = at(float(c) / columns, float(r) / rows);
            addVertex(m, p, n);
        }
    auto index = [&](int c, int r) { return base + uint32_t(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            addTriangle(m, index(c, r), index(c + 1, r), index(c + 1, r + 1));
            addTriangle(m, index(c, r), index(c + 1, r + 1), index(c, r + 1));
        }
}

struct PointNormal {
    glm::vec3 p, n;
};

// A disc cap at height y facing up (+1) or down (-1).
void disc(Mesh& m, float radius, float y, float facing, int segments) {
    uint32_t centre = addVertex(m, {0, y, 0}, {0, facing, 0});
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * i / segments;
        addVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, {0, facing, 0});
    }
    for (int i = 0; i < segments; ++i) {
        uint32_t a = first + i, b = first + i + 1;
        if (facing > 0)
            addTriangle(m, centre, b, a);
        else
            addTriangle(m, centre, a, b);
    }
}

// Surface of revolution about y from a profile (radius, y, normal r, normal y), t in 0..1.
template <class Profile> void lathe(Mesh& m, int segments, int steps, Profile&& profile) {
    grid(m, segments, steps, [&](float u, float v) {
        glm::vec4 s = profile(v); // (radius, y, nr, ny)
        float a = -2 * kPi * u;   // negative: du x dv points outward for rising profiles
        glm::vec3 dir(std::cos(a), 0, std::sin(a));
        return PointNormal{dir * s.x + glm::vec3(0, s.y, 0), dir * s.z + glm::vec3(0, s.w, 0)};
    });
}

} // namespace

Mesh box(glm::vec3 size) {
    Mesh m;
    glm::vec3 h = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (glm::vec3 n : normals) {
        // Two axes spanning the face so that u x v = n.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        u = glm::cross(v, n);
        uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (int i = 0; i < 4; ++i) {
            float su = (i == 1 || i == 2) ? 1.f : -1.f, sv = (i >= 2) ? 1.f : -1.f;
            addVertex(m, (n + u * su + v * sv) * h, n);
        }
        addTriangle(m, base, base + 1, base + 2);
        addTriangle(m, base, base + 2, base + 3);
    }
    m.finish();
    return m;
}

// Positions along one axis of a rounded box face: the rim of `segments` steps spaced by equal
// normal angles (0..45 degrees; the neighbouring face covers the rest), one flat step, the rim.
static std::vector<float> roundedAxis(float inner, float radius, int segments) {
    std::vector<float> out;
    for (int k = segments; k >= 1; --k)
        out.push_back(-(inner + radius * std::tan(kPi / 4 * k / segments)));
    out.push_back(-inner);
    out.push_back(inner);
    for (int k = 1; k <= segments; ++k)
        out.push_back(inner + radius * std::tan(kPi / 4 * k / segments));
    return out;
}

static Mesh buildRoundedBox(glm::vec3 size, float radius, int cornerSegments) {
    glm::vec3 h = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    int segments = std::max(1, cornerSegments);
    glm::vec3 inner = h - glm::vec3(radius);
    Mesh m;
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (glm::vec3 face : normals) {
        glm::vec3 u = std::abs(face.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(face, u);
        u = glm::cross(v, face);
        auto along = [&](glm::vec3 axis, const glm::vec3& vec) {
            return std::abs(glm::dot(vec, axis));
        };
        std::vector<float> su = roundedAxis(along(u, inner), radius, segments);
        std::vector<float> sv = roundedAxis(along(v, inner), radius, segments);
        int cells = static_cast<int>(su.size()) - 1;
        grid(m, cells, cells, [&](float a, float b) {
            // The point on the box's outer faces, pulled onto the rounded surface around the
            // inner box: the inner-box point nearest it plus radius along the offset.
            glm::vec3 p = face * along(face, h) + u * su[std::lround(a * cells)] +
                          v * sv[std::lround(b * cells)];
            glm::vec3 core = glm::clamp(p, -inner, inner);
            glm::vec3 out = p - core;
            glm::vec3 normal = glm::length(out) > 1e-6f ? glm::normalize(out) : face;
            return PointNormal{core + normal * radius, normal};
        });
    }
    m.finish();
    return m;
}

static Mesh buildSphere(float radius, int segments, int rings) {
    Mesh m;
    lathe(m, segments, rings, [&](float t) {
        float phi = -kPi / 2 + kPi * t;
        float c = std::cos(phi), s = std::sin(phi);
        return glm::vec4(radius * c, radius * s, c, s);
    });
    m.finish();
    return m;
}

// An icosahedron whose faces are split into frequency^2 triangles on a lattice pushed out onto
// the sphere. Lattice points are shared between faces, keyed by their corner weights.
static Mesh buildIcosphere(float radius, int frequency) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> corners = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                      {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                      {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    const uint32_t faces[] = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                              4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                              6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    for (glm::vec3& p : corners)
        p = glm::normalize(p);
    const int n = std::max(1, frequency);
    Mesh m;
    using Weights = std::array<std::pair<uint32_t, int>, 3>; // (corner, weight), sorted
    std::map<Weights, uint32_t> points;
    auto point = [&](Weights w) {
        for (auto& [corner, weight] : w)
            if (weight == 0) corner = 0;
        std::sort(w.begin(), w.end());
        auto [it, added] = points.try_emplace(w, static_cast<uint32_t>(m.vertices.size()));
        if (added) {
            glm::vec3 p(0);
            for (auto [corner, weight] : w)
                p += corners[corner] * float(weight);
            p = glm::normalize(p);
            addVertex(m, p * radius, p);
        }
        return it->second;
    };
    for (size_t f = 0; f < std::size(faces); f += 3) {
        uint32_t a = faces[f], b = faces[f + 1], c = faces[f + 2];
        // Lattice point i steps toward b and j toward c.
        auto at = [&](int i, int j) { return point({{{a, n - i - j}, {b, i}, {c, j}}}); };
        for (int i = 0; i < n; ++i)
            for (int j = 0; i + j < n; ++j) {
                addTriangle(m, at(i, j), at(i + 1, j), at(i, j + 1));
                if (i + j < n - 1) addTriangle(m, at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
    }
    m.finish();
    return m;
}

static Mesh buildCylinder(float radius, float height, int segments) {
    Mesh m;
    float h = height / 2;
    lathe(m, segments, 1, [&](float t) { return glm::vec4(radius, -h + height * t, 1, 0); });
    disc(m, radius, h, 1, segments);
    disc(m, radius, -h, -1, segments);
    m.finish();
    return m;
}

static Mesh buildCone(float radius, float height, int segments) {
    Mesh m;
    float h = height / 2;
    glm::vec2 slope = glm::normalize(glm::vec2(height, radius)); // normal (r, y) of the side
    lathe(m, segments, 1,
          [&](float t) { return glm::vec4(radius * (1 - t), -h + height * t, slope.x, slope.y); });
    disc(m, radius, -h, -1, segments);
    m.finish();
    return m;
}

static Mesh buildCapsule(float radius, float height, int segments, int capRings) {
    Mesh m;
    float straight = std::max(0.0f, height - 2 * radius) / 2;
    int steps = capRings * 2 + 1;
    lathe(m, segments, steps, [&](float t) {
        // Lower cap over capRings steps, one straight step, upper cap over capRings steps.
        float k = t * steps;
        float phi, offset;
        if (k <= capRings) {
            phi = -kPi / 2 + (k / capRings) * kPi / 2;
            offset = -straight;
        } else if (k >= capRings + 1) {
            phi = ((k - capRings - 1) / capRings) * kPi / 2;
            offset = straight;
        } else {
            phi = 0;
            offset = -straight + (k - capRings) * 2 * straight;
        }
        float c = std::cos(phi), s = std::sin(phi);
        return glm::vec4(radius * c, offset + radius * s, c, s);
    });
    m.finish();
    return m;
}

static Mesh buildTorus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    Mesh m;
    grid(m, majorSegments, minorSegments, [&](float u, float v) {
        float a = -2 * kPi * u, b = 2 * kPi * v; // -u: faces wind outward
        glm::vec3 ring(std::cos(a), 0, std::sin(a));
        glm::vec3 n = ring * std::cos(b) + glm::vec3(0, std::sin(b), 0);
        return PointNormal{ring * majorRadius + n * minorRadius, n};
    });
    m.finish();
    return m;
}

Mesh plane(glm::vec2 size, int subdivisions) {
    Mesh m;
    int n = std::max(1, subdivisions);
    grid(m, n, n, [&](float u, float v) {
        return PointNormal{{(v - 0.5f) * size.x, 0, (u - 0.5f) * size.y}, {0, 1, 0}};
    });
    m.finish();
    return m;
}

static Mesh mergeParts(const std::vector<MeshPart>& parts) {
    int slots = 0;
    for (const MeshPart& part : parts)
        slots = std::max(slots, part.submesh + 1);
    Mesh out;
    // Indices are grouped by slot so each slot is one contiguous submesh.
    for (int slot = 0; slot < slots; ++slot) {
        uint32_t first = static_cast<uint32_t>(out.indices.size());
        for (const MeshPart& part : parts) {
            if (part.submesh != slot) continue;
            glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
            // A mirroring transform flips the winding; swap two corners to keep faces outward.
            bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0;
            uint32_t base = static_cast<uint32_t>(out.vertices.size());
            for (const Vertex& v : part.mesh->vertices)
                out.vertices.push_back({glm::vec3(part.transform * glm::vec4(v.position, 1)),
                                        glm::normalize(normalMatrix * v.normal)});
            const auto& idx = part.mesh->indices;
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                uint32_t a = base + idx[i], b = base + idx[i + 1], c = base + idx[i + 2];
                if (mirrored) std::swap(b, c);
                addTriangle(out, a, b, c);
            }
        }
        out.submeshes.push_back({first, static_cast<uint32_t>(out.indices.size()) - first});
    }
    out.finish();
    return out;
}

// ---- detail levels ------------------------------------------------------------------------

namespace {

// Detail levels are kept only when they save at least this share of the triangles.
constexpr float kDetailSaving = 0.25f;
constexpr int kDetailLevels = 4;

struct Level {
    Mesh mesh;
    float deviation; // how far its outline falls inside the true round shape, mesh units
};

size_t triangles(const Mesh& m) {
    return m.indices.size() / 3;
}

// How far a chord spanning `angle` radians of a circle of `radius` falls inside it.
float chord(float radius, float angle) {
    return radius * (1 - std::cos(angle / 2));
}

// How far the edges of a mesh whose vertices lie on a sphere of `radius` fall inside it: its
// outline is made of edges, so this is how far the outline strays.
float edgeDeviation(const Mesh& m, float radius) {
    float nearest = radius;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            glm::vec3 a = m.vertices[m.indices[i + k]].position;
            glm::vec3 b = m.vertices[m.indices[i + (k + 1) % 3]].position;
            nearest = std::min(nearest, glm::length(a + b) * 0.5f);
        }
    return radius - nearest;
}

// `full` with those of `coarser` (most detailed first) that are markedly cheaper.
Mesh withDetails(Level full, std::vector<Level> coarser) {
    size_t last = triangles(full.mesh);
    for (Level& level : coarser) {
        if (static_cast<float>(triangles(level.mesh)) >
            static_cast<float>(last) * (1 - kDetailSaving))
            continue;
        last = triangles(level.mesh);
        float error = std::max(0.0f, level.deviation - full.deviation);
        // A cheaper level as fine as the one before makes that one useless.
        auto& details = full.mesh.details;
        if (!details.empty() && error <= details.back().error) details.pop_back();
        details.push_back({std::make_shared<const Mesh>(std::move(level.mesh)), error});
    }
    return std::move(full.mesh);
}

// A segment count for detail level `level`: 0.7 times the last per level (about half the
// triangles of a shape curved both ways), not below `least`.
int fewer(int segments, int level, int least) {
    int scaled = static_cast<int>(std::lround(segments * std::pow(0.7, level)));
    return std::max(std::min(segments, least), scaled);
}

// `build(level)` gives detail level 0 (full), 1, ... as a Level.
template <class Build> Mesh withLevels(Build&& build) {
    std::vector<Level> coarser;
    for (int level = 1; level <= kDetailLevels; ++level)
        coarser.push_back(build(level));
    return withDetails(build(0), std::move(coarser));
}

} // namespace

Mesh roundedBox(glm::vec3 size, float radius, int cornerSegments) {
    float r = std::clamp(radius, 0.0f, 0.5f * std::min({size.x, size.y, size.z}));
    // Each rounding step turns the normal by 45 / segments degrees.
    auto deviation = [&](int segments) { return chord(r, kPi / 4 / std::max(1, segments)); };
    float full = deviation(cornerSegments);
    // Every coarser rounding, then a plain box, whose corners stand out of the rounded ones
    // by (sqrt 3 - 1) radius.
    std::vector<Level> coarser;
    for (int segments = cornerSegments - 1; segments >= 1; --segments)
        coarser.push_back({buildRoundedBox(size, radius, segments), deviation(segments)});
    coarser.push_back({box(size), full + (std::sqrt(3.0f) - 1) * r});
    return withDetails({buildRoundedBox(size, radius, cornerSegments), full}, std::move(coarser));
}

Mesh sphere(float radius, int segments, int rings) {
    return withLevels([&](int level) {
        int around = fewer(segments, level, 8), up = fewer(rings, level, 5);
        return Level{buildSphere(radius, around, up),
                     std::max(chord(radius, 2 * kPi / around), chord(radius, kPi / up))};
    });
}

Mesh icosphere(float radius, int frequency) {
    // Every lower frequency is a level: the steps between them are coarse enough.
    int full = std::max(1, frequency);
    std::vector<Level> coarser;
    for (int f = full - 1; f >= 1; --f) {
        Mesh level = buildIcosphere(radius, f);
        float deviation = edgeDeviation(level, radius);
        coarser.push_back({std::move(level), deviation});
    }
    Mesh mesh = buildIcosphere(radius, full);
    float deviation = edgeDeviation(mesh, radius);
    return withDetails({std::move(mesh), deviation}, std::move(coarser));
}

Mesh cylinder(float radius, float height, int segments) {
    return withLevels([&](int level) {
        int around = fewer(segments, level, 6);
        return Level{buildCylinder(radius, height, around), chord(radius, 2 * kPi / around)};
    });
}

Mesh cone(float radius, float height, int segments) {
    return withLevels([&](int level) {
        int around = fewer(segments, level, 6);
        return Level{buildCone(radius, height, around), chord(radius, 2 * kPi / around)};
    });
}

Mesh capsule(float radius, float height, int segments, int capRings) {
    return withLevels([&](int level) {
        int around = fewer(segments, level, 8), up = fewer(capRings, level, 2);
        return Level{buildCapsule(radius, height, around, up),
                     std::max(chord(radius, 2 * kPi / around), chord(radius, kPi / 2 / up))};
    });
}

Mesh torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    return withLevels([&](int level) {
        int major = fewer(majorSegments, level, 8), minor = fewer(minorSegments, level, 4);
        return Level{buildTorus(majorRadius, minorRadius, major, minor),
                     std::max(chord(majorRadius + minorRadius, 2 * kPi / major),
                              chord(minorRadius, 2 * kPi / minor))};
    });
}

Mesh merge(const std::vector<MeshPart>& parts) {
    // A compound's level for error e takes each part at its coarsest level within e, so a part
    // that coarsens early (a small leaf) does not hold back the others.
    auto scaleOf = [](const MeshPart& part) {
        glm::mat3 m(part.transform);
        return std::sqrt(
            std::max({glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2])}));
    };
    std::vector<float> errors;
    for (const MeshPart& part : parts)
        for (const MeshDetail& d : part.mesh->details)
            errors.push_back(d.error * scaleOf(part));
    std::sort(errors.begin(), errors.end());
    errors.erase(std::unique(errors.begin(), errors.end()), errors.end());
    std::vector<Level> coarser;
    for (float error : errors) {
        std::vector<MeshPart> coarse = parts;
        for (MeshPart& part : coarse) {
            float scale = scaleOf(part);
            const Mesh* chosen = part.mesh;
            for (const MeshDetail& d : part.mesh->details)
                if (d.error * scale <= error) chosen = d.mesh.get();
            part.mesh = chosen;
        }
        coarser.push_back({mergeParts(coarse), error});
    }
    return withDetails({mergeParts(parts), 0.0f}, std::move(coarser));
}

Mesh transformed(const Mesh& mesh, const glm::mat4& transform) {
    return merge({{&mesh, transform, 0}});
}

} // namespace engine::meshes
