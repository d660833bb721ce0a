// Rendering: the procedural meshes, particles and text layout without GL, then a small scene
// rendered offscreen (llvmpipe through EGL, no display) and checked pixel by pixel, and the
// desktop window's event translation. Tests needing GL skip, naming why, where none starts.
#include "content/IconSet.h"
#include "content/LevelTheme.h"
#include "content/UiArtPack.h"
#include "platform/app/sdl/SdlWindow.h"
#include "platform/core/Scene.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Device.h"
#include "platform/render/Font.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/Palette.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UiArt.h"
#include "platform/render/UiBatch.h"
#include "support/Scratch.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#define STB_IMAGE_IMPLEMENTATION
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/component_wise.hpp>
#include <map>
#include <optional>
#include <set>
#include <stb/stb_image.h>

using namespace engine;

// Mesa keeps driver state for the process's lifetime (and unloads modules LeakSanitizer then
// cannot name), so leak checking pauses while GL contexts and windows come and go.
struct DriverAllocations {
    DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
};

namespace {

// ---- meshes -------------------------------------------------------------------------------

struct MeshCase {
    const char* name;
    std::function<Mesh()> make;
    float radius; // expected bounding sphere radius
};

class MeshKit : public ::testing::TestWithParam<MeshCase> {};

// Every triangle must wind counter-clockwise around its outward normal (the renderer culls by
// it) and agree with its vertex normals; a wrong one shows as a hole in the shape.
void expectOutwardWithUnitNormals(const Mesh& m, const std::string& what) {
    ASSERT_FALSE(m.indices.empty()) << what;
    ASSERT_EQ(m.submeshes.size(), 1u) << what;
    EXPECT_EQ(m.submeshes[0].indexCount, m.indices.size()) << what;
    int checked = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(n) < 1e-7f) continue; // degenerate at a pole
        glm::vec3 averaged = a.normal + b.normal + c.normal;
        EXPECT_GT(glm::dot(n, averaged), 0) << what << " triangle " << i / 3;
        ++checked;
    }
    EXPECT_GT(checked, 0) << what;
    for (const Vertex& v : m.vertices)
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << what;
}

TEST_P(MeshKit, FacesWindOutwardAndNormalsAreUnit) {
    Mesh m = GetParam().make();
    expectOutwardWithUnitNormals(m, GetParam().name);
    EXPECT_NEAR(m.boundsRadius(), GetParam().radius, 0.02f) << GetParam().name;
}

