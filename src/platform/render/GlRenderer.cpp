// The GL backend of the renderer: collects the frame into a DrawList, uploads every instance
// into one buffer and draws each (mesh, submesh) batch with one instanced call.
#include "platform/core/Scene.h"
#include "platform/render/Device.h"
#include "platform/render/DrawList.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UiArt.h"
#include "platform/render/UiBatch.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

namespace engine {

namespace {

// A GPU mesh unused for this many frames is freed (its Mesh is most likely gone).
constexpr int64_t kMeshIdleFrames = 300;

// Attributes 0 and 1 (position, normal) and the index buffer are set once when the mesh is
// uploaded. The per-instance attributes 2 to 7 are pointed anew by each drawBatch, because batches
// that share a mesh start at different places in the instance buffer.
struct GpuMesh {
    gl::VertexArray vao;
    gl::Buffer vertices{GL_ARRAY_BUFFER};
    gl::Buffer indices{GL_ELEMENT_ARRAY_BUFFER};
    // Value of frame_ at the last draw. sweepMeshes compares it with the current frame to decide
    // when the buffers may go.
    int64_t lastUsed = 0;
};

// The world direction each screen point (x, y in -1..1) looks in, as a matrix of (x, y, 1):
// from the near to the far plane. Both are planes of the view, so the ray is affine in the
// screen point for perspective and orthographic projections alike.
glm::mat3 screenRays(const glm::mat4& viewProjection) {
    glm::mat4 unproject = glm::inverse(viewProjection);
    // Unprojects the same screen point on the near (z = -1) and far (z = 1) clip planes. Each has
    // to be divided by its own w before subtracting, because under perspective the two planes have
    // different w. The result is not normalised, which is what keeps it affine in x and y.
    auto ray = [&](float x, float y) {
        glm::vec4 nearPoint = unproject * glm::vec4(x, y, -1, 1);
        glm::vec4 farPoint = unproject * glm::vec4(x, y, 1, 1);
        return glm::vec3(farPoint) / farPoint.w - glm::vec3(nearPoint) / nearPoint.w;
    };
    glm::vec3 centre = ray(0, 0);
    // The columns are the change per unit of x, the change per unit of y and the centre ray, so
    // multiplying by (x, y, 1) gives centre + x * dx + y * dy, the same as ray(x, y).
    return {ray(1, 0) - centre, ray(0, 1) - centre, centre};
}

// An offscreen framebuffer: multisampled colour + depth, resolved into a plain one for reading.
class Target {
public:
    ~Target() { release(); }
    // Reallocates when the size changes or nothing has been made yet; otherwise it returns at once
    // and leaves the framebuffer binding alone. After a reallocation the framebuffer made last
    // stays bound, so callers bind the one they want afterwards.
    void ensure(int width, int height, int samples) {
        if (width == width_ && height == height_ && fbo_) return;
        release();
        width_ = width;
        height_ = height;
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // One sample means no multisampling and becomes 0, and larger requests are capped by the
        // driver. With a limit of 8, a request of 4 stays 4, 16 becomes 8 and 1 becomes 0.
        samples_ = std::min(samples > 1 ? samples : 0, static_cast<int>(maxSamples));
        make(fbo_, colour_, depth_, samples_, true);
        if (samples_ > 0) make(resolveFbo_, resolveColour_, resolveDepth_, 0, false);
    }
    void bindForDrawing() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
    // Binds the single-sampled copy of the picture for reading.
    void bindForReading() const {
        // A multisampled framebuffer can't be read by glReadPixels, so its colour is first
        // resolved by a blit of equal size. Without multisampling there is no resolve framebuffer
        // and the drawn one is read directly. The resolve leaves the draw binding on resolveFbo_,
        // so the next drawing must bind its own target.
        if (samples_ > 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
            glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        }
    }
    bool complete() const { return fbo_ != 0; }

private:
    // Uses width_ and height_, which ensure sets first. The names are written through the
    // references so that release can find them. A sample count of 0 gives ordinary single-sampled
    // storage, so one path serves both framebuffers.
    void make(GLuint& fbo, GLuint& colour, GLuint& depth, int samples, bool withDepth) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        // The resolve framebuffer goes without depth, since the blit copies colour alone.
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width_,
                                             height_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
    }
    // Names are zeroed after deletion, so a second call does nothing and ensure can tell from fbo_
    // that there is nothing to reuse.
    void release() {
        for (GLuint* fbo : {&fbo_, &resolveFbo_})
            if (*fbo) glDeleteFramebuffers(1, fbo), *fbo = 0;
        for (GLuint* rb : {&colour_, &depth_, &resolveColour_, &resolveDepth_})
            if (*rb) glDeleteRenderbuffers(1, rb), *rb = 0;
    }
    int width_ = 0, height_ = 0, samples_ = 0;
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
    GLuint resolveFbo_ = 0, resolveColour_ = 0, resolveDepth_ = 0;
};

// Holds the GL objects and runs the frame. render collects the scene into list_, and
// uploadInstances flattens it into upload_ with the opaque batches in order_ first and the sorted
// transparent items last. drawOpaque and drawTransparent find their instances by position alone,
// so they have to walk the same sequences. Construction, init, use and destruction all need the GL
// context to be current, and init must succeed before the first render.
class GlRenderer final : public Renderer {
public:
    explicit GlRenderer(const GlRendererSettings& settings)
        : settings_(settings), art_(settings.art ? *settings.art : noArt()),
          ui_(art_.font, art_.sprites), labels_(art_.font, art_.sprites) {
        // Multisampling multiplies a CPU rasteriser's per-pixel work; edges go unsmoothed there.
        if (gl::isSoftwareRasteriser()) settings_.samples = 0;
    }

