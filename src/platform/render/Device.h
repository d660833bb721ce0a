// A thin layer over GL 3.3 core / GLES 3.0 / WebGL2: shader programs, buffers, textures and the
// shader version line for the running context. Backend header: included by render/*.cpp only.
#pragma once

#include "platform/render/GlApi.h"

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine::gl {

// True when the current context is GLES / WebGL2 (shaders need "300 es" and precision).
bool isGles();
// "#version 330 core" or "#version 300 es" plus default precision, ending in a newline.
std::string shaderPrelude();
// True when the current context draws on the CPU (Mesa's llvmpipe or softpipe): every pixel
// and every multisample costs CPU time there.
bool isSoftwareRasteriser();
// One line describing the context, e.g. "OpenGL 4.5 (Core Profile) Mesa, llvmpipe".
std::string describeContext();

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Compiles and links (the prelude prepended to both stages); finish() says whether that
    // worked, with a message naming the shader and stage. No status is asked before it, so a
    // driver that compiles in parallel (KHR_parallel_shader_compile) works on every program
    // started before the first finish.
    void start(const char* name, const char* vertexSource, const char* fragmentSource);
    bool finish(std::string& error);
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
    GLuint vertex_ = 0, fragment_ = 0; // until finished
    const char* name_ = "";
};

// A GL buffer object that grows on demand and is re-filled whole (orphaned) each upload.
class Buffer {
public:
    explicit Buffer(GLenum target = GL_ARRAY_BUFFER) : target_(target) {}
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    void bind();
    // Uploads `bytes` bytes; GL_STREAM_DRAW for per-frame data, GL_STATIC_DRAW for meshes.
    void upload(const void* data, size_t bytes, GLenum usage);
    GLuint id() const { return id_; }

private:
    GLenum target_;
    GLuint id_ = 0;
    size_t capacity_ = 0;
};

// The next mipmap level: sizes halve, rounding down, to at least 1; each texel is the rounded
// mean of its 2x2 block (a side of 1 pairs with itself, an odd side's last texel drops out).
std::vector<uint8_t> halfSize(const uint8_t* pixels, int width, int height, int channels);

class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // An 8-bit texture of 1 (R8) or 4 (RGBA8) channels, rows bottom to top, with mipmaps.
    void create(int width, int height, int channels, const unsigned char* pixels);
    void bind(int unit) const;

private:
    GLuint id_ = 0;
};

class VertexArray {
public:
    VertexArray() = default;
    ~VertexArray();
    VertexArray(const VertexArray&) = delete;
    VertexArray& operator=(const VertexArray&) = delete;
    void bind();

private:
    GLuint id_ = 0;
};

// Float attribute `location` of `components` floats at `offsetBytes` in the bound array buffer;
// a divisor of 1 makes it per instance.
void floatAttribute(GLuint location, int components, size_t strideBytes, size_t offsetBytes,
                    GLuint divisor = 0);

} // namespace engine::gl
