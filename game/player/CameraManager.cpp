/*
 * Switches between three camera rigs purely by priority. Each public or private switch hands a
 * full set of three values to SetPriorities, so the outcome never depends on which rig was live
 * before. Two of the switches are also registered as animation events.
 */
#include "game/player/CameraManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/AnimationEvents.h"
#include "engine/render/CameraRig.h"

namespace rb {

namespace {
const ComponentRegistration<CameraManager> kRegistration{"CameraManager"};
const AnimationEventMethod<CameraManager> kMissionEvent{"EnableMissionCamera", &CameraManager::EnableMissionCamera};
const AnimationEventMethod<CameraManager> kSelectWeaponEvent{"EnableSelectWeaponCamera",
                                                             &CameraManager::EnableSelectWeaponCamera};
}  // namespace

void CameraManager::Fields(FieldVisitor& v) {
    v("_missionCamera", _missionCamera, Required{});
    v("_selectWeaponCamera", _selectWeaponCamera, Required{});
    v("_victoryCamera", _victoryCamera, Required{});
}

// Gives mission 100 and the other two 1.
void CameraManager::EnableMissionCamera() { SetPriorities(kLivePriority, kIdlePriority, kIdlePriority); }

void CameraManager::EnableSelectWeaponCamera() { SetPriorities(kIdlePriority, kLivePriority, kIdlePriority); }

// Kept for level content that shows the victory rig; no game code asks for it.
void CameraManager::EnableWinCamera() { SetPriorities(kIdlePriority, kIdlePriority, kLivePriority); }

// All three end up equal at 1, so none of them outranks the others.
void CameraManager::TurnOffCameras() { SetPriorities(kIdlePriority, kIdlePriority, kIdlePriority); }

void CameraManager::SetPriorities(int mission, int selectWeapon, int victory) {
    // Each rig is tested on its own, so a missing one does not keep the others from changing.
    if (_missionCamera) _missionCamera->SetPriority(mission);
    if (_selectWeaponCamera) _selectWeaponCamera->SetPriority(selectWeapon);
    if (_victoryCamera) _victoryCamera->SetPriority(victory);
}

}  // namespace rb
