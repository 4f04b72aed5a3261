#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Image;

// A picture in memory: 8-bit RGBA pixels, top row first, with the device copy kept in step.
// Code that paints writes into Pixels() and marks what it changed; only that rectangle is
// uploaded before the next draw.
class Texture {
public:
    Texture(int width, int height, std::string name = {});  // transparent black
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Create(int width, int height, std::string name = {});
    static std::shared_ptr<Texture> FromImage(Image image, std::string name = {});
    // PNG or JPEG bytes; none (logged) when they do not decode.
    static std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> bytes, std::string name = {});
    // None (logged) when the file is absent or does not decode.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // width * height * 4 bytes, rows from the top.
    std::span<std::uint8_t> Pixels() { return pixels_; }
    std::span<const std::uint8_t> Pixels() const { return pixels_; }
    // Marks a rectangle of Pixels() (top-left origin, clipped to the picture) as changed.
    void MarkDirty(int x, int y, int width, int height);
    void MarkDirty() { MarkDirty(0, 0, width_, height_); }
    // Copies rgba (width * height * 4 bytes, rows from the top) into the rectangle and marks it.
    void SetPixels(int x, int y, int width, int height, std::span<const std::uint8_t> rgba);
    // Copies a rectangle of an image of the same size (a painted picture) into the same place and
    // marks it; an image of another size replaces the whole picture.
    void CopyFrom(const Image& image, int x, int y, int width, int height);
    // Grows with every change; caches built from the pixels compare it.
    std::uint64_t Version() const { return version_; }

    // The same picture in shades of grey (alpha kept), rebuilt after the pixels change.
    std::shared_ptr<Texture> Greyscale() const;

    // Device side, used by the drawing device only.
    struct DeviceCopy {
        void* handle = nullptr;
        std::uint64_t device = 0;
        bool whole = true;                   // everything must be uploaded
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // changed since the last upload when x1 > x0
        std::uint64_t failedOn = 0;          // the device that refused it, so it is logged once
    };
    DeviceCopy& Device() const { return device_; }

private:
    int width_;
    int height_;
    std::string name_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
    mutable DeviceCopy device_;
    mutable std::shared_ptr<Texture> grey_;
    mutable std::uint64_t greyVersion_ = 0;
};

}  // namespace engine
