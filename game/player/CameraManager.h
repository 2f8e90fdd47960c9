#pragma once
// Chooses which of the level's three camera rigs shows the game (mission, weapon choice, victory)
// by giving it the highest priority. Level content calls the public switches (also by name from a
// clip event: "EnableMissionCamera", "EnableSelectWeaponCamera").
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rb {

class CameraRig;

class CameraManager final : public Component {
public:
    static constexpr int kLivePriority = 100;
    static constexpr int kIdlePriority = 1;

    void Fields(FieldVisitor& v) override;

    void EnableMissionCamera();
    void EnableSelectWeaponCamera();

private:
    void EnableWinCamera();
    void TurnOffCameras();
    void SetPriorities(int mission, int selectWeapon, int victory);

    Ref<CameraRig> _missionCamera;
    Ref<CameraRig> _selectWeaponCamera;
    Ref<CameraRig> _victoryCamera;
};

}  // namespace rb
