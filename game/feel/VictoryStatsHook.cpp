/*
 * Rescans when the scene's object count changes and instantiates the panel under each victory
 * window that has no LevelStatsView below it.
 */
#include "game/feel/VictoryStatsHook.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "game/economy/VictoryWindow.h"
#include "game/feel/LevelStatsView.h"

namespace rb {

namespace {
const ComponentRegistration<VictoryStatsHook> kRegistration{"VictoryStatsHook"};
}

void VictoryStatsHook::Fields(FieldVisitor& v) { v("_panel", _panel, Required{}); }

void VictoryStatsHook::Update() {
    if (scene().objectCount() != _seenObjects) Scan();
}

void VictoryStatsHook::Scan() {
    _found.clear();
    scene().FindObjectsOfType(_found, true);
    for (VictoryWindow* window : _found)
        if (_panel && !window->GetComponentInChildren<LevelStatsView>(true))
            scene().Instantiate(*_panel, &window->transform());
    // Counted after the panels are made, so that they do not set off another scan on the next
    // update.
    _seenObjects = scene().objectCount();
}

}  // namespace rb
