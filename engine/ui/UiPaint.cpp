/*
 * Turns quads, rounded rectangles and radial sweeps into painter calls. Upright or unclipped quads
 * go straight to the painter, while the other shapes are built as triangles in element space and
 * passed to PaintMesh. PaintMesh moves them to root canvas space, cuts them to the clip there and
 * then maps them to the painter. The element's alpha is applied once, by whichever function makes
 * the painter call, so builders pass the colour on without it. All share one static set of
 * buffers, so calls must not run at the same time on several threads.
 */
#include "engine/ui/UiPaint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"

namespace engine::detail {
namespace {

// Reused between calls: drawing allocates nothing once warm.
struct Scratch {
    // PaintMesh clears and fills these two, so its callers must not pass them in as the mesh.
    std::vector<Vertex> out;
    std::vector<int> indices;
    // Source and target of the clipping passes, swapped after each edge.
    std::vector<Vertex> polyA, polyB;
    // The shape builders fill these, and PaintMesh reads them while it writes its own buffers.
    std::vector<Vertex> mesh;
    std::vector<int> meshIndices;
    std::vector<float> ys;
    std::vector<float> angles;
};

Scratch& S() {
    static Scratch s;
    return s;
}

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
    return {Vector2::Lerp(a.position, b.position, t), Vector2::Lerp(a.uv, b.uv, t), Color::LerpUnclamped(a.color, b.color, t)};
}

// Keeps the part of poly on the inner side of one edge: value(v) >= 0.
template <typename F>
void ClipEdge(const std::vector<Vertex>& in, std::vector<Vertex>& out, F value) {
    // The output is cleared before the input is read, so the two must be different vectors. An
    // empty input gives an empty output.
    out.clear();
    size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const Vertex& a = in[i];
        const Vertex& b = in[(i + 1) % n];
        float va = value(a), vb = value(b);
        if (va >= 0) out.push_back(a);
        // The ends lie on different sides, so va - vb cannot be zero. With va = 3 and vb = -1 the
        // cut is at 0.75 of the way from a to b.
        if ((va >= 0) != (vb >= 0)) out.push_back(Lerp(a, b, va / (va - vb)));
    }
}

// Maps a point of local to the matching point of src, as a fraction of the texture. With src from
// 32 to 96 in a texture 128 wide, the middle of local gives 0.5.
Vector2 UvOf(const Texture* texture, Rect src, Rect local, Vector2 p) {
    if (!texture) return {};
    float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    float fx = local.width != 0 ? (p.x - local.x) / local.width : 0;
    float fy = local.height != 0 ? (p.y - local.y) / local.height : 0;
    return {(src.x + fx * src.width) / tw, (src.y + fy * src.height) / th};
}

}  // namespace

void PaintMesh(const UiPaint& p, const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    auto& s = S();
    s.out.clear();
    s.indices.clear();
    // Without indices the vertices are taken three by three; one or two left over are not drawn.
    size_t count = indices.empty() ? vertices.size() : indices.size();
    auto at = [&](size_t k) -> const Vertex& { return vertices[indices.empty() ? k : static_cast<size_t>(indices[k])]; };
    for (size_t k = 0; k + 2 < count; k += 3) {
        s.polyA.clear();
        for (size_t j = 0; j < 3; ++j) {
            Vertex v = at(k + j);
            // The clip rectangle is in root canvas space, so cutting has to happen after this step
            // and before the painter's transform.
            v.position = p.toCanvas.Apply(v.position);
            v.color.a *= p.alpha;
            s.polyA.push_back(v);
        }
        if (p.clip) {
            Rect c = *p.clip;
            // One pass per side of the clip. The number of passes is even, so the result ends up
            // in polyA, where the unclipped case leaves it too.
            ClipEdge(s.polyA, s.polyB, [&](const Vertex& v) { return v.position.x - c.x; });
            ClipEdge(s.polyB, s.polyA, [&](const Vertex& v) { return c.x + c.width - v.position.x; });
            ClipEdge(s.polyA, s.polyB, [&](const Vertex& v) { return v.position.y - c.y; });
            ClipEdge(s.polyB, s.polyA, [&](const Vertex& v) { return c.y + c.height - v.position.y; });
        }
        if (s.polyA.size() < 3) continue;
        int base = static_cast<int>(s.out.size());
        for (auto& v : s.polyA) s.out.push_back({p.canvasToPainter.Apply(v.position), v.uv, v.color});
        // A triangle cut by a rectangle stays convex, so a fan from its first vertex covers it:
        // five vertices give three triangles.
        for (int j = 1; j + 1 < static_cast<int>(s.polyA.size()); ++j) {
            s.indices.push_back(base);
            s.indices.push_back(base + j);
            s.indices.push_back(base + j + 1);
        }
    }
    if (s.indices.empty()) return;
    p.painter->DrawTriangles(texture, s.out, s.indices);
}

