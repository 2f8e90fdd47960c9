#pragma once
// A hit flash for meshes: the emission colour of one renderer's own material glows up to the hit
// colour and fades back to the base colour, each half over the hit duration.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace rb {

class MeshRenderer;

class EmissionChangeView : public Component {
public:
    void Fields(FieldVisitor& v) override;

    virtual void Animate();

private:
    static Tween TweenEmission(MeshRenderer& renderer, const Color& to, float seconds);

    Ref<MeshRenderer> _renderer;
    Color _hitColor = Color::White();
    float _hitDuration = 0.1f;
    Color _baseColor{0, 0, 0, 1};
};

}  // namespace rb
