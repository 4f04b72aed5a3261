/*
 * Creates the drawing devices and tracks which of them still exist. Each device puts its id in a
 * shared list and a texture copy carries an id too, so releasing a copy can check that its device
 * is alive before touching SDL. Taking a new id makes copies tagged with the old one count as
 * dead, just as destroying the device does.
 */
#include "engine/render/Device.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SdlDevice.h"
#include "engine/render/SoftwareDevice.h"

namespace engine::detail {
namespace {

std::vector<std::uint64_t>& LiveDevices() {
    // Never destroyed, so devices and textures torn down at process exit can still use the list.
    static auto* live = new std::vector<std::uint64_t>();
    return *live;
}

std::uint64_t g_nextDeviceId = 1;

bool DeviceAlive(std::uint64_t id) {
    auto& live = LiveDevices();
    return std::find(live.begin(), live.end(), id) != live.end();
}

}  // namespace

// SDL frees a renderer's textures along with the renderer, so destroying a handle whose device has
// gone would free it twice. The fields are cleared either way, which makes a second call harmless.
void ReleaseDeviceCopy(Texture::DeviceCopy& copy) {
    if (copy.handle && DeviceAlive(copy.device)) SDL_DestroyTexture(static_cast<SDL_Texture*>(copy.handle));
    copy.handle = nullptr;
    copy.device = 0;
    copy.whole = true;
}

Device::Device(std::string name, int width, int height, bool offscreen)
    : name_(std::move(name)), width_(width), height_(height), offscreen_(offscreen) {
    NewId();
}

Device::~Device() { std::erase(LiveDevices(), id_); }

void Device::NewId() {
    if (id_) std::erase(LiveDevices(), id_);
    // Ids start at 1 and are not reused; 0 means no device.
    id_ = g_nextDeviceId++;
    LiveDevices().push_back(id_);
}

std::unique_ptr<Device> Device::CreateOffscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        Log::Error("Off-screen frame of " + std::to_string(width) + "x" + std::to_string(height) + " refused");
        return nullptr;
    }
    return std::make_unique<SoftwareDevice>(width, height, nullptr);
}

std::unique_ptr<Device> Device::CreateForWindow(SDL_Window* window, int width, int height) {
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(r, &info);
        return std::make_unique<SdlDevice>(r, info.name ? info.name : "accelerated", width, height);
    }
    Log::Message(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        Log::Error(std::string("Window renderer: ") + SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SoftwareDevice>(width, height, r);
}

}  // namespace engine::detail
