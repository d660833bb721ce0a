#include "platform/render/Renderer.h"

#include "platform/render/Deflate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>

namespace {

// stb's own squeeze took most of a screenshot's start-up; the file is a one-off.
unsigned char* fastZlib(unsigned char* data, int size, int* outSize, int /*quality*/) {
    std::vector<uint8_t> z = engine::deflateFast(data, static_cast<size_t>(size));
    auto* out = static_cast<unsigned char*>(std::malloc(z.size()));
    if (!out) return nullptr;
    std::memcpy(out, z.data(), z.size());
    *outSize = static_cast<int>(z.size());
    return out;
}

} // namespace

#define STBIW_ZLIB_COMPRESS fastZlib
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

glm::u8vec4 PixelImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool writePng(const std::string& path, const PixelImage& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = fmt::format("cannot write {}: the image is empty", path);
        return false;
    }
    // Every row filtered by the row above: trying all five filters a row took longer than the
    // squeeze itself, and on our frames "up" comes out as small as the per-row pick.
    stbi_write_force_png_filter = 2;
    // Encoded in memory, then written and closed with every error checked: stb's own file
    // writer ignores a failed write, so a full disk would pass for success.
    std::string png;
    auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    };
    bool written = false;
    if (stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                               image.width * 4)) {
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
            written = std::fclose(file) == 0 && written;
        }
    }
    if (png.empty() || !written) {
        error = fmt::format("cannot write {}", path);
        return false;
    }
    return true;
}

namespace {

class NullRenderer final : public Renderer {
public:
    bool drawsPixels() const override { return false; }
    void render(const Scene&, const RenderView&, const std::vector<UiQuad>&) override {}
    bool readPixels(PixelImage&) override { return false; }
};

} // namespace

std::unique_ptr<Renderer> createNullRenderer() {
    return std::make_unique<NullRenderer>();
}

} // namespace engine
