#include "game/hud/EmissionChangeView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/AnimationEvents.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace rb {

namespace {
const ComponentRegistration<EmissionChangeView> kRegistration{"EmissionChangeView"};
}

void EmissionChangeView::Fields(FieldVisitor& v) {
    v("_renderer", _renderer, Required{});
    v("_hitColor", _hitColor);
    v("_hitDuration", _hitDuration, Min{0.0f});
    v("_baseColor", _baseColor);
}

// Registered for clip events: a hit animation can flash the mesh by name.
const AnimationEventMethod<EmissionChangeView> kAnimateEvent{"Animate", &EmissionChangeView::Animate};

void EmissionChangeView::Animate() {
    if (!_renderer) return;
    // The way back needs only the renderer, so a view destroyed mid-flash never leaves its mesh
    // glowing.
    TweenEmission(*_renderer, _hitColor, _hitDuration)
        .OnComplete([renderer = _renderer, base = _baseColor, seconds = _hitDuration] {
            if (renderer) TweenEmission(*renderer, base, seconds);
        });
}

// The renderer's own material copy: one mesh flashing never lights the others that share its look.
Tween EmissionChangeView::TweenEmission(MeshRenderer& renderer, const Color& to, float seconds) {
    return Tween::To<Color>(
        renderer, [&renderer] { return renderer.material().GetColor(Material::kEmissionColor); },
        [&renderer](Color c) { renderer.material().SetColor(Material::kEmissionColor, c); }, to, seconds);
}

}  // namespace rb