// Round shapes carry coarser levels of the same shape: cheaper and rougher step by step, built
// as soundly as the full mesh. Flat ones have none.
TEST_P(MeshKit, DetailLevelsAreCheaperRougherVersionsOfTheSameShape) {
    Mesh m = GetParam().make();
    std::string name = GetParam().name;
    EXPECT_EQ(m.details.empty(), name == "box" || name == "plane") << name;
    size_t triangles = m.indices.size() / 3;
    float error = 0;
    for (size_t level = 0; level < m.details.size(); ++level) {
        const Mesh& d = *m.details[level].mesh;
        std::string what = name + " level " + std::to_string(level + 1);
        expectOutwardWithUnitNormals(d, what);
        EXPECT_LT(d.indices.size() / 3, triangles) << what;
        EXPECT_GT(m.details[level].error, error) << what;
        EXPECT_LT(m.details[level].error, 0.3f * m.boundsRadius()) << what;
        EXPECT_NEAR(d.boundsRadius(), m.boundsRadius(), 0.3f * m.boundsRadius()) << what;
        triangles = d.indices.size() / 3;
        error = m.details[level].error;
    }
    // Full detail while a pixel spans less than any level's error, the coarsest when tiny.
    if (m.details.empty()) return;
    EXPECT_EQ(&m.forPixelsPerUnit(2.0f / m.details[0].error), &m);
    EXPECT_EQ(&m.forPixelsPerUnit(0.01f), m.details.back().mesh.get());
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshKit,
    ::testing::Values(MeshCase{"box",
                               [] {
                                   return meshes::box({2, 2, 2});
                               },
                               1.732f},
                      MeshCase{"roundedBox",
                               [] {
                                   return meshes::roundedBox({2, 2, 2}, 0.5f);
                               },
                               1.366f},
                      MeshCase{"sphere", [] { return meshes::sphere(1); }, 1.0f},
                      MeshCase{"icosphere", [] { return meshes::icosphere(1, 4); }, 1.0f},
                      MeshCase{"cylinder", [] { return meshes::cylinder(1, 2); }, 1.414f},
                      MeshCase{"cone", [] { return meshes::cone(1, 2); }, 1.414f},
                      MeshCase{"capsule", [] { return meshes::capsule(0.5f, 2); }, 1.0f},
                      MeshCase{"torus", [] { return meshes::torus(1, 0.25f); }, 1.25f},
                      MeshCase{"plane",
                               [] {
                                   return meshes::plane({2, 2});
                               },
                               1.414f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshMerge, PartsLandInTheirSlotsTransformedAndMirroredPartsStayOutward) {
    Mesh cube = meshes::box();
    Mesh ball = meshes::sphere(0.5f, 8, 6);
    glm::mat4 up = glm::translate(glm::mat4(1), {0, 2, 0});
    glm::mat4 mirrored = glm::scale(glm::mat4(1), {-1, 1, 1});
    Mesh m = meshes::merge({{&cube, mirrored, 0}, {&ball, up, 1}, {&cube, up, 0}});
    ASSERT_EQ(m.submeshes.size(), 2u);
    EXPECT_EQ(m.submeshes[0].indexCount, 2 * cube.indices.size());
    EXPECT_EQ(m.submeshes[1].indexCount, ball.indices.size());
    EXPECT_EQ(m.submeshes[1].firstIndex, m.submeshes[0].indexCount);
    for (size_t i = 0; i < m.submeshes[0].indexCount; i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        EXPECT_GT(glm::dot(n, a.normal), 0) << "triangle " << i / 3;
    }
    // The ball sits on top: its highest point is y = 2.5.
    float top = -1e9f;
    for (uint32_t k = 0; k < m.submeshes[1].indexCount; ++k)
        top = std::max(top, m.vertices[m.indices[m.submeshes[1].firstIndex + k]].position.y);
    EXPECT_NEAR(top, 2.5f, 1e-4f);
    EXPECT_NE(m.id(), cube.id());
}

// A compound's levels merge its parts' levels into the same slots, with the roughest part's
// error as placed (scaled) in the compound; parts without levels come along whole.
TEST(MeshMerge, DetailLevelsKeepTheSlotsAndTakeTheScaledErrorOfTheParts) {
    Mesh cube = meshes::box();
    Mesh ball = meshes::sphere(0.5f, 32, 20);
    ASSERT_FALSE(ball.details.empty());
    Mesh m = meshes::merge(
        {{&cube, glm::mat4(1), 0}, {&ball, glm::scale(glm::mat4(1), glm::vec3(2)), 1}});
    ASSERT_EQ(m.details.size(), ball.details.size());
    for (size_t level = 0; level < m.details.size(); ++level) {
        const Mesh& d = *m.details[level].mesh;
        ASSERT_EQ(d.submeshes.size(), 2u);
        EXPECT_EQ(d.submeshes[0].indexCount, cube.indices.size());
        EXPECT_EQ(d.submeshes[1].indexCount, ball.details[level].mesh->indices.size());
        EXPECT_NEAR(m.details[level].error, 2 * ball.details[level].error, 1e-5f);
    }
    // Editing a mesh drops its levels: they would show the old shape.
    m.vertices[0].position.x += 1;
    m.finish();
    EXPECT_TRUE(m.details.empty());
}

// A geodesic sphere shares its lattice points between faces: closed (every edge in exactly
// two triangles, so no cracks), 10 f^2 + 2 vertices, all on the sphere, and its levels are
// the lower frequencies with the error its edges really show.
TEST(Icosphere, ClosedLatticeOnTheSphereAtAnyFrequency) {
    for (int f : {1, 3, 4, 6}) {
        SCOPED_TRACE("frequency " + std::to_string(f));
        Mesh m = meshes::icosphere(2, f);
        EXPECT_EQ(m.indices.size() / 3, size_t(20 * f * f));
        EXPECT_EQ(m.vertices.size(), size_t(10 * f * f + 2));
        std::map<std::pair<uint32_t, uint32_t>, int> edges;
        for (size_t i = 0; i < m.indices.size(); i += 3)
            for (int k = 0; k < 3; ++k)
                ++edges[std::minmax(m.indices[i + k], m.indices[i + (k + 1) % 3])];
        for (const auto& [edge, count] : edges)
            ASSERT_EQ(count, 2) << edge.first << "-" << edge.second;
        for (const Vertex& v : m.vertices)
            EXPECT_NEAR(glm::length(v.position), 2.0f, 1e-5f);
    }
    // Frequency 4 (1.3% of the radius) carries 3 (2.1%), 2 (4.9%) and 1 (14.9%).
    Mesh m = meshes::icosphere(1, 4);
    ASSERT_EQ(m.details.size(), 3u);
    const float errors[] = {0.021f - 0.013f, 0.049f - 0.013f, 0.149f - 0.013f};
    for (size_t level = 0; level < 3; ++level) {
        EXPECT_EQ(m.details[level].mesh->indices.size() / 3,
                  size_t(20 * (3 - level) * (3 - level)));
        EXPECT_NEAR(m.details[level].error, errors[level], 0.002f) << "level " << level + 1;
    }
}

// A part that coarsens early (a thin cylinder whose first level strays far) does not hold the
// rest of a compound at full detail: the first level coarsens the fine ball alone.
TEST(MeshMerge, EachPartCoarsensAtItsOwnError) {
    Mesh ball = meshes::icosphere(0.5f, 4);
    Mesh stem = meshes::cylinder(0.3f, 0.2f, 12);
    ASSERT_FALSE(stem.details.empty());
    ASSERT_GT(stem.details[0].error, ball.details[0].error);
    Mesh m = meshes::merge({{&ball, glm::mat4(1), 0}, {&stem, glm::mat4(1), 1}});
    ASSERT_FALSE(m.details.empty());
    const Mesh& first = *m.details[0].mesh;
    EXPECT_EQ(m.details[0].error, ball.details[0].error);
    EXPECT_EQ(first.submeshes[0].indexCount, ball.details[0].mesh->indices.size());
    EXPECT_EQ(first.submeshes[1].indexCount, stem.indices.size());
}

// ---- draw list ----------------------------------------------------------------------------

// Copies far off take a coarser level and light per vertex, near ones the full mesh per pixel;
// large meshes (the ground) light per vertex at any distance; a view with no pixel scale
// draws everything in full.
TEST(DrawListDetail, LevelAndLightingFollowTheSizeOnScreen) {
    auto ball = std::make_shared<Mesh>(meshes::sphere(0.5f, 32, 20));
    auto ground = std::make_shared<Mesh>(meshes::plane({40, 40}));
    // 22x14, 16x10, 11x7 and 8x5 segments.
    ASSERT_EQ(ball->details.size(), 4u);
    glm::mat4 projection = glm::perspectiveLH(glm::radians(60.0f), 0.5625f, 0.1f, 500.0f);
    glm::mat4 view = glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    float pixelsPerUnit = 0.5f * 1280 * projection[1][1]; // 1,108: the ball is 9 px at 60
    struct Case {
        const char* what;
        const Mesh* mesh;
        float distance;
        float pixelsPerUnit;
        const Mesh* drawn;
        bool litPerVertex;
    };
    const Case cases[] = {
        {"near ball", ball.get(), 3, pixelsPerUnit, ball.get(), false},
        // At 9 px the 11x7 level's outline strays 0.3 px, the 8x5 one's 0.7 px.
        {"far ball", ball.get(), 60, pixelsPerUnit, ball->details[2].mesh.get(), true},
        {"tiny ball", ball.get(), 400, pixelsPerUnit, ball->details[3].mesh.get(), true},
        {"ball, no pixel scale", ball.get(), 400, 0, ball.get(), false},
        {"near ground", ground.get(), 3, pixelsPerUnit, ground.get(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        list.begin(projection * view, glm::vec3(0), {0, 0, 1}, c.pixelsPerUnit);
        list.addMesh(*c.mesh, glm::translate(glm::mat4(1), {0, 0, c.distance}), {});
        const MeshBatch* batch = nullptr;
        for (const MeshBatch& b : list.batches())
            if (!b.instances.empty()) batch = &b;
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(batch->mesh, c.drawn);
        EXPECT_EQ(batch->litPerVertex, c.litPerVertex);
    }
}

// ---- particles ----------------------------------------------------------------------------

struct Emitted {
    Scene scene;
    ParticleSystem* particles;
    explicit Emitted(ParticleSettings s) {
        particles = &scene.create("fx").add<ParticleSystem>(std::move(s));
    }
    std::vector<SpotInstance> drawn() {
        DrawList list;
        list.begin(glm::mat4(1), {0, 0, 0}, {0, 0, 1});
        particles->submit(list);
        return list.particles();
    }
};

TEST(Particles, BurstsRateLifetimeAndStop) {
    ParticleSettings s;
    s.bursts = {{0.5f, 4}, {0, 10}}; // out of order on purpose
    s.ratePerSecond = 20;
    s.durationSeconds = 1;
    s.lifetimeSeconds = 2;
    s.lifetimeVariation = 0;
    Emitted e(s);
    EXPECT_FALSE(e.particles->isPlaying());
    e.particles->play();
    e.particles->simulate(0.1f);
    EXPECT_EQ(e.particles->particleCount(), 10 + 2); // burst at 0 + 0.1 s of 20/s
    e.particles->simulate(0.5f);
    EXPECT_EQ(e.particles->particleCount(), 10 + 4 + 12);
    e.particles->simulate(0.5f); // the cycle ends at 1 s: 8 more, then none
    EXPECT_EQ(e.particles->particleCount(), 10 + 4 + 20);
    EXPECT_TRUE(e.particles->isPlaying()); // not looping, but particles are alive
    e.particles->simulate(2.5f);
    EXPECT_EQ(e.particles->particleCount(), 0);
    EXPECT_FALSE(e.particles->isPlaying());

    e.particles->play();
    e.particles->simulate(0.01f);
    e.particles->stop();
    EXPECT_FALSE(e.particles->isPlaying());
    EXPECT_EQ(e.particles->particleCount(), 10); // alive ones keep flying
    e.particles->stop(true);
    EXPECT_EQ(e.particles->particleCount(), 0);
}

TEST(Particles, SizeAndColourFollowLifeAndGravityPulls) {
    ParticleSettings s;
    s.startSpeed = 0;
    s.speedVariation = 0;
    s.lifetimeSeconds = 1;
    s.lifetimeVariation = 0;
    s.startSize = 1;
    s.endSize = 0;
    s.startColour = {1, 0, 0, 1};
    s.endColour = {0, 0, 1, 0};
    s.gravity = {0, -10, 0};
    Emitted e(s);
    e.particles->emit(1);
    e.particles->simulate(0.5f);
    auto drawn = e.drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].size, 0.5f, 1e-5f);
    EXPECT_NEAR(drawn[0].colour.x, 0.5f, 1e-5f);
    EXPECT_NEAR(drawn[0].colour.z, 0.5f, 1e-5f);
    EXPECT_LT(drawn[0].centre.y, -2.0f); // fell: v = -5 after 0.5 s
}

TEST(Particles, SameSeedSamePaths) {
    ParticleSettings s;
    s.spreadDegrees = 180;
    auto run = [&](uint64_t seed) {
        Emitted e(s);
        e.scene.random().seed(seed);
        e.particles->emit(5);
        e.particles->simulate(0.3f);
        return e.drawn();
    };
    auto a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), 5u);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].centre, b[i].centre);
    EXPECT_NE(a[0].centre, c[0].centre);
}

