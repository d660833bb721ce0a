// A 720x1280 offscreen frame of 2,000 lit small meshes (five kinds, six materials), 200
// particles and a 50-element UI list, on whatever GL the machine has (llvmpipe here).
//   BM_Collect     the scene walk and batching alone (no GL)
//   BM_Submit      render() without waiting for the rasteriser: CPU cost of submission
//   BM_FullFrame   render() + glFinish: frames per second under the software rasteriser
//   BM_FullFrameCubes  the same frame with every item a plain cube
//   BM_BareCubes   no engine renderer: 2,000 instanced cubes with a plain lit shader, no
//                  multisampling, no UI: the figure a bare GL program gets on this machine
// llvmpipe shades vertices on the calling thread inside the draw calls, so BM_Submit includes
// that driver work; BM_Collect is the engine's own share. The frame benchmarks' CPU time is
// the whole process's, the rasteriser's threads included.
// Set BENCH_SCREENSHOT=FILE.png to also write the frame as a picture.
#include "platform/app/sdl/SdlWindow.h"
#include "platform/core/Scene.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Device.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

using namespace engine;

namespace {

// Both figures size the engine's view, the UI layout and the bare program's framebuffer, so the
// engine frames and the plain cubes cover the same number of pixels.
constexpr int kWidth = 720, kHeight = 1280;

// A fixture that is filled once by its constructor and then only drawn. No benchmark steps the
// scene, so every iteration sees the same items, particles and UI.
struct BenchScene {
    Scene scene;
    RenderView view;
    std::vector<UiQuad> ui;

    // `cubes`: every item a plain cube, to compare with a bare GL program drawing cubes.
    explicit BenchScene(bool cubes = false) {
        // Seeded before the items draw their offsets and angles from this same generator, so the
        // layout repeats from run to run. Adding a draw ahead of the item loop would shift every
        // item.
        scene.random().seed(3);
        Object& ground = scene.create("ground");
        ground.add<MeshRenderer>(std::make_shared<Mesh>(meshes::plane({60, 200})),
                                 Material::litColour(rgb(0xa8e6a1)));
        Object& track = scene.create("track");
        track.transform().setPosition({0, 0.05f, 45});
        track.add<MeshRenderer>(
            std::make_shared<Mesh>(meshes::roundedBox({8, 0.3f, 110}, 0.15f, 2)),
            Material::litColour(rgb(0xfff1e0)));
        std::vector<MeshPtr> kinds = {
            // Low-poly pickups, 30 to 120 triangles each: the size items have in the game.
            std::make_shared<Mesh>(meshes::icosphere(0.22f, 2)),
            std::make_shared<Mesh>(meshes::roundedBox({0.4f, 0.4f, 0.4f}, 0.08f, 1)),
            std::make_shared<Mesh>(meshes::cylinder(0.18f, 0.4f, 10)),
            std::make_shared<Mesh>(meshes::cone(0.2f, 0.45f, 10)),
            std::make_shared<Mesh>(meshes::torus(0.18f, 0.07f, 12, 6)),
        };
        // With a single kind left, i % kinds.size() is 0 for every item. Positions, angles and
        // colours still come from the same random draws, so the two scenes differ only in the item
        // mesh.
        if (cubes) kinds.assign(1, std::make_shared<Mesh>(meshes::box({0.4f, 0.4f, 0.4f})));
        const unsigned colours[] = {0xff8fb1, 0xffd166, 0x7bdff2, 0xb28dff, 0xff9f68, 0x95e06c};
        Random& r = scene.random();
        for (int i = 0; i < 2000; ++i) {
            Object& item = scene.create(fmt::format("item{}", i));
            // Integer division gives 100 rows of 20. Item 0 starts at x -3.4, z 2, and item 1999
            // is column 19 of row 99, at x 3.44, z 91.1, before the small sideways jitter.
            float z = 2 + (i / 20) * 0.9f, x = -3.4f + (i % 20) * 0.36f;
            item.transform().setPosition({x + r.range(-0.08f, 0.08f), 0.45f, z});
            item.transform().setEulerAngles({r.range(0.f, 40.f), r.range(0.f, 360.f), 0});
            // The shape changes with every item and the colour with every fifth, so items 0 to 4
            // are five shapes in one colour. All 30 pairs turn up before the pattern repeats at
            // item 30.
            item.add<MeshRenderer>(kinds[i % kinds.size()],
                                   Material::litColour(rgb(colours[(i / 5) % 6])));
        }
        Object& ball = scene.create("ball");
        ball.transform().setPosition({0, 1.1f, 3});
        ball.add<MeshRenderer>(std::make_shared<Mesh>(meshes::sphere(0.9f, 32, 20)),
                               Material::litColour(rgb(0xffb3c7)));
        ball.add<BlobShadow>(0.9f, 0.2f);
        Object& label = scene.create("label");
        label.transform().setPosition({0, 2.6f, 3});
        label.add<TextLabel>("+25", 0.8f, rgb(0xfff07a));
        for (int k = 0; k < 4; ++k) {
            ParticleSettings s;
            s.startColour = rgb(colours[k]);
            s.endColour = rgb(0xffffff, 0);
            s.spreadDegrees = 60;
            // Far longer than the quarter second simulated below, so the 50 particles of each of
            // the four systems are still alive when the frame is drawn.
            s.lifetimeSeconds = 10;
            Object& fx = scene.create(fmt::format("fx{}", k));
            fx.transform().setPosition({-2.4f + k * 1.6f, 0.6f, 6 + k});
            auto& p = fx.add<ParticleSystem>(s);
            p.emit(50);
            // Moves the burst on from its emission point once. Nothing advances it later, so the
            // particles hold these positions for the whole run.
            p.simulate(0.25f);
        }

        view.eye = {0, 5.5f, -4};
        // Left-handed, as is the projection: z grows away from the eye, which stands behind the
        // first row and looks down the track. The cast in the aspect ratio matters, as 720 / 1280
        // in integers would be 0 instead of 0.5625.
        view.view = glm::lookAtLH(view.eye, glm::vec3(0, 0, 9), glm::vec3(0, 1, 0));
        view.projection =
            glm::perspectiveLH(glm::radians(60.0f), float(kWidth) / kHeight, 0.1f, 200.0f);
        view.width = kWidth;
        view.height = kHeight;
        buildUi();
    }

