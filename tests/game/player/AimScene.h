#pragma once
// The player's aiming as a level sets it up, without the player itself: a camera at eye height
// looking down +Z, the game's crosshair and hit marker on a pixel canvas, the drag input, and a
// PlayerAim whose aim target lives in a space turned so that its local x points forward and its
// local z to the left (a drag to the right lowers z, as the game's content has it).
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/combat/LayersIds.h"
#include "game/hud/CrossHair.h"
#include "game/hud/DamageCross.h"
#include "game/player/DragInput.h"
#include "game/player/PlayerAim.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/game/player/TouchScene.h"

namespace rb::test {

inline constexpr Vector3 kEye{0.0f, 1.5f, 0.0f};
inline constexpr Vector2 kScreenCentre{960.0f, 540.0f};

struct AimScene : TouchScene {
    PlayerAim* aim = nullptr;
    Transform* body = nullptr;
    Transform* aimTarget = nullptr;
    CrossHair* cross = nullptr;
    DamageCross* marker = nullptr;
    DragInput* drag = nullptr;
    Camera* camera = nullptr;

    AimScene() {
        // The player comes first in scene order: only the execution order runs the drag first.
        GameObject& player = world.Create("Player");
        body = &world.Create("Body", &player.transform()).transform();
        body->SetPosition(kEye);
        GameObject& aimSpace = world.Create("AimSpace", &player.transform());
        aimSpace.transform().SetPositionAndRotation(kEye, math::Euler(0, -90, 0));
        aimTarget = &world.Create("AimTarget", &aimSpace.transform()).transform();
        aimTarget->SetLocalPosition({10, 0, 0});
        aim = &player.AddComponent<PlayerAim>();
        aim->SetEnabled(false);  // the player's weapon choice switches it on

        drag = &world.Create("DragInput").AddComponent<DragInput>();
        GameObject& cameraObject = world.Create("Camera");
        cameraObject.SetTag(std::string(Camera::kMainCameraTag));
        cameraObject.transform().SetPosition(kEye);
        camera = &cameraObject.AddComponent<Camera>();

        cross = PlaceOnCanvas("aim_crosshair").GetComponent<CrossHair>();
        marker = PlaceOnCanvas("aim_damage_cross").GetComponent<DamageCross>();

        SetValue(*aim, "_aimSpeed", 0.1f);
        SetValue(*aim, "_glueDistance", 100.0f);
        SetValue(*aim, "_aimDistance", 50.0f);
        SetRef(*aim, "_aimTarget", *aimTarget);
        SetRef(*aim, "_bodyToRotate", *body);
        SetValue(*aim, "_checkLayer", LayerMask::Of(LayersIds::Default) | LayerMask::Of(LayersIds::Enemy));
        SetRef(*aim, "_crosshair", *cross);
        SetRef(*aim, "_damageCross", *marker);
        SetValue(*aim, "_upMax", 2.0f);
        SetValue(*aim, "_downMax", -2.0f);
        SetValue(*aim, "_rightMax", 4.0f);
        SetValue(*aim, "_leftMax", -4.0f);
    }

    // One frame for the canvas to lay the HUD out, then the aim goes on as the player's state does.
    void EnableAim() {
        world.Frame();
        aim->SetEnabled(true);
        world.Frame();
    }

    Vector3 AimPoint() const { return cross->AimPoint()->transform().position(); }
    Vector2 AimPoint2() const { return Vector2(AimPoint()); }
    float CrossScale() const { return cross->transform().localScale().x; }

    // Runs one frame with a finger at `position` (down, moved or resting as the last frame had it).
    void FingerAt(Vector2 position) {
        input.Push(ScriptedFrame::Down(position));
        world.Frame();
    }
    void Lift() {
        input.Push(ScriptedFrame::Up());
        world.Frame();
    }
};

}  // namespace rb::test