// A tint colours only the particles emitted with it; a system with its own generator leaves the
// scene's seeded sequence where it was.
TEST(Particles, TintPerEmissionAndOwnRandomLeavesTheScenesAlone) {
    ParticleSettings s;
    s.startSpeed = 0;
    s.speedVariation = 0;
    s.lifetimeVariation = 0;
    s.startColour = {1, 1, 1, 1};
    s.endColour = {1, 1, 1, 1};
    Emitted e(s);
    e.particles->emit(1, {1, 0.5f, 0, 1});
    e.particles->emit(1);
    auto drawn = e.drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].colour, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(drawn[1].colour, glm::vec4(1));

    e.scene.random().seed(3);
    uint64_t untouched = Random(3).next();
    e.particles->useOwnRandom(9);
    e.particles->emit(20);
    EXPECT_EQ(e.scene.random().next(), untouched);
}

// ---- text and sprites ---------------------------------------------------------------------

// The game's font and icons as the build baked them.
class FontTest : public ::testing::Test {
protected:
    const Font* font = &gameUiArt().font;
};

TEST_F(FontTest, LayoutAlignsAndCentresCapitals) {
    std::vector<GlyphQuad> quads;
    float width = font->lineWidth("HH", 40, false);
    EXPECT_GT(width, 40);
    struct Case {
        int align;
        float expectedLeft; // pen start of the line
    } cases[] = {{-1, 0}, {0, -width / 2}, {1, -width}};
    for (auto c : cases) {
        quads.clear();
        font->layout("HH", 40, c.align, false, quads);
        ASSERT_EQ(quads.size(), 2u);
        // A glyph quad is its ink plus the distance-field padding (8 px at 48 px, so 6.7 here).
        float pad = Font::kPadding * 40 / Font::kBasePixels;
        EXPECT_NEAR(quads[0].min.x + pad, c.expectedLeft + 40 * 0.08f, 3) << c.align;
        float inkBottom = quads[0].min.y + pad, inkTop = quads[0].max.y - pad;
        EXPECT_NEAR((inkBottom + inkTop) / 2, 0, 1.5f) << c.align;
    }
    quads.clear();
    font->layout("A\nB", 40, 0, true, quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[0].min.y - quads[1].min.y, font->lineHeight(true) * 40 / Font::kBasePixels,
                1);
}