void PaintQuad(const UiPaint& p, const Texture* texture, Rect src, Rect local, Color color) {
    Color drawn = color;
    drawn.a *= p.alpha;
    if (drawn.a <= 0 || local.width <= 0 || local.height <= 0) return;
    Rect r = local, s = src;
    if (p.clip) {
        // A turned element cannot be cut by shrinking its rectangle, so it goes through the mesh.
        // The plain colour is passed because PaintMesh multiplies by the alpha itself.
        if (!IsAxisAligned(p.toCanvas)) {
            auto& m = S();
            m.mesh.clear();
            Vector2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
            for (auto& c : corners) m.mesh.push_back({c, UvOf(texture, src, local, c), color});
            static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
            PaintMesh(p, texture, m.mesh, kQuad);
            return;
        }
        // The clip is brought into element space to be compared with the rectangle. A transform
        // without an inverse, such as a zero scale, draws nothing.
        auto inv = p.toCanvas.Inverse();
        if (!inv) return;
        Rect cut;
        if (!Intersect(r, BoxOf(*inv, *p.clip), cut)) return;
        // The source is cut by the same fractions as the target. If 25 to 75 of a 100 wide target
        // remains, a 64 wide source starts 16 further in and is 32 wide.
        float fx0 = (cut.x - r.x) / r.width, fx1 = (cut.x + cut.width - r.x) / r.width;
        float fy0 = (cut.y - r.y) / r.height, fy1 = (cut.y + cut.height - r.y) / r.height;
        s = {src.x + fx0 * src.width, src.y + fy0 * src.height, (fx1 - fx0) * src.width, (fy1 - fy0) * src.height};
        r = cut;
    }
    Matrix2D quad = p.canvasToPainter * p.toCanvas * Painter::QuadOf(r);
    if (texture) p.painter->DrawTexture(*texture, s, quad, drawn);
    else p.painter->FillQuad(quad, drawn);
}

void PaintRounded(const UiPaint& p, const Texture* texture, Rect src, Rect local, std::array<float, 4> radii,
                  Color color) {
    float w = local.width, h = local.height;
    if (w <= 0 || h <= 0) return;
    // Half the shorter side is the limit, so two corners on one side never overlap: 100 by 40
    // allows at most 20.
    float limit = std::min(w, h) * 0.5f;
    for (auto& r : radii) r = std::clamp(r, 0.0f, limit);
    float tl = radii[0], tr = radii[1], br = radii[2], bl = radii[3];
    if (tl <= 0 && tr <= 0 && br <= 0 && bl <= 0) {
        PaintQuad(p, texture, src, local, color);
        return;
    }
    float x0 = local.x, x1 = local.x + w, y0 = local.y, y1 = local.y + h;
    auto& s = S();
    // The shape is built from horizontal rows, each with a left and a right vertex. The heights of
    // all rows are gathered first, because every corner needs its own.
    s.ys.clear();
    s.ys.push_back(y0);
    s.ys.push_back(y1);
    auto arc = [&](float r, bool bottom) {
        if (r <= 0) return;
        // About one step per three pixels of radius: 12 units at a scale of 2 give 8 steps.
        int n = std::clamp(static_cast<int>(std::ceil(r * p.pixelScale / 3)), 2, 24);
        for (int k = 1; k < n; ++k) {
            float a = static_cast<float>(k) / n * kPi * 0.5f;
            // Equal steps of angle put the rows closer together near the top and bottom edges,
            // where the outline moves sideways fastest.
            float d = r * (1 - std::cos(a));
            s.ys.push_back(bottom ? y0 + d : y1 - d);
        }
        s.ys.push_back(bottom ? y0 + r : y1 - r);
    };
    arc(bl, true);
    arc(br, true);
    arc(tl, false);
    arc(tr, false);
    // Clipped upright: cut the band to the clip here, exactly; otherwise the mesh clips.
    bool clipHere = p.clip && IsAxisAligned(p.toCanvas);
    float cx0 = x0, cx1 = x1, cy0 = y0, cy1 = y1;
    if (clipHere) {
        auto inv = p.toCanvas.Inverse();
        if (!inv) return;
        Rect lc = BoxOf(*inv, *p.clip);
        cx0 = std::max(x0, lc.x);
        cx1 = std::min(x1, lc.x + lc.width);
        cy0 = std::max(y0, lc.y);
        cy1 = std::min(y1, lc.y + lc.height);
        if (cx1 <= cx0 || cy1 <= cy0) return;
        // Rows exactly at the cut make the band end there and not at the nearest row of an arc.
        s.ys.push_back(cy0);
        s.ys.push_back(cy1);
    }
    std::sort(s.ys.begin(), s.ys.end());
    // Corners with equal radii add the same heights twice; merging them avoids strips without
    // height.
    s.ys.erase(std::unique(s.ys.begin(), s.ys.end(), [](float a, float b) { return std::fabs(a - b) < 1e-4f; }), s.ys.end());

    auto edge = [](float rBottom, float rTop, float y, float y0, float y1, float x, float sign) {
        // Distance inwards from x of the rounded edge at height y.
        float in = 0;
        // With radius 10, a row 4 above the bottom has dy = 6 and moves in by 10 - 8 = 2. At the
        // bottom it moves in by 10, and from height 10 on by nothing.
        if (rBottom > 0 && y < y0 + rBottom) {
            float dy = y0 + rBottom - y;
            in = rBottom - std::sqrt(std::max(0.0f, rBottom * rBottom - dy * dy));
        } else if (rTop > 0 && y > y1 - rTop) {
            float dy = y - (y1 - rTop);
            in = rTop - std::sqrt(std::max(0.0f, rTop * rTop - dy * dy));
        }
        return x + sign * in;
    };
    s.mesh.clear();
    s.meshIndices.clear();
    Color c{color.r, color.g, color.b, color.a};
    for (float y : s.ys) {
        // The tolerance matches the merge above, which may have kept a neighbour in place of the
        // cut's own row.
        if (clipHere && (y < cy0 - 1e-4f || y > cy1 + 1e-4f)) continue;
        float xl = edge(bl, tl, y, y0, y1, x0, 1), xr = edge(br, tr, y, y0, y1, x1, -1);
        if (clipHere) {
            // Texture coordinates are taken after this clamp, so cutting a row does not shift the
            // picture.
            xl = std::clamp(xl, cx0, cx1);
            xr = std::clamp(xr, cx0, cx1);
        }
        Vector2 l{xl, y}, r{xr, y};
        s.mesh.push_back({l, UvOf(texture, src, local, l), c});
        s.mesh.push_back({r, UvOf(texture, src, local, r), c});
    }
    // Each pair of neighbouring rows makes a strip of two triangles: the first four vertices give
    // 0, 1, 3 and 0, 3, 2.
    for (int k = 0; k + 3 < static_cast<int>(s.mesh.size()); k += 2) {
        int a = k, b = k + 1, cc = k + 3, d = k + 2;
        s.meshIndices.insert(s.meshIndices.end(), {a, b, cc, a, cc, d});
    }
    UiPaint q = p;
    // The band is already cut, so PaintMesh only has to transform it and apply the alpha.
    if (clipHere) q.clip = nullptr;
    PaintMesh(q, texture, s.mesh, s.meshIndices);
}

