#pragma once
// An engine service that lives with the scene (physics world, tweens, input, renderer) and is called
// at its frame phases. Created on first use through Scene::System<T>().
namespace rb {

class Scene;

class SceneSystem {
public:
    explicit SceneSystem(Scene& scene) : _scene(scene) {}
    virtual ~SceneSystem() = default;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    // Lower runs first within a phase.
    virtual int Priority() const { return 0; }

    virtual void OnInput() {}                  // phase 1
    virtual void OnPhysicsStep(float /*dt*/) {}  // phase 2, after FixedUpdate, once per fixed step
    virtual void OnTweens() {}                 // phase 5
    virtual void OnRender() {}                 // phase 7 (windowed runs and screenshots)
    virtual void OnEndOfFrame() {}             // phase 8, before destruction

    Scene& scene() const { return _scene; }

private:
    Scene& _scene;
};

}  // namespace rb