TEST_F(FontTest, UnknownAndBrokenTextFallsBackToQuestionMark) {
    size_t i = 0;
    std::string broken = "\xE2\x98"; // a cut-off three-byte sequence
    EXPECT_EQ(nextCodepoint(broken, i), 0xFFFDu);
    std::string star = "\xE2\x98\x85";
    i = 0;
    EXPECT_EQ(nextCodepoint(star, i), 0x2605u);
    EXPECT_EQ(i, 3u);
    EXPECT_EQ(&font->glyph(0x4E00, false), &font->glyph('?', false));
    EXPECT_NE(&font->glyph(0x2605, false), &font->glyph('?', false));
}

// The atlas keeps distances finely near the outline and coarsely beyond, so it packs small; the
// outline itself stays where it was.
TEST_F(FontTest, AtlasDistancesAreFineNearTheOutlineAndCoarseBeyond) {
    struct Case {
        int value, kept;
    } cases[] = {{128, 128}, {129, 128}, {131, 132}, {125, 124}, {143, 144},
                 {150, 144}, {153, 160}, {100, 96},  {0, 0},     {255, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(Font::coarseDistance(uint8_t(c.value)), c.kept) << c.value;
    for (int v = 0; v < 256; ++v) {
        int near = std::abs(v - Font::kOnEdge) <= Font::kFineBand;
        EXPECT_LE(std::abs(Font::coarseDistance(uint8_t(v)) - v), near ? 2 : 8) << v;
    }
    std::set<uint8_t> values(font->atlas().begin(), font->atlas().end());
    EXPECT_LE(values.size(), 40u) << "the baked atlas keeps every distance";
}

TEST(Sprites, AtlasHasTheNamedIconsDrawn) {
    const SpriteAtlas& atlas = gameUiArt().sprites;
    for (const char* name : {"coin", "gear", "speaker_on", "speaker_off", "vibration_on",
                             "vibration_off", "hand", "star", "circle", "heart", "arrow"}) {
        const SpriteRect* r = atlas.find(name);
        ASSERT_NE(r, nullptr) << name;
        // Something opaque at the cell's centre row, nothing at its very corner.
        int x0 = int(std::min(r->uvMin.x, r->uvMax.x) * atlas.width());
        int y0 = int(std::min(r->uvMin.y, r->uvMax.y) * atlas.height());
        int inked = 0;
        for (int x = 0; x < SpriteAtlas::kCell; ++x)
            for (int y = 0; y < SpriteAtlas::kCell; ++y)
                inked += atlas.pixels()[((y0 + y) * atlas.width() + x0 + x) * 4 + 3] > 128;
        EXPECT_GT(inked, SpriteAtlas::kCell * SpriteAtlas::kCell / 20) << name;
        EXPECT_EQ(atlas.pixels()[(y0 * atlas.width() + x0) * 4 + 3], 0) << name;
    }
    EXPECT_EQ(atlas.find("no_such_icon"), nullptr);
}

// An image of few colours keeps them exactly; one of thousands (a soft edge over a gradient)
// keeps 256 close to what it was; an index with no entry is refused.
TEST(Palette, FewColoursStayAndManyComeClose) {
    std::vector<uint8_t> few = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 10, 20, 30, 40};
    std::vector<uint8_t> back;
    ASSERT_TRUE(fromPalette(toPalette(few), back));
    EXPECT_EQ(back, few);

    std::vector<uint8_t> many;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t a = static_cast<uint8_t>(x * 4);
            many.insert(many.end(), {uint8_t(y * 4 * a / 255), uint8_t(a / 2), uint8_t(a / 3), a});
        }
    PalettedImage image = toPalette(many);
    EXPECT_LE(image.palette.size(), 256u * 4);
    ASSERT_TRUE(fromPalette(image, back));
    ASSERT_EQ(back.size(), many.size());
    int worst = 0;
    for (size_t i = 0; i < many.size(); ++i)
        worst = std::max(worst, std::abs(back[i] - many[i]));
    EXPECT_LE(worst, 12);

    PalettedImage damaged = toPalette(few);
    ASSERT_EQ(damaged.palette.size(), 3u * 4);
    damaged.indices[1] = 3;
    EXPECT_FALSE(fromPalette(damaged, back));
    damaged = toPalette(few);
    damaged.palette.pop_back();
    EXPECT_FALSE(fromPalette(damaged, back));
}