    // The fence is a raw GL handle with no wrapper to release it, so it's deleted here, whether or
    // not the GPU has reached it.
    ~GlRenderer() override {
        if (inFlight_) glDeleteSync(inFlight_);
    }

    bool init(std::string& error);
    bool drawsPixels() const override { return true; }
    void render(const Scene& scene, const RenderView& view, const std::vector<UiQuad>& ui) override;
    bool readPixels(PixelImage& out) override;
    void finish() override { glFinish(); }

private:
    GpuMesh& gpuMesh(const Mesh& mesh);
    void collect(const Scene& scene, const RenderView& view);
    void drawBackground(const RenderView& view);
    void uploadInstances();
    void setMeshUniforms(const glm::mat4& viewProjection, const RenderView& view);
    void useMeshState();
    void useMeshProgram(bool litPerVertex) { meshPrograms_[litPerVertex ? 1 : 0].use(); }
    void drawOpaque();
    void drawTransparent();
    void drawBatch(const Mesh& mesh, uint32_t submesh, size_t firstInstance, size_t count);
    void startMeshPrograms();
    void drawSpots(const std::vector<SpotInstance>& spots, const glm::mat4& viewProjection,
                   glm::vec3 axisA, glm::vec3 axisB, float halfScale, float inner, float highlight);
    void drawVertices(gl::Buffer& buffer, gl::VertexArray& vao, const std::vector<UiVertex>& v,
                      const glm::mat4& matrix);
    void sweepMeshes();
    void startUiPrograms();
    void waitForLastFrame();

