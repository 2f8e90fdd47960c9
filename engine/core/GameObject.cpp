/*
 * Keeps an object's own state in step with its scene: a new tag passes through the scene's tag
 * index, a changed active flag through its refresh, and an added component is announced once it is
 * stored.
 */
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Scene.h"

namespace rb {

GameObject::GameObject(Scene& scene, std::string name, bool isTemplate)
    : _scene(&scene), _name(std::move(name)), _isTemplate(isTemplate) {
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    _transform = transform.get();
    // Pushed first, so slot 0 is the Transform and tree copying can start at slot 1.
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
    if (tag == _tag) return;
    // Unindexing is given only the object, so it runs while the old tag is still set.
    if (IsAlive()) _scene->UnindexTag(*this);
    _tag = std::move(tag);
    if (IsAlive()) _scene->IndexTag(*this);
}

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    if (layer >= 0 && layer < 32) _layer = layer;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    _scene->RefreshActive(*this);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref._gameObject = this;
    _components.push_back(std::move(component));
    _scene->OnComponentAdded(ref);
    return ref;
}

}  // namespace rb