// The pack compiled in is what a bake from the font files and the icon set gives now, and it
// reads back to the same bytes; a pack cut short or of another format reads as no art.
TEST(UiArtPack, ShippedPackIsTheCurrentBakeAndDamageIsRefused) {
    std::vector<uint8_t> shipped = packUiArt(gameUiArt());
    ASSERT_GT(gameUiArt().font.atlasWidth(), 0);
    ASSERT_FALSE(gameUiArt().sprites.names().empty());
#ifdef SCOOPTOSS_FONT
    UiArt fresh;
    std::string error;
    ASSERT_TRUE(fresh.font.load(SCOOPTOSS_FONT, SCOOPTOSS_FONT_BOLD, error)) << error;
    fresh.sprites = SpriteAtlas(iconSet());
    EXPECT_TRUE(packUiArt(fresh) == shipped);
#endif
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"cut in the font", [](auto& b) { b.resize(b.size() / 4); }},
        {"cut in the icons", [](auto& b) { b.resize(b.size() - 10); }},
        {"another format", [](auto& b) { b[0] ^= 1; }},
        {"bytes after the end", [](auto& b) { b.push_back(0); }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = shipped;
        c.damage(bytes);
        UiArt art;
        art.sprites = SpriteAtlas(iconSet());
        std::string error;
        EXPECT_FALSE(unpackUiArt(bytes.data(), bytes.size(), art, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(art.font.atlasWidth(), 0);
        EXPECT_TRUE(art.sprites.names().empty());
        EXPECT_EQ(art.font.glyph('A', false).advance, 0); // an empty font draws nothing
    }
    UiArt back;
    std::string reason;
    ASSERT_TRUE(unpackUiArt(shipped.data(), shipped.size(), back, reason)) << reason;
    EXPECT_TRUE(packUiArt(back) == shipped);
}

TEST(Mipmaps, EachLevelAveragesItsBlocks) {
    struct Case {
        const char* name;
        int width, height, channels;
        std::vector<uint8_t> pixels, half;
    };
    const Case cases[] = {
        {"2x2 RGBA",
         2,
         2,
         4,
         {0, 0, 0, 0, 255, 255, 255, 255, 10, 20, 30, 40, 10, 20, 30, 40},
         {69, 74, 79, 84}},
        {"4x1 rounds and keeps one row", 4, 1, 1, {0, 1, 200, 201}, {1, 201}},
        {"1x1 stays", 1, 1, 1, {77}, {77}},
        {"3x3 drops the odd row and column",
         3,
         3,
         1,
         {4, 8, 250, 12, 16, 250, 250, 250, 250},
         {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gl::halfSize(c.pixels.data(), c.width, c.height, c.channels), c.half);
    }
}

// ---- offscreen GL -------------------------------------------------------------------------

// Each case runs on desktop GL 3.3 core and on GLES 3.0 (the browser's WebGL2 shaders).
class Offscreen : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        threadsBefore = threadCount();
        DriverAllocations quiet;
        std::string error;
        context = OffscreenContext::create(error, GetParam());
        if (!context) GTEST_SKIP() << "no offscreen GL here: " << error;
        renderer = createGlRenderer({.offscreen = true, .samples = 4, .art = &gameUiArt()}, error);
        ASSERT_TRUE(renderer) << error;
    }
    void TearDown() override {
        DriverAllocations quiet;
        renderer.reset();
        context.reset();
    }

    static constexpr int kWidth = 270, kHeight = 480;

    static long threadCount() {
        namespace fs = std::filesystem;
        return std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator());
    }

    RenderView view() const {
        RenderView v;
        v.eye = {0, 3, -6};
        v.view = glm::lookAtLH(v.eye, glm::vec3(0, 0.8f, 0), glm::vec3(0, 1, 0));
        v.projection =
            glm::perspectiveLH(glm::radians(50.0f), float(kWidth) / kHeight, 0.1f, 100.0f);
        v.width = kWidth;
        v.height = kHeight;
        return v;
    }
    // Where a world point lands on screen, in pixels from the bottom-left.
    glm::ivec2 project(glm::vec3 world) const {
        RenderView v = view();
        glm::vec4 clip = v.projection * v.view * glm::vec4(world, 1);
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {int((ndc.x * 0.5f + 0.5f) * kWidth), int((ndc.y * 0.5f + 0.5f) * kHeight)};
    }
    PixelImage draw(const Scene& scene, const std::vector<UiQuad>& ui = {}) {
        DriverAllocations quiet; // shaders compile on first use
        renderer->render(scene, view(), ui);
        PixelImage image;
        EXPECT_TRUE(renderer->readPixels(image));
        return image;
    }

    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Renderer> renderer;
    long threadsBefore = 0;
};

