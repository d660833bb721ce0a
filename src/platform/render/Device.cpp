/*
 * Wraps GL objects that get their GL names late, in a program's start or at a first bind or
 * upload, so they can be constructed before a context exists; using or destroying a created one
 * needs that context current. Shaders go through two steps: a start that only hands work to the
 * driver, and a finish that waits for it and gathers errors. The rest works through GL's global
 * bindings: an upload leaves its buffer bound, and attribute setup records into whichever vertex
 * array and array buffer were bound last, so the order of calls matters.
 */
#include "platform/render/Device.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>
#include <vector>

namespace engine::gl {

bool isGles() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return !epoxy_is_desktop_gl();
#endif
}

std::string shaderPrelude() {
    // GLSL accepts nothing but comments and white space ahead of #version, so this text has to
    // come first in each stage's source.
    if (isGles()) return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
    return "#version 330 core\n";
}

bool isSoftwareRasteriser() {
    const GLubyte* name = glGetString(GL_RENDERER);
    // glGetString gives null when no context is current; the empty name then matches neither
    // rasteriser and the answer is false.
    std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
    return renderer.find("llvmpipe") != std::string::npos ||
           renderer.find("softpipe") != std::string::npos;
}

std::string describeContext() {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return fmt::format("{}, {}", text(GL_VERSION), text(GL_RENDERER));
}

namespace {

GLuint compile(GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    // GL copies the source during this call, so the caller's temporary string may die afterwards.
    // The null length array means the text ends at its NUL.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// Empty when the stage compiled.
std::string compileLog(GLuint shader) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return "";
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the buffer terminated and non-empty even when the driver reports a log
    // length of 0.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, buffer.data());
    // A failed stage with no log still yields a message, because finish() takes an empty string to
    // mean that the stage compiled.
    return buffer.data()[0] ? buffer.data() : "did not compile";
}

} // namespace

Program::~Program() {
    // The shader names are non-zero only between start() and finish(), so this matters for a
    // program dropped before it was finished.
    for (GLuint shader : {vertex_, fragment_})
        if (shader) glDeleteShader(shader);
    if (id_) glDeleteProgram(id_);
}

void Program::start(const char* name, const char* vertexSource, const char* fragmentSource) {
    std::string prelude = shaderPrelude();
    // Only the pointer is kept, so the name must outlive the call to finish(), which puts it in
    // error messages.
    name_ = name;
    vertex_ = compile(GL_VERTEX_SHADER, prelude + vertexSource);
    fragment_ = compile(GL_FRAGMENT_SHADER, prelude + fragmentSource);
    id_ = glCreateProgram();
    glAttachShader(id_, vertex_);
    glAttachShader(id_, fragment_);
    glLinkProgram(id_);
}

bool Program::finish(std::string& error) {
    GLint ok = 0;
    // This query waits for the driver to be done. A stage that did not compile makes the link fail
    // too, so one status covers all three steps.
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        // The logs have to be read before the shaders are deleted below. The earliest failing step
        // is the one reported, since a broken stage also causes a link error that says less.
        std::string vertexLog = compileLog(vertex_), fragmentLog = compileLog(fragment_);
        char buffer[2048] = {};
        glGetProgramInfoLog(id_, sizeof buffer - 1, nullptr, buffer);
        error = !vertexLog.empty() ? fmt::format("shader '{}' (vertex): {}", name_, vertexLog)
                : !fragmentLog.empty()
                    ? fmt::format("shader '{}' (fragment): {}", name_, fragmentLog)
                    : fmt::format("shader '{}' (link): {}", name_, buffer);
    }
    // Success or not, the shaders are no longer needed; zeroing the names keeps the destructor
    // from deleting them again.
    for (GLuint* shader : {&vertex_, &fragment_}) {
        glDeleteShader(*shader);
        *shader = 0;
    }
    return ok;
}

Buffer::~Buffer() {
    if (id_) glDeleteBuffers(1, &id_);
}

void Buffer::bind() {
    if (!id_) glGenBuffers(1, &id_);
    glBindBuffer(target_, id_);
}

void Buffer::upload(const void* data, size_t bytes, GLenum usage) {
    bind();
    // Static data gets exactly its size, while other data grows with half as much to spare and
    // does not shrink: from empty, 1000 bytes reserve 1500, a later 1200 still fits, and 1600
    // reserves 2400.
    if (usage == GL_STATIC_DRAW)
        capacity_ = bytes;
    else if (bytes > capacity_)
        capacity_ = bytes + bytes / 2;
    // Re-specifying the store orphans last frame's data, so the driver need not wait for it.
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, usage);
    if (bytes) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

Texture::~Texture() {
    if (id_) glDeleteTextures(1, &id_);
}

std::vector<uint8_t> halfSize(const uint8_t* pixels, int width, int height, int channels) {
    int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<uint8_t> out(size_t(w) * h * channels);
    // Clamping the coordinates lets a side of 1 read its only row or column twice.
    auto at = [&](int x, int y, int k) {
        return unsigned(
            pixels[(size_t(std::min(y, height - 1)) * width + std::min(x, width - 1)) * channels +
                   k]);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < channels; ++k) {
                unsigned sum = at(2 * x, 2 * y, k) + at(2 * x + 1, 2 * y, k) +
                               at(2 * x, 2 * y + 1, k) + at(2 * x + 1, 2 * y + 1, k);
                // Adding 2 rounds to nearest: 10, 11, 11 and 11 sum to 43, and 45 / 4 gives 11
                // where plain division would give 10.
                out[(size_t(y) * w + x) * channels + k] = static_cast<uint8_t>((sum + 2) / 4);
            }
    return out;
}

// Needs width * height * channels readable bytes at `pixels`, tightly packed, and leaves the
// texture bound on the active unit.
void Texture::create(int width, int height, int channels, const unsigned char* pixels) {
    if (!id_) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // GL expects rows padded to 4 bytes by default, which would skew a one-channel image whose
    // width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum internal = channels == 1 ? GL_R8 : GL_RGBA8;
    GLenum format = channels == 1 ? GL_RED : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    // The chain is built here: a software GL compiles a shader per format for glGenerateMipmap,
    // which took longer than the rest of start-up's drawing.
    std::vector<uint8_t> level(pixels, pixels + size_t(width) * height * channels);
    // The mipmapped filter set below needs every level down to 1x1: an 8x2 image adds 4x1, 2x1 and
    // 1x1. The sizes here must follow the same rounding as halfSize(), which is given the larger
    // level's size.
    for (int mip = 1, w = width, h = height; w > 1 || h > 1; ++mip) {
        level = halfSize(level.data(), w, h, channels);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexImage2D(GL_TEXTURE_2D, mip, static_cast<GLint>(internal), w, h, 0, format,
                     GL_UNSIGNED_BYTE, level.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Texture::bind(int unit) const {
    // The unit stays active afterwards, so a later create() binds its texture there.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

VertexArray::~VertexArray() {
    if (id_) glDeleteVertexArrays(1, &id_);
}

void VertexArray::bind() {
    if (!id_) glGenVertexArrays(1, &id_);
    glBindVertexArray(id_);
}

void floatAttribute(GLuint location, int components, size_t strideBytes, size_t offsetBytes,
                    GLuint divisor) {
    glEnableVertexAttribArray(location);
    // With an array buffer bound, GL reads the pointer argument as a byte offset into it. The
    // vertex array remembers that buffer, so the binding may change afterwards.
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(strideBytes),
                          reinterpret_cast<const void*>(offsetBytes));
    glVertexAttribDivisor(location, divisor);
}

} // namespace engine::gl