    GlRendererSettings settings_;
    // A function-local static outlives the renderers that refer to it, so art_ can be bound to it
    // when the settings bring no art.
    static const UiArt& noArt() {
        static const UiArt none;
        return none;
    }
    // Declared before ui_ and labels_, which are built from it: members are initialised in
    // declaration order, so moving it below them would hand them an unbound reference.
    const UiArt& art_;
    gl::Program meshPrograms_[2]; // lit per pixel, lit per vertex
    gl::Program spotProgram_, backgroundProgram_;
    gl::Program uiPrograms_[3]; // by UiVertex::mode
    gl::Texture fontTexture_, spriteTexture_;
    gl::Buffer instanceBuffer_, spotBuffer_, uiBuffer_, labelBuffer_;
    gl::VertexArray spotVao_, uiVao_, labelVao_, emptyVao_;
    Target target_;
    DrawList list_;
    UiBatch ui_, labels_;
    std::vector<uint32_t> order_;      // this frame's non-empty opaque batches in draw order
    std::vector<MeshInstance> upload_; // this frame's instances in draw order
    // Keyed by the mesh's id and not by its address, so an entry never has to reach back into a
    // Mesh that may be gone.
    std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes_;
    int64_t frame_ = 0;
    int width_ = 0, height_ = 0;
    // Null until the first offscreen frame has been drawn, and null throughout when drawing to the
    // window.
    GLsync inFlight_ = nullptr; // offscreen: the end of the frame before
};

bool GlRenderer::init(std::string& error) {
    startMeshPrograms();
    spotProgram_.start("spot", shaders::kSpotVertex, shaders::kSpotFragment);
    backgroundProgram_.start("background", shaders::kBackgroundVertex,
                             shaders::kBackgroundFragment);
    startUiPrograms();
    // The programs are all started before the first is finished. The first failure ends init with
    // the message in error.
    for (gl::Program* program :
         {&meshPrograms_[0], &meshPrograms_[1], &spotProgram_, &backgroundProgram_, &uiPrograms_[0],
          &uiPrograms_[1], &uiPrograms_[2]})
        if (!program->finish(error)) return false;
    const Font& font = art_.font;
    const SpriteAtlas& sprites = art_.sprites;
    // Without art the UI draws shapes only: one clear texel stands in for each atlas.
    const uint8_t clear[4] = {0, 0, 0, 0};
    if (font.atlasWidth() > 0)
        fontTexture_.create(font.atlasWidth(), font.atlasHeight(), 1, font.atlas().data());
    else
        fontTexture_.create(1, 1, 1, clear);
    if (sprites.width() > 0)
        spriteTexture_.create(sprites.width(), sprites.height(), 4, sprites.pixels().data());
    else
        spriteTexture_.create(1, 1, 4, clear);

    // Both attributes advance once per instance (divisor 1) and there is no per-vertex data, so
    // the vertex shader has to find the corner of the quad from the vertex index.
    spotVao_.bind();
    spotBuffer_.bind();
    gl::floatAttribute(0, 4, sizeof(SpotInstance), offsetof(SpotInstance, centre), 1);
    gl::floatAttribute(1, 4, sizeof(SpotInstance), offsetof(SpotInstance, colour), 1);
    // Attribute pointers record the buffer bound at the moment they are set, so the two arrays
    // share a vertex layout but each reads from its own buffer. The vertex array must be bound
    // first, then its buffer.
    for (auto* pair : {&uiVao_, &labelVao_}) {
        pair->bind();
        (pair == &uiVao_ ? uiBuffer_ : labelBuffer_).bind();
        gl::floatAttribute(0, 3, sizeof(UiVertex), offsetof(UiVertex, position));
        gl::floatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
        gl::floatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, colour));
        gl::floatAttribute(3, 2, sizeof(UiVertex), offsetof(UiVertex, local));
        gl::floatAttribute(4, 4, sizeof(UiVertex), offsetof(UiVertex, shape));
    }
    glBindVertexArray(0);
    // Sampler units are program state and stay put, so they are set once here. They must agree
    // with the units drawVertices binds: sprites on 0, font on 1. The atlas size is at least 1 by
    // 1, matching the single texel used when there is no font.
    for (gl::Program& program : uiPrograms_) {
        program.use();
        glUniform1i(program.uniform("uSprites"), 0);
        glUniform1i(program.uniform("uFont"), 1);
        glUniform2f(program.uniform("uFontAtlasSize"), float(std::max(font.atlasWidth(), 1)),
                    float(std::max(font.atlasHeight(), 1)));
    }
    if (settings_.offscreen) {
        target_.ensure(16, 16, settings_.samples);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the offscreen framebuffer is not supported by this GL";
            return false;
        }
    }
    // Catches errors raised by the calls above that returned no status of their own. An error flag
    // still pending from GL calls made before init would be reported here as well.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while starting the renderer";
        return false;
    }
    return true;
}