struct SmallScene {
    Scene scene;
    MeshRenderer* ball;
    SmallScene() {
        Object& ground = scene.create("ground");
        ground.add<MeshRenderer>(std::make_shared<Mesh>(meshes::plane({20, 20})),
                                 Material::litColour(rgb(0x9be39b)));
        Object& sphere = scene.create("ball");
        sphere.transform().setPosition({0, 1, 0});
        ball = &sphere.add<MeshRenderer>(std::make_shared<Mesh>(meshes::sphere(1)),
                                         Material::litColour(rgb(0xff8fb1)));
        sphere.add<BlobShadow>(1.0f, 0.0f);
        Object& label = scene.create("label");
        label.transform().setPosition({0, 2.6f, 0});
        label.add<TextLabel>("WWW", 0.9f, glm::vec4(1, 1, 1, 1));
    }
};

int dominant(glm::u8vec4 c) {
    return c.x > c.y && c.x > c.z ? 0 : c.y > c.z ? 1 : 2;
}

TEST_P(Offscreen, SmallSceneShowsSkyGroundLitBallLabelAndUiBar) {
    SmallScene s;
    UiQuad bar;
    bar.kind = UiQuad::Kind::Rounded;
    bar.pos = {20, 20};
    bar.size = {230, 40};
    bar.cornerRadius = 12;
    bar.colour = rgb(0x3366ff);
    bar.fill = 0.5f;
    PixelImage image = draw(s.scene, {bar});
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    struct Probe {
        const char* what;
        glm::ivec2 at;
        std::function<void(glm::u8vec4)> check;
    };
    glm::ivec2 ballCentre = project({0, 1, 0});
    Probe probes[] = {
        {"sky at the top",
         {kWidth / 2, kHeight - 2},
         [](glm::u8vec4 c) {
             EXPECT_EQ(dominant(c), 2);
             EXPECT_GT(c.z, 200);
         }},
        {"ground off to the side", project({-1.2f, 0, -1.1f}),
         [](glm::u8vec4 c) { EXPECT_EQ(dominant(c), 1); }},
        {"the pink ball", ballCentre,
         [](glm::u8vec4 c) {
             EXPECT_EQ(dominant(c), 0);
             EXPECT_GT(c.x, 180); // lit, not dark
             EXPECT_GT(c.z, c.y);
         }},
        {"filled half of the bar",
         {60, 40},
         [](glm::u8vec4 c) {
             EXPECT_NEAR(c.x, 0x33, 3);
             EXPECT_NEAR(c.y, 0x66, 3);
             EXPECT_NEAR(c.z, 0xff, 3);
         }},
        {"unfilled half of the bar", {220, 40}, [](glm::u8vec4 c) { EXPECT_NE(dominant(c), 2); }},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        p.check(image.pixel(p.at.x, p.at.y));
    }
    // The label's white letters appear around its anchor.
    glm::ivec2 label = project({0, 2.6f, 0});
    int white = 0;
    for (int dx = -30; dx <= 30; ++dx)
        for (int dy = -12; dy <= 12; ++dy) {
            glm::u8vec4 c = image.pixel(label.x + dx, label.y + dy);
            white += c.x > 235 && c.y > 235 && c.z > 235;
        }
    EXPECT_GT(white, 20);
    // The blob shadow darkens the ground just below the ball's outline, against open ground.
    int y = ballCentre.y;
    while (y > 0 && dominant(image.pixel(ballCentre.x, y)) != 1)
        --y;
    EXPECT_LT(image.pixel(ballCentre.x, y - 2).y + 20, image.pixel(25, y - 2).y);
    EXPECT_GE(renderer->stats().meshInstances, 2);
}

