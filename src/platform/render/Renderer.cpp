#include "platform/render/Renderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <fmt/format.h>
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
    // Fast deflate: a level-8 squeeze of one frame costs more than the whole start-up's drawing,
    // for files about a fifth smaller.
    stbi_write_png_compression_level = 1;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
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