    // Lays out the UI in frame pixels with y growing upwards: the top bar sits near 1180 and the
    // bottom row at 10. The fixed elements come to 24, so the closing loop adds 26 sprites. Its x
    // wraps after 12, which puts the thirteenth on top of the first. A new fixed element takes the
    // place of one padding sprite and the total stays 50.
    void buildUi() {
        // Returns a pointer into the vector, which the next push_back may invalidate. Callers must
        // set their extra fields at once and not keep it across another quad.
        auto quad = [&](UiQuad::Kind kind, glm::vec2 pos, glm::vec2 size, glm::vec4 colour) {
            UiQuad q;
            q.kind = kind;
            q.pos = pos;
            q.size = size;
            q.colour = colour;
            // Scales with the shorter side, so the 230 by 72 panel gets a radius of 25.2.
            q.cornerRadius = std::min(size.x, size.y) * 0.35f;
            ui.push_back(q);
            return &ui.back();
        };
        auto text = [&](glm::vec2 pos, glm::vec2 size, std::string s, float px, int align) {
            UiQuad* q = quad(UiQuad::Kind::Text, pos, size, {1, 1, 1, 1});
            q->text = std::move(s);
            q->fontSize = px;
            q->align = align;
            q->bold = true;
        };
        auto sprite = [&](const char* name, glm::vec2 pos, float size) {
            quad(UiQuad::Kind::Sprite, pos, {size, size}, {1, 1, 1, 1})->sprite = name;
        };
        // Top bar: coins, level progress, settings.
        quad(UiQuad::Kind::Rounded, {24, 1180}, {230, 72}, rgb(0x000000, 0.25f));
        sprite("coin", {30, 1186}, 60);
        text({96, 1180}, {150, 72}, "1,250", 40, -1);
        quad(UiQuad::Kind::Rounded, {250, 1196}, {220, 40}, rgb(0xffffff, 0.6f));
        // Takes the same rectangle as the pale bar before it. Only the fill differs, which makes
        // this one the progress and the other its track.
        quad(UiQuad::Kind::Rounded, {250, 1196}, {220, 40}, rgb(0x6fd3ff))->fill = 0.62f;
        text({250, 1236}, {220, 36}, "LEVEL 7", 30, 0);
        quad(UiQuad::Kind::Rounded, {612, 1180}, {84, 84}, rgb(0x000000, 0.25f));
        sprite("gear", {622, 1190}, 64);
        // Side toggles.
        const char* toggles[] = {"speaker_on", "vibration_on", "speaker_off", "vibration_off"};
        for (int i = 0; i < 4; ++i) {
            quad(UiQuad::Kind::Rounded, {620, 1070.0f - i * 96}, {76, 76}, rgb(0xffffff, 0.85f));
            UiQuad* s =
                quad(UiQuad::Kind::Sprite, {630, 1080.0f - i * 96}, {56, 56}, rgb(0x7a5cff));
            s->sprite = toggles[i];
        }
        // Star rating and the hint hand.
        for (int i = 0; i < 3; ++i)
            sprite("star", {230.0f + i * 90, 900}, 80);
        UiQuad* hand = quad(UiQuad::Kind::Sprite, {420, 180}, {130, 130}, {1, 1, 1, 1});
        hand->sprite = "hand";
        hand->rotationDegrees = 20;
        text({60, 320}, {600, 80}, "Drag to steer!", 52, 0);
        // The big button.
        quad(UiQuad::Kind::Rounded, {160, 66}, {400, 110}, rgb(0xe0527d));
        // Shares its top edge, y 176, with the darker rectangle before it, which starts at 66 and
        // so reaches ten pixels lower.
        quad(UiQuad::Kind::Rounded, {160, 76}, {400, 100}, rgb(0xff7aa2));
        text({160, 76}, {400, 100}, "TAP TO PLAY", 46, 0);
        // Pad to 50 elements with a row of small coins and hearts along the bottom.
        for (int i = 0; ui.size() < 50; ++i)
            sprite(i % 2 ? "heart" : "coin", {20.0f + (i % 12) * 58, 10}, 44);
    }
};

// Built on the first call and kept for the run. The benchmarks ask for it ahead of their timed
// loops, so the cost of building never lands in a figure.
BenchScene& benchScene() {
    static BenchScene s;
    return s;
}

BenchScene& cubeScene() {
    static BenchScene s(true);
    return s;
}

// One offscreen context for the run, a renderer per multisample count.
struct Gpu {
    // Declared before the renderers because members are destroyed in reverse order: the renderers
    // must go while their context still exists. Null if creation failed, with the reason in error.
    std::unique_ptr<OffscreenContext> context;
    // Indexed directly by the sample count, so a count must lie between 0 and 4. The registrations
    // below use slots 0 and 4.
    std::unique_ptr<Renderer> renderers[5];
    std::string error;
    Gpu() { context = OffscreenContext::create(error); }
    // Makes the renderer for a sample count on first use and hands out the same one afterwards.
    // Returns null without a context or when creation fails. A failed slot stays empty, so the
    // next call tries again.
    Renderer* renderer(int samples) {
        if (!context) return nullptr;
        auto& r = renderers[samples];
        if (!r) {
            r = createGlRenderer({.offscreen = true, .samples = samples}, error);
            // The first frames compile llvmpipe's shader variants (about a second): not timed.
            for (int i = 0; r && i < 3; ++i) {
                r->render(benchScene().scene, benchScene().view, benchScene().ui);
                r->finish();
            }
        }
        return r.get();
    }
};

// Created on first use, so a run filtered down to BM_Collect never opens a GL context.
Gpu& gpu() {
    static Gpu g;
    return g;
}

void BM_Collect(benchmark::State& state) {
    BenchScene& s = benchScene();
    DrawList list;
    glm::mat4 vp = s.view.projection * s.view.view;
    for (auto _ : state) {
        // The last argument is the height in pixels of one unit at distance 1. With a 60 degree
        // field of view projection[1][1] is about 1.732, so it is 640 * 1.732, about 1109, and a
        // unit seen from 10 away covers some 111 pixels.
        list.begin(vp, s.view.eye, {0, 0, 1}, 0.5f * kHeight * s.view.projection[1][1]);
        collectDrawables(s.scene, list);
        // Keeps the compiler from dropping the work because nothing else in the loop reads its
        // result.
        benchmark::DoNotOptimize(list.instanceCount());
    }
    state.counters["instances"] = list.instanceCount();
    state.counters["culled"] = list.culled();
}

void BM_Submit(benchmark::State& state) {
    Renderer* r = gpu().renderer(static_cast<int>(state.range(0)));
    // Leaves before the timed loop, so a machine without usable GL reports the reason saved in Gpu
    // rather than a figure.
    if (!r) return state.SkipWithError(gpu().error.c_str());
    BenchScene& s = benchScene();
    for (auto _ : state) {
        state.PauseTiming();
        // Waits for the previous frame's rasterising while the clock is stopped. Without it, work
        // still queued would slow the next render() and be counted as submission.
        r->finish();
        state.ResumeTiming();
        r->render(s.scene, s.view, s.ui);
    }
    // Drains the last frame too, so that it doesn't run on into the next benchmark.
    r->finish();
    const RenderStats& st = r->stats();
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["instances"] = st.meshInstances;
    state.counters["triangles"] = st.meshTriangles;
    state.counters["particles"] = st.particles;
    state.counters["ui"] = st.uiQuads;
}

void BM_FullFrame(benchmark::State& state) {
    Renderer* r = gpu().renderer(static_cast<int>(state.range(0)));
    if (!r) return state.SkipWithError(gpu().error.c_str());
    BenchScene& s = benchScene();
    for (auto _ : state) {
        r->render(s.scene, s.view, s.ui);
        // Inside the timed loop on purpose: the iteration ends only when the pixels are done,
        // which is what separates this figure from BM_Submit.
        r->finish();
    }
    // kIsRate divides the count by the elapsed time, which is wall time here because of
    // UseRealTime: 60 iterations in 3 seconds give 20.
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Runs after the loop, so it isn't timed. Each run of the benchmark overwrites the file, and
    // with both arguments enabled the 4-sample frame is the one left.
    if (const char* path = std::getenv("BENCH_SCREENSHOT")) {
        PixelImage image;
        std::string error;
        if (!r->readPixels(image) || !writePng(path, image, error))
            std::fprintf(stderr, "screenshot failed: %s\n", error.c_str());
    }
}

// Uses the same cached renderer, view and UI as BM_FullFrame at this sample count, so a gap
// between the two comes from the item meshes.
void BM_FullFrameCubes(benchmark::State& state) {
    Renderer* r = gpu().renderer(static_cast<int>(state.range(0)));
    if (!r) return state.SkipWithError(gpu().error.c_str());
    BenchScene& s = cubeScene();
    for (auto _ : state) {
        r->render(s.scene, s.view, s.ui);
        r->finish();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The bare program: one VAO, one instanced draw of 2,000 cubes, a Lambert shader.
const char* kBareVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aOffset;
uniform mat4 uViewProjection;
out vec3 vNormal;
void main() {
    vNormal = aNormal;
    gl_Position = uViewProjection * vec4(aPosition + aOffset.xyz, 1.0);
}
)";
const char* kBareFragment = R"(
in vec3 vNormal;
out vec4 fragColour;
void main() {
    float light = max(dot(normalize(vNormal), normalize(vec3(0.45, 1.0, -0.55))), 0.0);
    fragColour = vec4(vec3(1.0, 0.56, 0.69) * (0.35 + 0.65 * light), 1.0);
}
)";

// Holds the bare program's GL objects. It needs a current context from construction to
// destruction, and init() must succeed before draw() is called.
struct BareCubes {
    gl::Program program;
    gl::VertexArray vao;
    gl::Buffer vertices{GL_ARRAY_BUFFER}, indices{GL_ELEMENT_ARRAY_BUFFER}, offsets;
    // Zero until init() creates them. GL ignores zero names on deletion, so the destructor also
    // works after init() stopped at the shader.
    GLuint fbo = 0, colour = 0, depth = 0;
    GLsizei indexCount = 0;
    glm::mat4 viewProjection;