// Compiles one fragment source three times with a different UI_MODE, giving a program per kind of
// quad. The index equals UiVertex::mode, which drawVertices uses to pick the program, so the order
// here must match those values.
void GlRenderer::startUiPrograms() {
    const char* names[3] = {"ui shapes", "ui sprites", "ui text"};
    for (int mode = 0; mode < 3; ++mode) {
        std::string fragment =
            "#define UI_MODE " + std::to_string(mode) + "\n" + shaders::kUiFragment;
        uiPrograms_[mode].start(names[mode], shaders::kUiVertex, fragment.c_str());
    }
}

void GlRenderer::startMeshPrograms() {
    const char* names[2] = {"mesh lit per pixel", "mesh lit per vertex"};
    for (int vertexLit = 0; vertexLit < 2; ++vertexLit) {
        // The same head goes in front of both stages, so the vertex and fragment shader agree on
        // VERTEX_LIT and share the lighting code. Index 1 is the per-vertex variant, as
        // useMeshProgram expects.
        std::string head =
            "#define VERTEX_LIT " + std::to_string(vertexLit) + "\n" + shaders::kMeshLighting;
        std::string vertex = head + shaders::kMeshVertex;
        std::string fragment = head + shaders::kMeshFragment;
        meshPrograms_[vertexLit].start(names[vertexLit], vertex.c_str(), fragment.c_str());
    }
}

// Uploads the mesh on first use and returns the stored copy afterwards. The geometry isn't
// compared again, so vertices changed under the same id don't reach the GPU while the entry lives.
GpuMesh& GlRenderer::gpuMesh(const Mesh& mesh) {
    auto& slot = meshes_[mesh.id()];
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        slot->vao.bind();
        slot->vertices.upload(mesh.vertices.data(), mesh.vertices.size() * sizeof(Vertex),
                              GL_STATIC_DRAW);
        gl::floatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
        gl::floatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
        // The index buffer binding is part of the vertex array's state, so this happens while the
        // vertex array is bound. Unbinding it afterwards keeps later index uploads from replacing
        // that binding.
        slot->indices.upload(mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t),
                             GL_STATIC_DRAW);
        glBindVertexArray(0);
    }
    slot->lastUsed = frame_;
    return *slot;
}

// Runs every 60th frame, so a mesh goes at the first sweep after its limit. One last drawn in
// frame 10 has been idle for 290 frames at the sweep of frame 300 and stays; at frame 360 it has
// been idle for 350 and is freed.
void GlRenderer::sweepMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();)
        if (frame_ - it->second->lastUsed > kMeshIdleFrames)
            it = meshes_.erase(it);
        else
            ++it;
}

void GlRenderer::collect(const Scene& scene, const RenderView& view) {
    glm::mat4 viewProjection = view.projection * view.view;
    // GLM matrices are indexed [column][row], so this reads the third row of the view matrix: the
    // world direction of the camera's z axis, which is forward in this left-handed view.
    glm::vec3 forward(view.view[0][2], view.view[1][2], view.view[2][2]);
    // Detail levels follow a perspective camera's pixel scale; orthographic views draw in full.
    bool perspective = view.projection[3][3] == 0;
    // Pixels covered by one unit at distance 1. With a height of 1080 and a 60 degree vertical
    // field of view, projection[1][1] is about 1.732 and the result about 935. Zero marks an
    // orthographic view.
    float pixelsPerUnit = perspective ? 0.5f * float(view.height) * view.projection[1][1] : 0;
    list_.begin(viewProjection, view.eye, glm::normalize(forward), pixelsPerUnit);
    collectDrawables(scene, list_);
}

