/*
 * Opens and closes the off-screen device, draws frames on request and turns them into images and
 * PNG files. The render system holds two pointers: the device in use, and an owning one set only
 * for a device opened here, so a device in use without an owner belongs to a window. Capturing
 * reuses an open off-screen device or draws into a temporary one; saving a screenshot builds on
 * that, then encodes and writes.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {

using detail::RenderSystem;

bool Graphics::OpenOffscreen(int width, int height) {
    auto& rs = RenderSystem::Get();
    if (rs.device && !rs.ownedDevice) {
        Log::Error("Graphics::OpenOffscreen: a window is open");
        return false;
    }
    // Made before the old device is let go, so a refused size leaves the current device and screen
    // size as they were.
    auto device = detail::Device::CreateOffscreen(width, height);
    if (!device) return false;
    rs.ownedDevice = std::move(device);
    // The assignment above destroys any earlier off-screen device, so the plain pointer has to be
    // set again at once.
    rs.device = rs.ownedDevice.get();
    Screen::SetSize(width, height);
    return true;
}

void Graphics::Close() {
    auto& rs = RenderSystem::Get();
    // With a window open there is no owned device, and its device is left alone.
    if (!rs.ownedDevice) return;
    // Cleared first, so the shared pointer does not refer to a device that is being destroyed.
    rs.device = nullptr;
    rs.ownedDevice.reset();
    rs.drawEveryFrame = false;
}

bool Graphics::IsOpen() { return RenderSystem::Get().device != nullptr; }

std::string Graphics::DeviceName() {
    auto* d = RenderSystem::Get().device;
    return d ? d->Name() : std::string();
}

void Graphics::SetDrawEveryFrame(bool on) { RenderSystem::Get().drawEveryFrame = on; }

bool Graphics::DrawFrame() {
    auto& rs = RenderSystem::Get();
    if (!rs.device) return false;
    rs.Draw(*rs.device);
    return true;
}

std::optional<Image> Graphics::Capture() {
    auto& rs = RenderSystem::Get();
    if (rs.device && rs.device->IsOffscreen()) {
        // Drawn afresh, so the picture shows the scene as it is now and not the last frame.
        rs.Draw(*rs.device);
        return rs.device->Read();
    }
    // A window (or nothing) is open: draw into a surface of our own so the picture is the
    // screen's size whatever the window's size, and the same as a headless run's.
    auto surface = detail::Device::CreateOffscreen(Screen::Width(), Screen::Height());
    // Refused when the screen has a side of zero or one above the image limit.
    if (!surface) return std::nullopt;
    rs.Draw(*surface);
    return surface->Read();
}

bool Graphics::SaveScreenshot(const std::filesystem::path& path) {
    auto image = Capture();
    if (!image) {
        Log::Error("Screenshot " + path.string() + ": nothing could be drawn");
        return false;
    }
    auto png = Image::EncodePng(*image);
    if (!png) {
        Log::Error("Screenshot " + path.string() + ": PNG encoding failed");
        return false;
    }
    if (!Files::WriteBytes(path, *png)) {
        Log::Error("Screenshot " + path.string() + ": could not be written");
        return false;
    }
    return true;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path) { return Graphics::SaveScreenshot(path); }

std::vector<Ref<Renderer>> Graphics::DrawOrder() {
    std::vector<Ref<Renderer>> out;
    for (const auto& e : RenderSystem::Get().Sorted()) out.push_back(Ref<Renderer>(e.renderer));
    return out;
}

void Graphics::SortRenderers() { RenderSystem::Get().Sort(); }
size_t Graphics::RendererCount() { return RenderSystem::Get().Count(); }
int Graphics::LastDrawnCount() { return RenderSystem::Get().lastDrawn; }

}  // namespace engine
