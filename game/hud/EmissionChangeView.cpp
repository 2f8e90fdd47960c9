#include "game/hud/EmissionChangeView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Material.h"

namespace rb {

namespace {
const ComponentRegistration<EmissionChangeView> kRegistration{"EmissionChangeView"};
}

void EmissionChangeView::Animate() {
    if (!_renderer) return;
    // The way back is started from the view, which may be gone by then while its renderer lives on.
    TweenEmission(_hitColor).OnComplete([self = Ref<EmissionChangeView>(this)] {
        if (self) self->TweenEmission(self->_baseColor);
    });
}

// The renderer's own material copy: one mesh flashing never lights the others that share its look.
Tween EmissionChangeView::TweenEmission(const Color& to) {
    if (!_renderer) return Tween();
    MeshRenderer& renderer = *_renderer;
    return Tween::To<Color>(
        renderer, [&renderer] { return renderer.material().GetColor(Material::kEmissionColor); },
        [&renderer](Color c) { renderer.material().SetColor(Material::kEmissionColor, c); }, to, _hitDuration);
}

}  // namespace rb