void GlRenderer::render(const Scene& scene, const RenderView& view, const std::vector<UiQuad>& ui) {
    // Advanced before anything is drawn, so meshes used now are stamped with this frame and
    // readPixels can tell from zero that nothing has been rendered yet.
    ++frame_;
    stats_ = {};
    // A minimised window may report a size of zero; one pixel is the least that is drawn, and the
    // offscreen storage and the projection of the UI stay valid.
    width_ = std::max(1, view.width);
    height_ = std::max(1, view.height);
    collect(scene, view);
    glm::mat4 viewProjection = view.projection * view.view;

    if (settings_.offscreen) {
        target_.ensure(width_, height_, settings_.samples);
        target_.bindForDrawing();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, width_, height_);
    // glClear obeys the depth mask, so depth writes must be on here or the depth of the last frame
    // would survive.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClearColor(view.clearColour.x, view.clearColour.y, view.clearColour.z, view.clearColour.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    uploadInstances();
    setMeshUniforms(viewProjection, view);
    drawOpaque();
    // The sky goes behind what is drawn, so only the uncovered pixels pay for it.
    if (environment_.gradient) drawBackground(view);
    // Must follow the background: these items leave no depth behind, so a sky drawn later would
    // paint over them.
    drawTransparent();

    glm::vec3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
    glm::vec3 up(view.view[0][1], view.view[1][1], view.view[2][1]);
    // Shadows lie flat (radius-sized quads); particles face the camera (diameter-sized).
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the shadows slightly towards the viewer in depth, so that a shadow
    // lying on the ground isn't lost to the ground's own depth. The offset is switched off again
    // before the particles.
    glPolygonOffset(-1, -2);
    drawSpots(list_.shadows(), viewProjection, {1, 0, 0}, {0, 0, 1}, 1.0f, 0.0f, 0.0f);
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawSpots(list_.particles(), viewProjection, right, up, 0.5f, 0.55f, 0.35f);
    stats_.shadows = static_cast<int>(list_.shadows().size());
    stats_.particles = static_cast<int>(list_.particles().size());

    labels_.clear();
    for (const TextLabel* label : list_.labels()) {
        const Transform& t = label->transform();
        glm::vec3 scale = t.lossyScale();
        // Scale from the font's base pixels to the label's size. A size of 0.96 gives 0.96 / 48 =
        // 0.02 units per base pixel.
        float k = label->size / Font::kBasePixels;
        // A label facing the camera takes the size of the scale but not its sign, so a mirrored
        // parent can't turn its text back to front. Other labels follow their transform, mirroring
        // included.
        glm::vec3 r = label->faceCamera ? right * std::abs(scale.x) : t.right() * scale.x;
        glm::vec3 u = label->faceCamera ? up * std::abs(scale.y) : t.up() * scale.y;
        labels_.addLabel(*label, t.position(), r * k, u * k);
    }
    stats_.labels = static_cast<int>(list_.labels().size());
    glEnable(GL_DEPTH_TEST);
    // Labels are hidden by nearer geometry but write no depth, so the clear parts of their quads
    // don't cut holes into labels drawn later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Expects colours already multiplied by alpha: half-transparent white arrives as (0.5, 0.5,
    // 0.5, 0.5). The UI drawn below uses the same blending.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawVertices(labelBuffer_, labelVao_, labels_.vertices(), viewProjection);

    ui_.clear();
    for (const UiQuad& quad : ui)
        ui_.add(quad);
    stats_.uiQuads = static_cast<int>(ui.size());
    // The UI lies over the whole picture whatever the depth buffer holds. Its coordinates are
    // pixels with the origin at the bottom left and y up.
    glDisable(GL_DEPTH_TEST);
    drawVertices(uiBuffer_, uiVao_, ui_.vertices(),
                 glm::ortho(0.0f, float(width_), 0.0f, float(height_), -1.0f, 1.0f));

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    stats_.culled = list_.culled();
    if (frame_ % 60 == 0) sweepMeshes();
    if (settings_.offscreen) waitForLastFrame();
}

