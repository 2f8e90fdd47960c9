#include "game/core/VibrationHandler.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SingleInstance.h"
#include "engine/services/Haptics.h"

namespace rb {

namespace {
const ComponentRegistration<VibrationHandler> kRegistration{"VibrationHandler"};

}  // namespace

int VibrationHandler::PriorityOf(MyHapticTypes type) {
    for (size_t i = 0; i < kPriority.size(); ++i)
        if (kPriority[i] == type) return static_cast<int>(i);
    return -1;
}

// Made on first use when no level placed one; it survives scene loads as a device service would.
VibrationHandler* VibrationHandler::Instance() {
    if (VibrationHandler* handler = SingleInstance<VibrationHandler>::Get()) return handler;
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    GameObject& object = scene->CreateGameObject(std::string(kObjectName));
    scene->DontDestroyOnLoad(object);
    return &object.AddComponent<VibrationHandler>();  // registers itself as it wakes
}

std::string_view VibrationHandler::PresetOf(MyHapticTypes type) {
    const auto index = static_cast<size_t>(type);
    return index < kPresets.size() ? kPresets[index] : kPresets[0];
}

// A frame rarely asks for more than a few pulses; the list keeps its room once it has grown.
void VibrationHandler::Awake() {
    SingleInstance<VibrationHandler>::Register(*this);
    _requests.reserve(16);
}

void VibrationHandler::Request(MyHapticTypes type) {
    _requests.push_back(type);
    _pending = true;
}

void VibrationHandler::LateUpdate() {
    if (!_pending) return;
    _pending = false;
    int chosen = -1;
    for (MyHapticTypes type : _requests) chosen = std::max(chosen, PriorityOf(type));
    if (chosen >= 0) Haptics::Play(PresetOf(kPriority[static_cast<size_t>(chosen)]));
    _requests.clear();
}

}  // namespace rb