TEST_P(Offscreen, RecolouringOneRendererShowsNextFrameAndLeavesOthersAlone) {
    SmallScene s;
    Object& twin = s.scene.create("twin");
    twin.transform().setPosition({-2.2f, 1, 0});
    twin.add<MeshRenderer>(s.ball->mesh(), s.ball->materials()); // same mesh, own material
    glm::ivec2 ball = project({0, 1, 0}), other = project({-2.2f, 1, 0});
    PixelImage before = draw(s.scene);
    EXPECT_EQ(dominant(before.pixel(ball.x, ball.y)), 0);
    s.ball->material().colour = rgb(0x4fa3ff);
    PixelImage after = draw(s.scene);
    EXPECT_EQ(dominant(after.pixel(ball.x, ball.y)), 2);
    EXPECT_EQ(after.pixel(other.x, other.y), before.pixel(other.x, other.y));
    // Disabled renderers and inactive objects draw nothing.
    s.ball->setEnabled(false);
    twin.setActive(false);
    PixelImage hidden = draw(s.scene);
    EXPECT_NE(dominant(hidden.pixel(ball.x, ball.y)), 2);
    EXPECT_EQ(renderer->stats().meshInstances, 1); // the ground
    EXPECT_EQ(renderer->stats().meshTriangles, 2); // its one quad
}

TEST_P(Offscreen, ScreenshotPngRoundTrips) {
    SmallScene s;
    PixelImage image = draw(s.scene);
    std::string path = scratchPath("screenshot.png").string();
    std::string error;
    ASSERT_TRUE(writePng(path, image, error)) << error;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Top-left of the file is the top-left of the screen.
    glm::u8vec4 top = image.pixel(0, kHeight - 1);
    EXPECT_EQ(pixels[0], top.x);
    EXPECT_EQ(pixels[2], top.z);
    stbi_image_free(pixels);
    std::remove(path.c_str());
    EXPECT_FALSE(writePng(path, PixelImage{}, error));
    EXPECT_NE(error.find(path), std::string::npos);
}

// The test processes' driver draws on the calling thread (tests/support/DriverEnvironment.cpp):
// no thread of its own is left for the leak checker's tracer to meet at exit.
TEST_P(Offscreen, DriverDrawsOnTheCallingThread) {
    SmallScene s;
    draw(s.scene);
    EXPECT_EQ(threadCount(), threadsBefore);
}