// Offscreen nothing paces the frames (there is no swap), and a driver left alone queues frame
// after frame, each holding its own copy of the streamed buffers: gigabytes over a long run on
// a busy machine. One frame may be drawn while the next is built, no more.
void GlRenderer::waitForLastFrame() {
    constexpr GLuint64 kPatienceNs = 10'000'000'000;
    if (inFlight_) {
        // Waits for the frame before, not the one just issued, so the CPU can start on the next
        // while the GPU draws this one. The flush bit makes sure the fence is really submitted.
        // After ten seconds the wait gives up and rendering goes on.
        glClientWaitSync(inFlight_, GL_SYNC_FLUSH_COMMANDS_BIT, kPatienceNs);
        glDeleteSync(inFlight_);
    }
    inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GlRenderer::drawBackground(const RenderView& view) {
    // Sets its whole state itself, since drawOpaque returns without touching any when there is
    // nothing opaque. LEQUAL lets a triangle at the far plane pass where depth still has its
    // cleared value of 1.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    backgroundProgram_.use();
    glUniform3fv(backgroundProgram_.uniform("uTop"), 1, glm::value_ptr(environment_.gradientTop));
    glUniform3fv(backgroundProgram_.uniform("uBottom"), 1,
                 glm::value_ptr(environment_.gradientBottom));
    glUniform3fv(backgroundProgram_.uniform("uHaze"), 1, glm::value_ptr(environment_.fogColour));
    glm::mat3 ray = screenRays(view.projection * view.view);
    glUniformMatrix3fv(backgroundProgram_.uniform("uRay"), 1, GL_FALSE, glm::value_ptr(ray));
    // Core profile GL refuses to draw without a vertex array bound, even when the shader reads no
    // attributes. The three vertices make a single triangle.
    emptyVao_.bind();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

void GlRenderer::uploadInstances() {
    // Opaque batches of small meshes first: drawn front-most-ish before the big ground and
    // track, they let early depth testing skip most shading of what they cover. Then the
    // transparent items back to front. One upload for all.
    order_.clear();
    // Holds references into list_, so the sort of the transparent items below changes the list
    // itself. drawTransparent relies on that order matching the tail of upload_.
    auto& batches = list_.batches();
    for (uint32_t i = 0; i < batches.size(); ++i)
        if (!batches[i].instances.empty()) order_.push_back(i);
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        return batches[a].mesh->boundsRadius() < batches[b].mesh->boundsRadius();
    });
    upload_.clear();
    for (uint32_t i : order_)
        upload_.insert(upload_.end(), batches[i].instances.begin(), batches[i].instances.end());
    auto& transparent = list_.transparent();
    std::sort(transparent.begin(), transparent.end(),
              [](const TransparentItem& a, const TransparentItem& b) {
                  return a.viewDepth > b.viewDepth;
              });
    for (const TransparentItem& t : transparent)
        upload_.push_back(t.instance);
    stats_.meshInstances = static_cast<int>(upload_.size());
    // With nothing to draw the old buffer contents stay; drawOpaque and drawTransparent return
    // early then and never read them.
    if (!upload_.empty())
        instanceBuffer_.upload(upload_.data(), upload_.size() * sizeof(MeshInstance),
                               GL_STREAM_DRAW);
}