    bool init(std::string& error) {
        program.start("bare", kBareVertex, kBareFragment);
        if (!program.finish(error)) return false;
        Mesh cube = meshes::box({0.4f, 0.4f, 0.4f});
        std::vector<glm::vec4> at;
        // The same grid as BenchScene's items without the jitter and rotation. The fourth
        // component is padding, as the shader reads only xyz.
        for (int i = 0; i < 2000; ++i)
            at.push_back({-3.4f + (i % 20) * 0.36f, 0.45f, 2 + (i / 20) * 0.9f, 0});
        // Bound before the uploads because the vertex array records the attribute layouts and the
        // index buffer binding made while it is bound.
        vao.bind();
        vertices.upload(cube.vertices.data(), cube.vertices.size() * sizeof(Vertex),
                        GL_STATIC_DRAW);
        // An attribute takes its data from the array buffer bound at this moment, so the two cube
        // attributes must be set before the offsets are uploaded.
        gl::floatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
        gl::floatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
        offsets.upload(at.data(), at.size() * sizeof(glm::vec4), GL_STATIC_DRAW);
        // The final 1 makes the offset advance once per cube instead of once per vertex.
        gl::floatAttribute(2, 4, sizeof(glm::vec4), 0, 1);
        indices.upload(cube.indices.data(), cube.indices.size() * sizeof(uint32_t), GL_STATIC_DRAW);
        indexCount = static_cast<GLsizei>(cube.indices.size());
        // Unbound so that later index buffer bindings can't change what this vertex array
        // recorded.
        glBindVertexArray(0);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        // Borrows the engine scene's camera, so the cubes fill about the same part of the picture
        // in both programs.
        RenderView v = benchScene().view;
        viewProjection = v.projection * v.view;
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // Sets its whole state on every call, since the engine's renderers work in the same context
    // and may have left other settings behind.
    void draw() {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW); // see GlRenderer: the world is left-handed
        glClearColor(0.55f, 0.78f, 0.95f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        program.use();
        glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        vao.bind();
        // The 2000 must match the number of offsets uploaded in init(). The null pointer is an
        // offset into the vertex array's index buffer.
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, 2000);
        glFinish();
    }
    ~BareCubes() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &colour);
        glDeleteRenderbuffers(1, &depth);
    }
};

// Needs only the context, so it checks that directly and doesn't create an engine renderer.
void BM_BareCubes(benchmark::State& state) {
    if (!gpu().context) return state.SkipWithError(gpu().error.c_str());
    BareCubes bare;
    std::string error;
    if (!bare.init(error)) return state.SkipWithError(error.c_str());
    // Untimed frames, as in Gpu::renderer(), so that shader compilation on first use stays out of
    // the figure.
    for (int i = 0; i < 3; ++i)
        bare.draw();
    for (auto _ : state)
        bare.draw();
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// Timed by the calling thread's CPU clock, the default. The GL benchmarks below go by wall time,
// because a thread waiting in glFinish uses little CPU of its own.
BENCHMARK(BM_Collect)->Unit(benchmark::kMillisecond);
// The argument is the multisample count: 0 (none) and 4 (what screenshots use).
BENCHMARK(BM_Submit)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullFrame)
    ->Arg(0)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_FullFrameCubes)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_BareCubes)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_MAIN();
