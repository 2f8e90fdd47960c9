#pragma once
// The scene's input service: at the input phase it asks its driver for the frame's touches, mouse
// and keys and keeps them for `Input` to read. Without a driver nothing is ever pressed.
#include <memory>
#include <utility>

#include "engine/core/SceneSystem.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputState.h"

namespace rb {

class InputSystem final : public SceneSystem {
public:
    // Input comes first in the input phase: the UI's pointer events read it right after.
    static constexpr int kPriority = -1000;

    explicit InputSystem(Scene& scene) : SceneSystem(scene) {}

    int Priority() const override { return kPriority; }
    void OnInput() override;

    void SetDriver(std::unique_ptr<InputDriver> driver) { _driver = std::move(driver); }
    template <class D, class... Args>
    D& UseDriver(Args&&... args) {
        auto owned = std::make_unique<D>(std::forward<Args>(args)...);
        D& ref = *owned;
        _driver = std::move(owned);
        return ref;
    }
    InputDriver* driver() const { return _driver.get(); }

    const InputState& state() const { return _state; }
    // Headless runs choose their screen; a window's driver follows the window.
    void SetScreenSize(Vector2Int size) { _state.screenSize = size; }

private:
    std::unique_ptr<InputDriver> _driver;
    InputState _state;
};

}  // namespace rb
