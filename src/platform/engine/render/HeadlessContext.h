#pragma once

#include <memory>
#include <string>

#include "engine/render/GraphicsContext.h"

namespace engine {

class Log;

// A GL context without a display: EGL on Mesa's surfaceless platform (or a
// pbuffer on the default display), so tests, benchmarks and `--headless
// --screenshot` render in software. Nothing is shown; the renderer's
// framebuffer is read back.
class HeadlessContext final : public GraphicsContext {
public:
    enum class Api { DesktopGL33, GLES30 };

    // nullptr, and one line in the log naming what was missing.
    static std::unique_ptr<HeadlessContext> create(glm::ivec2 size, Log& log, Api api = Api::DesktopGL33);
    ~HeadlessContext() override;

    glm::ivec2 drawableSize() const override { return size_; }
    void resize(glm::ivec2 size) { size_ = size; }
    bool gles() const override { return api_ == Api::GLES30; }
    std::string describe() const override { return description_; }

    struct Egl;
    HeadlessContext(std::unique_ptr<Egl> egl, glm::ivec2 size, Api api, std::string description);

private:
    std::unique_ptr<Egl> egl_;
    glm::ivec2 size_;
    Api api_;
    std::string description_;
};

}  // namespace engine