void GlRenderer::setMeshUniforms(const glm::mat4& viewProjection, const RenderView& view) {
    const Environment& e = environment_;
    glm::vec3 forward =
        glm::normalize(glm::vec3(view.view[0][2], view.view[1][2], view.view[2][2]));
    // sunDirection is the way the light travels, so it's negated to point at the sun. It must not
    // have zero length, as normalising that gives NaN.
    glm::vec3 toSun = -glm::normalize(e.sunDirection);
    // Light colours are given in sRGB like everything else; the shader works in linear light.
    auto linear = [](glm::vec3 c) { return c * c; };
    glm::vec3 sun = linear(e.sunColour) * e.sunIntensity;
    glm::vec3 sky = linear(e.skyAmbient) * e.ambientIntensity;
    glm::vec3 ground = linear(e.groundAmbient) * e.ambientIntensity;
    for (gl::Program& program : meshPrograms_) {
        program.use();
        glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glUniform3fv(program.uniform("uEye"), 1, glm::value_ptr(view.eye));
        glUniform3fv(program.uniform("uViewForward"), 1, glm::value_ptr(forward));
        glUniform3fv(program.uniform("uToSun"), 1, glm::value_ptr(toSun));
        glUniform3fv(program.uniform("uSun"), 1, glm::value_ptr(sun));
        glUniform3fv(program.uniform("uSky"), 1, glm::value_ptr(sky));
        glUniform3fv(program.uniform("uGround"), 1, glm::value_ptr(ground));
        glUniform3fv(program.uniform("uFogColour"), 1, glm::value_ptr(linear(e.fogColour)));
        // Keeps the fog's end above its start, so the range between them isn't zero or negative. A
        // start and end of 0 are sent as 0 and 0.001.
        glUniform2f(program.uniform("uFog"), e.fogStart, std::max(e.fogEnd, e.fogStart + 1e-3f));
        glUniform2f(program.uniform("uRimSpecular"), e.rimStrength, e.specularStrength);
    }
}

void GlRenderer::useMeshState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind counter-clockwise around outward normals in a left-handed world, which puts
    // their front faces clockwise on screen.
    glFrontFace(GL_CW);
}

void GlRenderer::drawOpaque() {
    if (order_.empty()) return;
    useMeshState();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Position of the batch in upload_. Batches of 3 and 2 instances start at 0 and 3, and the
    // transparent items follow from 5. The loop must go through order_ exactly as uploadInstances
    // did.
    size_t first = 0;
    for (uint32_t i : order_) {
        const MeshBatch& b = list_.batches()[i];
        useMeshProgram(b.litPerVertex);
        drawBatch(*b.mesh, b.submesh, first, b.instances.size());
        first += b.instances.size();
    }
}

void GlRenderer::drawTransparent() {
    const auto& transparent = list_.transparent();
    if (transparent.empty()) return;
    useMeshState();
    glEnable(GL_BLEND);
    // Colour uses straight alpha, but the alpha channel takes the source in full so that coverage
    // adds up. An alpha of 0.5 over an opaque 1 gives 0.5 + 1 * 0.5 = 1, where plain GL_SRC_ALPHA
    // would leave 0.75 in the picture.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    size_t first = upload_.size() - transparent.size();
    // Runs of the same mesh in sorted order still draw as one instanced call.
    for (size_t i = 0; i < transparent.size();) {
        size_t j = i + 1;
        while (j < transparent.size() && transparent[j].mesh == transparent[i].mesh &&
               transparent[j].submesh == transparent[i].submesh &&
               transparent[j].litPerVertex == transparent[i].litPerVertex)
            ++j;
        useMeshProgram(transparent[i].litPerVertex);
        drawBatch(*transparent[i].mesh, transparent[i].submesh, first + i, j - i);
        i = j;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::drawBatch(const Mesh& mesh, uint32_t submesh, size_t firstInstance, size_t count) {
    GpuMesh& gpu = gpuMesh(mesh);
    gpu.vao.bind();
    instanceBuffer_.bind();
    // This draw call has no parameter for a first instance, so the attribute pointers are moved to
    // it instead. The instance buffer must be bound before they are set, since each pointer
    // captures the bound buffer.
    size_t base = firstInstance * sizeof(MeshInstance);
    // A mat4 attribute takes four vec4 locations, here 2 to 5, one per column and 16 bytes apart.
    for (GLuint column = 0; column < 4; ++column)
        gl::floatAttribute(2 + column, 4, sizeof(MeshInstance),
                           base + offsetof(MeshInstance, model) + column * sizeof(glm::vec4), 1);
    gl::floatAttribute(6, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, colour), 1);
    gl::floatAttribute(7, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, emissive), 1);
    const Submesh& s = mesh.submeshes[submesh];
    // The last pointer is a byte offset into the index buffer held by the vertex array: a first
    // index of 36 means 144 bytes.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(s.firstIndex * sizeof(uint32_t)),
                            static_cast<GLsizei>(count));
    ++stats_.drawCalls;
    stats_.meshTriangles += static_cast<int>(s.indexCount / 3 * count);
}

