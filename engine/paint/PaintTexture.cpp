#include "engine/paint/PaintTexture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

// Pixels are handled as words holding their R, G, B, A bytes as they lie in memory.
std::uint32_t Load(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void Store(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

std::uint32_t Pack(const Rgba& rgba) {
    std::uint32_t v;
    std::memcpy(&v, rgba.data(), 4);
    return v;
}

constexpr int Shift(int channel) { return std::endian::native == std::endian::little ? 8 * channel : 24 - 8 * channel; }
constexpr int Channel(std::uint32_t v, int channel) { return static_cast<int>((v >> Shift(channel)) & 0xFF); }
constexpr std::uint32_t kAlphaMask = std::uint32_t{0xFF} << Shift(3);

// NaN reads as 0.
float Unit(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Unit(v) * 255.0f)); }

Rgba ToRgba(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Equal, or both fully transparent: a pixel nobody can see has no colour worth counting.
int Differs(std::uint32_t a, std::uint32_t b) { return (a != b && ((a | b) & kAlphaMask) != 0) ? 1 : 0; }

// The four channels of a pixel side by side, one to a lane, in memory order (R, G, B, A).
typedef std::uint8_t Bytes __attribute__((vector_size(4)));
typedef std::int16_t Lanes __attribute__((vector_size(8)));
typedef std::uint16_t UnsignedLanes __attribute__((vector_size(8)));

Lanes Spread(std::uint32_t word) {
    Bytes bytes;
    std::memcpy(&bytes, &word, 4);
    return __builtin_convertvector(bytes, Lanes);
}

std::uint32_t Gather(Lanes lanes) {
    Bytes bytes = __builtin_convertvector(lanes, Bytes);
    std::uint32_t word;
    std::memcpy(&word, &bytes, 4);
    return word;
}

// Moves every channel towards the target by its factor/256 of the way, at least one step
// while it is not there, so repeated soft dabs end exactly on the target.
std::uint32_t StepToward(std::uint32_t pixel, std::uint32_t target, Lanes factor) {
    Lanes value = Spread(pixel);
    Lanes d = Spread(target) - value;
    Lanes negative = d < 0;  // all ones where the channel goes down
    UnsignedLanes magnitude = __builtin_convertvector((d ^ negative) - negative, UnsignedLanes);
    // At most 255 * 256 + 255: it fits the lane.
    UnsignedLanes scaled = (magnitude * __builtin_convertvector(factor, UnsignedLanes) + 255) >> 8;
    Lanes step = __builtin_convertvector(scaled, Lanes);
    return Gather(value + ((step ^ negative) - negative));
}

// Uncovering part of the way: every channel moves towards the picture.
std::uint32_t MixToward(std::uint32_t pixel, std::uint32_t target, int factor) {
    // A transparent pixel has no colour to keep: it takes the picture's at once.
    auto colourFactor = static_cast<std::int16_t>((pixel & kAlphaMask) == 0 ? 256 : factor);
    return StepToward(pixel, target, Lanes{colourFactor, colourFactor, colourFactor, static_cast<std::int16_t>(factor)});
}

// Source over: alpha moves towards opaque by the factor, the colour by the share of the new
// alpha that the brush laid down. opaque is the brush colour with full alpha.
std::uint32_t LayOver(std::uint32_t pixel, std::uint32_t opaque, int factor) {
    int oldAlpha = Channel(pixel, 3);
    int alpha = oldAlpha + (((255 - oldAlpha) * factor + 255) >> 8);
    int colourFactor = factor;
    if (oldAlpha != 255 && alpha != 0) colourFactor = std::min(256, (factor * 255 + alpha / 2) / alpha);
    auto c = static_cast<std::int16_t>(colourFactor);
    return StepToward(pixel, opaque, Lanes{c, c, c, static_cast<std::int16_t>(factor)});
}

// Four pixels side by side.
typedef std::uint32_t Quad __attribute__((vector_size(16)));
typedef std::uint64_t QuadHalves __attribute__((vector_size(16)));

bool AllEqual(Quad a, Quad b) {
    auto same = reinterpret_cast<QuadHalves>(a == b);
    return (same[0] & same[1]) == ~std::uint64_t{0};
}

// The picture stretched (nearest pixel) over width x height; the picture itself when it fits.
std::shared_ptr<const Image> Fit(const std::shared_ptr<const Image>& source, int width, int height) {
    if (!source || source->Empty() || width <= 0 || height <= 0) return nullptr;
    if (source->pixels.size() != static_cast<size_t>(source->width) * static_cast<size_t>(source->height) * 4) {
        Log::Error("Paint texture: a picture whose size does not match its pixels is ignored");
        return nullptr;
    }
    if (source->width == width && source->height == height) return source;
    auto fitted = std::make_shared<Image>();
    fitted->width = width;
    fitted->height = height;
    fitted->pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        auto sy = static_cast<size_t>(static_cast<std::int64_t>(y) * source->height / height);
        for (int x = 0; x < width; ++x) {
            auto sx = static_cast<size_t>(static_cast<std::int64_t>(x) * source->width / width);
            std::memcpy(fitted->pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4,
                        source->pixels.data() + (sy * static_cast<size_t>(source->width) + sx) * 4, 4);
        }
    }
    return fitted;
}

