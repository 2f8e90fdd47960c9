#include "game/road/CarPart.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/core/Helper.h"

namespace rb {

namespace {
const ComponentRegistration<CarPart> kRegistration{"CarPart"};
}

void CarPart::Fields(FieldVisitor& v) {
    v("_detachablePart", _detachablePart);
    v("_reColorablePart", _reColorablePart);
    v("_reColorableMaterialIndex", _reColorableMaterialIndex, Min{0.0f});
    v("_innerHp", _innerHp, Min{0.0f});  // 0: the car's value
}

void CarPart::CheckContent(ContentCheck& check) const {
    // A bullet hurts the body its collider moves with: without a body of its own the part's hits
    // would land on the car's body, and the part could neither fall off nor fly from the blast.
    if (!GetComponent<Rigidbody>()) check.Error("", "a car part needs a Rigidbody on its own object");
    if (_reColorablePart && !GetComponent<MeshRenderer>())
        check.Error("_reColorablePart", "a recoloured part needs a MeshRenderer on its own object");
}

void CarPart::Awake() {
    _rigidbody = GetComponent<Rigidbody>();
    // It rides with the car until it falls off or the car explodes.
    if (_rigidbody) _rigidbody->SetKinematic(true);
}

int CarPart::MaxHitPoints() const { return _parent ? _parent->MaxHitPoints() : 0; }
int CarPart::CurrentHitPoints() const { return _parent ? _parent->CurrentHitPoints() : 0; }
bool CarPart::IsAlive() const { return _parent && _parent->IsAlive(); }

CarPart& CarPart::SetParent(IDamageable& parent) {
    _parent = Ref<IDamageable>(parent);
    return *this;
}

CarPart& CarPart::SetColor(const Color& color) {
    if (!_reColorablePart) return *this;
    if (MeshRenderer* renderer = Renderer()) renderer->material(RecolorableIndex(*renderer)).SetColor(color);
    return *this;
}

CarPart& CarPart::SetPartHitPoints(int partHp) {
    if (_innerHp == 0) _innerHp = partHp;
    return *this;
}

void CarPart::TakeDamage(int damage, BulletType bulletType) {
    if (!IsAlive()) return;
    OnTakeDamage.Raise(damage, bulletType);
    if (!_detachablePart) return;
    _innerHp -= damage;
    if (_innerHp > 0) return;
    // A part already off is still at 0 or below: every later hit throws it again. The car and the
    // wheel spinner stopped listening at the first fall; the loss-of-control watch has not.
    OnDeath.Raise(*this, bulletType);
    PlayFallOff();
}

void CarPart::ChangeColor(const Color& color, float timer) {
    if (!_reColorablePart) return;
    MeshRenderer* renderer = Renderer();
    if (!renderer) return;
    const int index = RecolorableIndex(*renderer);
    Tween::To<Color>(
        *renderer, [renderer, index] { return renderer->material(index).color(); },
        [renderer, index](Color c) { renderer->material(index).SetColor(c); }, color, timer);
}

void CarPart::RotateAround(float rotationSpeed) {
    Transform& t = transform();
    const float degrees = scene().time().deltaTime * rotationSpeed;
    t.SetRotation(math::AngleAxis(degrees, t.right()) * t.rotation());
}

void CarPart::AddExplosionForce(float force, const Vector3& position, float radius) {
    if (!gameObject().activeInHierarchy() || !_rigidbody) return;
    _rigidbody->SetKinematic(false);
    _rigidbody->AddExplosionImpulse(force, position, radius, 0.0f);
}

void CarPart::PlayFallOff() {
    if (_rigidbody) {
        _rigidbody->SetKinematic(false);
        const Vector2 c = Random::InsideUnitCircle();
        _rigidbody->AddImpulseAtPosition(Vector3(c.x, 1.0f + c.y, 0.0f) * kFallOffImpulse, _rigidbody->position());
    }
    // The first fall sets the part's end; falling again does not put it off.
    if (!_removal) _removal = StartSequence(RemoveFallenPart());
}

Sequence CarPart::RemoveFallenPart() {
    co_await Helper::GetWait(kFallenLifetime);
    Destroy(gameObject());
}

MeshRenderer* CarPart::Renderer() {
    if (!_renderer) _renderer = GetComponent<MeshRenderer>();
    return _renderer.Get();
}

// A renderer paints a submesh it has no material for with its last one, so a part whose renderer
// has fewer materials than the index wears the car's colour on that last material.
int CarPart::RecolorableIndex(MeshRenderer& renderer) const {
    if (renderer.materialCount() == 0) renderer.material();  // gives it its one white material
    return std::min(_reColorableMaterialIndex, renderer.materialCount() - 1);
}

}  // namespace rb
