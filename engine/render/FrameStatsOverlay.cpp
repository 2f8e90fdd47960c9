// The F3 statistics: frame time, draw calls, triangles, drawn as text into the 2D overlay (the
// glyphs are stb_easy_font's little quads, so no font file or texture is needed).
#include <cstdio>

#include "engine/render/Overlay2D.h"
#include "engine/render/Renderer.h"
#include "engine/core/Scene.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace rb {

namespace {
constexpr float kScale = 2.0f;
constexpr float kMargin = 12.0f;
constexpr Color kPanel{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kText{1.0f, 1.0f, 0.6f, 1.0f};
constexpr size_t kQuadBytes = 64;  // four vertices of x, y, z floats and four colour bytes
}  // namespace

void Renderer::DrawStatsOverlay() {
    char text[256];
    const float ms = _stats.frameSeconds * 1000.0f;
    std::snprintf(text, sizeof text,
                  "frame %.1f ms (%.0f fps)\ndraw calls %d\ntriangles %lld\nrenderers %d (culled %d)\nparticles %d",
                  static_cast<double>(ms), ms > 0.0f ? 1000.0 / static_cast<double>(ms) : 0.0, _stats.drawCalls,
                  static_cast<long long>(_stats.triangles), _stats.meshRenderers, _stats.culledRenderers,
                  _stats.particles);
    if (_statsQuads.empty()) _statsQuads.resize(16384);
    const int quads = stb_easy_font_print(0.0f, 0.0f, text, nullptr, _statsQuads.data(),
                                          static_cast<int>(_statsQuads.size() * sizeof(float)));
    Overlay2D& overlay = scene().System<Overlay2D>();
    const float top = static_cast<float>(_screenSize.y) - kMargin;
    const float width = static_cast<float>(stb_easy_font_width(text)) * kScale;
    const float height = static_cast<float>(stb_easy_font_height(text)) * kScale;
    overlay.AddQuad(nullptr, {kMargin - 6.0f, top - height - 6.0f}, {kMargin + width + 6.0f, top + 6.0f}, kPanel);
    const size_t floatsPerQuad = kQuadBytes / sizeof(float);
    for (int q = 0; q < quads; ++q) {
        // Each glyph quad is an axis-aligned box; corners 0 and 2 are opposite.
        const float* v = &_statsQuads[static_cast<size_t>(q) * floatsPerQuad];
        const float x0 = v[0], y0 = v[1], x1 = v[8], y1 = v[9];
        overlay.AddQuad(nullptr, {kMargin + x0 * kScale, top - y1 * kScale}, {kMargin + x1 * kScale, top - y0 * kScale},
                        kText);
    }
}

}  // namespace rb