// Draws the spots as quads spanned by axisA and axisB, one instance each. Both callers share
// spotBuffer_, so the upload and the draw have to stay together. Spots test depth without writing
// it, and they blend in list order, with colours already multiplied by alpha.
void GlRenderer::drawSpots(const std::vector<SpotInstance>& spots, const glm::mat4& viewProjection,
                           glm::vec3 axisA, glm::vec3 axisB, float halfScale, float inner,
                           float highlight) {
    if (spots.empty()) return;
    spotBuffer_.upload(spots.data(), spots.size() * sizeof(SpotInstance), GL_STREAM_DRAW);
    spotProgram_.use();
    glUniformMatrix4fv(spotProgram_.uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(spotProgram_.uniform("uAxisA"), 1, glm::value_ptr(axisA));
    glUniform3fv(spotProgram_.uniform("uAxisB"), 1, glm::value_ptr(axisB));
    glUniform1f(spotProgram_.uniform("uHalfScale"), halfScale);
    glUniform1f(spotProgram_.uniform("uInner"), inner);
    glUniform1f(spotProgram_.uniform("uHighlight"), highlight);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    spotVao_.bind();
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(spots.size()));
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::drawVertices(gl::Buffer& buffer, gl::VertexArray& vao,
                              const std::vector<UiVertex>& vertices, const glm::mat4& matrix) {
    if (vertices.empty()) return;
    buffer.upload(vertices.data(), vertices.size() * sizeof(UiVertex), GL_STREAM_DRAW);
    // Uniforms belong to a program, and any of the three may be needed below, so the matrix goes
    // to all of them.
    for (gl::Program& program : uiPrograms_) {
        program.use();
        glUniformMatrix4fv(program.uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    }
    spriteTexture_.bind(0);
    fontTexture_.bind(1);
    vao.bind();
    // In list order, one draw per run of quads of the same kind.
    for (size_t first = 0; first < vertices.size();) {
        float mode = vertices[first].mode;
        // A quad is six vertices that share one mode, so looking at the first of each six is
        // enough, and the vertex count must be a multiple of six. Quads of modes 0, 0 and 2 give
        // two draws, of 12 and 6 vertices.
        size_t end = first + 6;
        while (end < vertices.size() && vertices[end].mode == mode)
            end += 6;
        uiPrograms_[static_cast<int>(mode)].use();
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(end - first));
        ++stats_.drawCalls;
        first = end;
    }
}

// Returns the last rendered frame at its size, or false before the first one. For a window it
// reads the default framebuffer, whose back buffer is undefined after a swap, so call it before
// swapping.
bool GlRenderer::readPixels(PixelImage& out) {
    if (frame_ == 0) return false;
    if (settings_.offscreen)
        target_.bindForReading();
    else
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.width = width_;
    out.height = height_;
    out.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL rows run bottom to top; pictures run top to bottom.
    size_t row = static_cast<size_t>(width_) * 4;
    // Swaps rows from both ends towards the middle. With 5 rows, 0 trades with 4 and 1 with 3,
    // while row 2 stays where it is.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(out.rgba.begin() + y * row, out.rgba.begin() + (y + 1) * row,
                         out.rgba.begin() + (height_ - 1 - y) * row);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

} // namespace

// Needs a current GL context. When init fails, the half-started renderer is destroyed on return
// and the caller gets null with the reason in error.
std::unique_ptr<Renderer> createGlRenderer(const GlRendererSettings& settings, std::string& error) {
    auto renderer = std::make_unique<GlRenderer>(settings);
    if (!renderer->init(error)) return nullptr;
    return renderer;
}

} // namespace engine