void PaintRadial(const UiPaint& p, const Texture* texture, Rect src, Rect local, float amount, int origin,
                 bool clockwise, Color color) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || local.width <= 0 || local.height <= 0) return;
    if (amount >= 1) {
        PaintQuad(p, texture, src, local, color);
        return;
    }
    Vector2 c{local.x + local.width * 0.5f, local.y + local.height * 0.5f};
    float hw = local.width * 0.5f, hh = local.height * 0.5f;
    static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kStart[std::clamp(origin, 0, 3)];
    // Angles grow anticlockwise, so a clockwise sweep runs through them downwards.
    float dir = clockwise ? -1.0f : 1.0f;
    float sweep = amount * 360;
    auto& s = S();
    s.angles.clear();
    s.angles.push_back(0);
    // The fan needs a vertex at each corner it passes, or a straight edge would cut that corner
    // off.
    float corners[4] = {std::atan2(hh, hw) * kRad2Deg, std::atan2(hh, -hw) * kRad2Deg, std::atan2(-hh, -hw) * kRad2Deg,
                        std::atan2(-hh, hw) * kRad2Deg};
    for (float a : corners) {
        // Turns a corner's angle into its distance along the sweep; adding 720 keeps the value
        // positive for fmod. Clockwise from the bottom of a square, the corners come at 45, 135,
        // 225 and 315, so half a turn keeps the first two.
        float progress = std::fmod(dir * (a - start) + 720.0f, 360.0f);
        if (progress > 1e-4f && progress < sweep - 1e-4f) s.angles.push_back(progress);
    }
    s.angles.push_back(sweep);
    std::sort(s.angles.begin(), s.angles.end());
    auto point = [&](float progress) {
        float a = (start + dir * progress) * kDeg2Rad;
        float dx = std::cos(a), dy = std::sin(a);
        // The ray ends at whichever side it meets first. A direction nearly parallel to a side
        // skips it, which avoids dividing by almost zero.
        float t = 1e30f;
        if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
        if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
        return Vector2{c.x + dx * t, c.y + dy * t};
    };
    auto& mesh = s.mesh;
    auto& indices = s.meshIndices;
    mesh.clear();
    indices.clear();
    mesh.push_back({c, UvOf(texture, src, local, c), color});
    for (float a : s.angles) {
        Vector2 q = point(a);
        mesh.push_back({q, UvOf(texture, src, local, q), color});
    }
    // Vertex 0 is the centre, and each triangle joins it to two neighbouring points on the
    // outline.
    for (int k = 1; k + 1 < static_cast<int>(mesh.size()); ++k) indices.insert(indices.end(), {0, k, k + 1});
    PaintMesh(p, texture, mesh, indices);
}

}  // namespace engine::detail