constexpr int kFalloffSteps = 256;

// Whole-number bounds without the library's rounding calls, which are slow on plain x86-64.
int CeilToInt(float v) {
    int i = static_cast<int>(v);
    return static_cast<float>(i) < v ? i + 1 : i;
}
int FloorToInt(float v) {
    int i = static_cast<int>(v);
    return static_cast<float>(i) > v ? i - 1 : i;
}

}  // namespace

PaintTexture::PaintTexture(int width, int height) { Resize(width, height); }

std::uint32_t PaintTexture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    const auto* p = image_.pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x)) * 4;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void PaintTexture::Resize(int width, int height) {
    image_.width = std::clamp(width, 0, Image::kMaxSide);
    image_.height = std::clamp(height, 0, Image::kMaxSide);
    image_.pixels.assign(static_cast<size_t>(image_.width) * static_cast<size_t>(image_.height) * 4, 0);
    referenceColor_ = 0;
    Refit();
    Recount();
    MarkAll();
}

void PaintTexture::Clear() { Fill(Color::Clear()); }

void PaintTexture::Fill(Color color) {
    const std::uint32_t word = Pack(ToRgba(color));
    for (size_t i = 0; i < image_.pixels.size(); i += 4) Store(image_.pixels.data() + i, word);
    referenceColor_ = word;
    Recount();
    MarkAll();
}

bool PaintTexture::SetImage(Image image) {
    if (image.width < 0 || image.height < 0 || image.width > Image::kMaxSide || image.height > Image::kMaxSide ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Log::Error("Paint texture: a picture whose size does not match its pixels was refused");
        return false;
    }
    bool resized = image.width != Width() || image.height != Height();
    image_ = std::move(image);
    if (resized) Refit();
    Recount();
    MarkAll();
    return true;
}

void PaintTexture::SetBase(std::shared_ptr<const Image> base) {
    base_ = std::move(base);
    baseFit_ = Fit(base_, Width(), Height());
}

bool PaintTexture::MatchBaseSize() {
    if (!HasBase()) return false;
    Resize(base_->width, base_->height);
    return true;
}

void PaintTexture::SetReference(std::shared_ptr<const Image> reference) {
    reference_ = std::move(reference);
    // The easel counts against the picture it uncovers: one stretched copy serves both.
    referenceFit_ = reference_ && reference_ == base_ ? baseFit_ : Fit(reference_, Width(), Height());
    Recount();
}

