/*
 * Writes the current LevelStats summary into a text when the parent window's canvas goes from
 * hidden to shown, found by comparing each frame with the last.
 */
#include "game/feel/LevelStatsView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/economy/CanvasBasedWindow.h"
#include "game/feel/LevelStats.h"

namespace rb {

namespace {
const ComponentRegistration<LevelStatsView> kRegistration{"LevelStatsView"};
}

void LevelStatsView::Fields(FieldVisitor& v) { v("_text", _text, Required{}); }

void LevelStatsView::OnEnable() {
    _window = GetComponentInParent<CanvasBasedWindow>(true);
    // Taken here so that a window already open is not written again by the next LateUpdate.
    _wasShown = WindowShown();
    Refresh();
}

bool LevelStatsView::WindowShown() const {
    // A missing window or canvas counts as hidden.
    const Canvas* canvas = _window ? _window->canvas() : nullptr;
    return canvas && canvas->enabled();
}

void LevelStatsView::LateUpdate() {
    const bool shown = WindowShown();
    if (shown && !_wasShown) Refresh();
    _wasShown = shown;
}

void LevelStatsView::Refresh() {
    const LevelStats* stats = LevelStats::Current();
    if (_text) _text->SetText(stats ? stats->Summary() : std::string());
}

}  // namespace rb
