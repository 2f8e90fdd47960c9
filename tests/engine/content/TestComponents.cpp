/*
 * Registers the test components and the settings asset under the type names that content text
 * uses, and resolves "mesh" references by name. The registrations are constants at namespace
 * scope, so linking this file in is enough and no test has to call a setup function. Waker's
 * callbacks append to one log shared by the whole process, so a test clears it before it reads it.
 */
#include "tests/engine/content/TestComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace rb::contenttest {

namespace {
const ComponentRegistration<Probe> kProbe{"Probe"};
const ComponentRegistration<Thing> kThing{"Thing"};
const ComponentRegistration<Needy> kNeedy{"Needy"};
const ComponentRegistration<Waker> kWaker{"Waker"};
const AssetRegistration<TestSettings> kSettings{"TestSettings"};

// Each success makes a new mesh. An unknown name returns null and leaves the reason in error.
std::shared_ptr<Asset> FindMesh(std::string_view name, const std::filesystem::path&, std::string& error) {
    if (name != "box" && name != "sphere") {
        error = "there is no primitive mesh \"" + std::string(name) + "\" (box, sphere)";
        return nullptr;
    }
    auto mesh = std::make_shared<TestMesh>();
    mesh->shape = std::string(name);
    return mesh;
}
const AssetResolverRegistration<TestMesh> kMeshes{"mesh", &FindMesh};
}  // namespace

// Created on the first call, so it does not depend on the order in which static objects are set
// up.
std::vector<std::string>& Waker::log() {
    static std::vector<std::string> entries;
    return entries;
}

void Waker::Awake() {
    std::string entry = gameObject().name() + ".Awake";
    // A peer not yet active is written as such: a scene's objects are all active before any wakes.
    if (GameObject* peer = _peer.Get())
        entry += "(peer=" + peer->name() + (peer->activeInHierarchy() ? "" : ", inactive") + ")";
    log().push_back(entry);
}

void Waker::OnEnable() { log().push_back(gameObject().name() + ".OnEnable"); }

void Waker::OnDestroy() { log().push_back(gameObject().name() + ".OnDestroy"); }

}  // namespace rb::contenttest