void PaintTexture::Refit() {
    baseFit_ = Fit(base_, Width(), Height());
    referenceFit_ = reference_ && reference_ == base_ ? baseFit_ : Fit(reference_, Width(), Height());
}

void PaintTexture::Recount() {
    changed_ = 0;
    const std::uint8_t* pixel = image_.pixels.data();
    const std::uint8_t* ref = referenceFit_ ? referenceFit_->pixels.data() : nullptr;
    for (size_t i = 0; i < image_.pixels.size(); i += 4)
        changed_ += Differs(Load(pixel + i), ref ? Load(ref + i) : referenceColor_);
}

void PaintTexture::MarkAll() {
    dirty_ = {0, 0, Width(), Height()};
    ++version_;
}

PixelRect PaintTexture::TakeDirty() {
    PixelRect taken = dirty_;
    dirty_ = {};
    return taken;
}

const std::vector<std::uint16_t>& PaintTexture::Falloff(float radius, float hardness, int strength) {
    if (radius == falloffRadius_ && hardness == falloffHardness_ && strength == falloffStrength_) return falloff_;
    falloffRadius_ = radius;
    falloffHardness_ = hardness;
    falloffStrength_ = strength;
    // Step k holds the strength at the squared distance inner² + k/steps of the way to radius².
    const float inner = radius * hardness;
    const float inner2 = inner * inner;
    const float span = radius * radius - inner2;
    falloff_.assign(kFalloffSteps + 1, 0);
    for (int k = 0; k <= kFalloffSteps && span > 0; ++k) {
        float d = std::sqrt(inner2 + span * static_cast<float>(k) / kFalloffSteps);
        float weight = std::clamp((radius - d) / (radius - inner), 0.0f, 1.0f);
        falloff_[static_cast<size_t>(k)] = static_cast<std::uint16_t>(weight * static_cast<float>(strength) + 0.5f);
    }
    return falloff_;
}