// Where the ground ends under the sky: looking level or up, as the throw's cameras do, the
// far fogged ground runs into the sky without a line, for every theme's colours: no column
// jumps by more than a few levels between neighbouring rows.
TEST_P(Offscreen, GroundMeetsTheSkyWithoutAnEdge) {
    Scene scene;
    Object& ground = scene.create("ground");
    ground.transform().setPosition({0, -0.02f, 0});
    ground.add<MeshRenderer>(std::make_shared<Mesh>(meshes::plane({600, 600})),
                             Material::litColour(defaultTheme().ground));
    struct Camera {
        const char* what;
        float height, pitch; // eye above the ground; degrees up from level
    } cameras[] = {{"the flight", 5, -20}, {"level", 3, 0}, {"the reaction", 2, 18}};
    constexpr int kMaxStep = 10; // the seam at the edge stepped 12 to 100
    for (const LevelTheme& theme : levelThemes()) {
        renderer->environment() = themeEnvironment(theme);
        ground.get<MeshRenderer>()->materials()[0] = Material::litColour(theme.ground);
        for (const Camera& c : cameras) {
            SCOPED_TRACE(std::string(theme.name) + ", " + c.what);
            RenderView v;
            v.width = 540, v.height = 960; // a phone's rows: the fog ramp spreads over enough
            v.eye = {0, c.height, -250};
            float pitch = glm::radians(c.pitch);
            v.view = glm::lookAtLH(v.eye, v.eye + glm::vec3(0, std::sin(pitch), std::cos(pitch)),
                                   glm::vec3(0, 1, 0));
            v.projection = glm::perspectiveLH_NO(glm::radians(55.0f), 9.0f / 16, 0.3f, 300.0f);
            DriverAllocations quiet;
            renderer->render(scene, v, {});
            PixelImage image;
            ASSERT_TRUE(renderer->readPixels(image));
            int worst = 0, worstX = 0, worstY = 0;
            for (int x = 5; x < v.width; x += 40)
                for (int y = 1; y < v.height; ++y) {
                    glm::ivec3 a(image.pixel(x, y - 1)), b(image.pixel(x, y));
                    int step = glm::compMax(glm::abs(a - b));
                    if (step > worst) worst = step, worstX = x, worstY = y;
                }
            EXPECT_LE(worst, kMaxStep) << "at column " << worstX << ", row " << worstY;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Contexts, Offscreen, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles3" : "GlCore"; });

TEST(NullRenderer, DrawsNothingAndReadsNothing) {
    auto renderer = createNullRenderer();
    Scene scene;
    renderer->render(scene, RenderView{}, {});
    PixelImage image;
    EXPECT_FALSE(renderer->drawsPixels());
    EXPECT_FALSE(renderer->readPixels(image));
}

// ---- the window ---------------------------------------------------------------------------

namespace {

// Unsets a variable for a scope and puts back what was there.
struct UnsetEnv {
    explicit UnsetEnv(const char* name) : name(name) {
        if (const char* value = std::getenv(name)) saved = value;
        unsetenv(name);
    }
    ~UnsetEnv() {
        if (saved) setenv(name, saved->c_str(), 1);
    }
    const char* name;
    std::optional<std::string> saved;
};

} // namespace

// As a player without a desktop meets it: no display, no driver named. SDL would quietly pick
// its offscreen driver; the window must refuse instead.
TEST(SdlWindowTest, NoDisplayGivesOneLineNamingTheWayOut) {
    UnsetEnv display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    SDL_ResetHint(SDL_HINT_VIDEODRIVER); // left by the offscreen tests of this process
    DriverAllocations quiet;
    std::string error;
    auto window = SdlWindow::open({}, error);
    ASSERT_EQ(window, nullptr);
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_NE(error.find("--screenshot"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(SdlWindowTest, EventsBecomeInputInPixelsFromTheBottomLeft) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    DriverAllocations quiet;
    std::string error;
    auto window = SdlWindow::open({"test", 200, 400, false, false, 0}, error);
    if (!window) GTEST_SKIP() << "no offscreen window here: " << error;
    int w = window->drawableWidth(), h = window->drawableHeight();
    ASSERT_GT(w, 0);

    std::vector<InputEvent> seen;
    Input input;
    input.onEvent = [&](const InputEvent& e) { seen.push_back(e); };
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    push(e);
    e.button.which = SDL_TOUCH_MOUSEID; // a touch's mouse echo: must not count again
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    push(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    push(e);
    e.key.keysym.sym = SDLK_F7; // not a game key
    push(e);
    EXPECT_TRUE(window->pollEvents(input));

    using K = InputEvent::Kind;
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].kind, K::MouseDown);
    EXPECT_EQ(seen[0].id, 0);
    EXPECT_EQ(seen[0].position, glm::vec2(10 * window->dpiScale(), h - 20 * window->dpiScale()));
    EXPECT_EQ(seen[1].kind, K::MouseUp);
    EXPECT_EQ(seen[1].id, 1);
    EXPECT_EQ(seen[2].kind, K::TouchDown);
    EXPECT_EQ(seen[2].id, 3);
    EXPECT_EQ(seen[2].position, glm::vec2(0.5f * w, 0.75f * h));
    EXPECT_EQ(seen[3].kind, K::KeyDown);
    EXPECT_EQ(seen[3].key, Key::A);

    e = {};
    e.type = SDL_QUIT;
    push(e);
    EXPECT_FALSE(window->pollEvents(input));
    EXPECT_TRUE(window->quitRequested());
}

// Closing the window and pressing Esc both end the loop (the run then flushes the store).
TEST(SdlWindowTest, EscapeOrClosingTheWindowQuits) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    DriverAllocations quiet;
    SDL_Event quit{}, escape{}, other{};
    quit.type = SDL_QUIT;
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    other.type = SDL_KEYDOWN;
    other.key.keysym.sym = SDLK_q; // a developer key: the game goes on
    struct Case {
        const char* name;
        SDL_Event event;
        bool quits;
    } cases[] = {{"close", quit, true}, {"escape", escape, true}, {"key Q", other, false}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto window = SdlWindow::open({"test", 200, 400, false, false, 0}, error);
        if (!window) GTEST_SKIP() << "no offscreen window here: " << error;
        Input input;
        SDL_PushEvent(&c.event);
        EXPECT_EQ(window->pollEvents(input), !c.quits);
        EXPECT_EQ(window->quitRequested(), c.quits);
    }
}

TEST(SdlWindowTest, KeyMapping) {
    struct Case {
        int sdl;
        Key key;
    } cases[] = {{SDLK_a, Key::A},           {SDLK_z, Key::Z},         {SDLK_0, Key::Num0},
                 {SDLK_9, Key::Num9},        {SDLK_SPACE, Key::Space}, {SDLK_ESCAPE, Key::Escape},
                 {SDLK_RETURN, Key::Return}, {SDLK_LEFT, Key::Left},   {SDLK_DOWN, Key::Down},
                 {SDLK_F1, Key::None}};
    for (auto c : cases)
        EXPECT_EQ(keyFromSdl(c.sdl), c.key) << c.sdl;
}

} // namespace
