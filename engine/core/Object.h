#pragma once
// Base of everything the scene owns (game objects and components). Each object carries a shared
// life record so that Ref<T> can tell, without owning it, whether the object still exists.
#include <memory>

namespace rb {

class Object;

namespace detail {
struct ObjectLife {
    Object* object = nullptr;  // null once the object is destroyed
};
}  // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    bool IsAlive() const { return _life->object != nullptr; }
    const std::shared_ptr<detail::ObjectLife>& Life() const { return _life; }

protected:
    Object();

private:
    friend class Scene;
    friend class GameObject;
    void MarkDestroyed() { _life->object = nullptr; }

    std::shared_ptr<detail::ObjectLife> _life;
};

}  // namespace rb