int PaintTexture::Paint(const SphereBrush& brush, Vector2 center) {
    // Far past any texture's diagonal a radius means the same; capped, its square stays finite.
    const float radius = std::min(brush.radius, 1e5f);
    const float hardness = std::isnan(brush.hardness) ? 1.0f : Unit(brush.hardness);
    const int strength = static_cast<int>(std::lround(Unit(brush.color.a) * 256.0f));
    if (!(radius > 0) || strength == 0 || TotalCount() == 0 || !std::isfinite(center.x) ||
        !std::isfinite(center.y))
        return 0;
    const bool uncover = brush.mode == BrushMode::Uncover;
    if (uncover && !baseFit_) return 0;
    const Rgba rgba = ToRgba(brush.color);
    const std::uint32_t opaque = Pack({rgba[0], rgba[1], rgba[2], 255});
    const Quad opaqueQuad{opaque, opaque, opaque, opaque};
    const std::uint32_t uniform = referenceColor_;
    const std::uint8_t* basePixels = uncover ? baseFit_->pixels.data() : nullptr;
    const std::uint8_t* refPixels = referenceFit_ ? referenceFit_->pixels.data() : nullptr;

    const float inner = radius * hardness;
    const float r2 = radius * radius;
    const float inner2 = inner * inner;
    const std::uint16_t* falloff = Falloff(radius, hardness, strength).data();
    const float toStep = r2 > inner2 ? static_cast<float>(kFalloffSteps) / (r2 - inner2) : 0.0f;

    // Pixel centres at i + 0.5 within the radius.
    const int width = Width();
    const float columns = static_cast<float>(width);
    const float rows = static_cast<float>(Height());
    const int y0 = std::max(0, CeilToInt(std::clamp(center.y - radius - 0.5f, -1.0f, rows)));
    const int y1 = std::min(Height() - 1, FloorToInt(std::clamp(center.y + radius - 0.5f, -1.0f, rows)));
    int changedPixels = 0;
    std::int64_t changed = changed_;
    int minX = width, maxX = -1, minY = -1, maxY = -1;
    for (int y = y0; y <= y1; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - center.y;
        const float dy2 = dy * dy;
        if (dy2 > r2) continue;
        const float half = std::sqrt(r2 - dy2);
        const int x0 = std::max(0, CeilToInt(std::clamp(center.x - half - 0.5f, -1.0f, columns)));
        const int x1 = std::min(width - 1, FloorToInt(std::clamp(center.x + half - 0.5f, -1.0f, columns)));
        if (x0 > x1) continue;
        // The core, where the brush acts fully and no distance is needed.
        int c0 = x1 + 1, c1 = x1;
        if (dy2 <= inner2) {
            const float coreHalf = std::sqrt(inner2 - dy2);
            c0 = std::max(x0, CeilToInt(std::clamp(center.x - coreHalf - 0.5f, -1.0f, columns)));
            c1 = std::min(x1, FloorToInt(std::clamp(center.x + coreHalf - 0.5f, -1.0f, columns)));
        }

        const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        std::uint8_t* row = image_.pixels.data() + rowStart;
        const std::uint8_t* baseRow = basePixels ? basePixels + rowStart : nullptr;
        const std::uint8_t* refRow = refPixels ? refPixels + rowStart : nullptr;
        int rowFirst = -1, rowLast = -1, rowChanged = 0;
        // One pixel under the brush; only the rim needs its distance, and only when the pixel
        // is not already where the brush takes it.
        auto dab = [&](int x, bool rim) __attribute__((always_inline)) {
            const size_t at = static_cast<size_t>(x) * 4;
            const std::uint32_t old = Load(row + at);
            const std::uint32_t target = uncover ? Load(baseRow + at) : opaque;
            if (old == target) return;
            int factor = strength;
            if (rim) {
                const float dx = static_cast<float>(x) + 0.5f - center.x;
                const float d2 = dx * dx + dy2;
                if (d2 > r2) return;
                if (d2 > inner2) factor = falloff[std::min(kFalloffSteps, static_cast<int>((d2 - inner2) * toStep))];
                if (factor == 0) return;
            }
            const std::uint32_t next =
                factor >= 256 ? target : (uncover ? MixToward(old, target, factor) : LayOver(old, target, factor));
            const std::uint32_t ref = refRow ? Load(refRow + at) : uniform;
            changed += Differs(next, ref) - Differs(old, ref);
            Store(row + at, next);
            ++rowChanged;
            if (rowFirst < 0) rowFirst = x;
            rowLast = x;
        };
        // Four pixels at a time are passed over when they are all where the brush takes them:
        // most of a dab lands where the brush has been before.
        auto settled = [&](int x) __attribute__((always_inline)) {
            const size_t at = static_cast<size_t>(x) * 4;
            Quad pixels, targets;
            std::memcpy(&pixels, row + at, 16);
            if (uncover) std::memcpy(&targets, baseRow + at, 16);
            else targets = opaqueQuad;
            return AllEqual(pixels, targets);
        };
        auto run = [&](int from, int to, bool rim) __attribute__((always_inline)) {
            int x = from;
            for (; x + 3 <= to; x += 4) {
                if (settled(x)) continue;
                dab(x, rim);
                dab(x + 1, rim);
                dab(x + 2, rim);
                dab(x + 3, rim);
            }
            for (; x <= to; ++x) dab(x, rim);
        };
        run(x0, std::min(c0, x1 + 1) - 1, true);
        run(c0, c1, false);
        run(std::max(c1 + 1, c0), x1, true);
        if (rowFirst >= 0) {
            changedPixels += rowChanged;
            minX = std::min(minX, rowFirst);
            maxX = std::max(maxX, rowLast);
            if (minY < 0) minY = y;
            maxY = y;
        }
    }
    changed_ = changed;
    if (changedPixels > 0) {
        dirty_.Add({minX, minY, maxX + 1, maxY + 1});
        ++version_;
    }
    return changedPixels;
}

}  // namespace engine
