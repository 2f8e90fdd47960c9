#pragma once
// The layer numbers game code tests against. Their names ("Default", "Ignore Raycast", "Bullets",
// "Enemy", ...) live in the engine's layer table, rb::Layers, which registers exactly these by
// default; content names layers, code compares numbers.
namespace rb {

struct LayersIds {
    LayersIds() = delete;

    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Bullets = 6;
    // Soldiers' bodies: a rifle bullet that hits this layer never ricochets.
    static constexpr int Enemy = 7;
    // The player's hit zones: the one layer soldiers' rifles hit, so they never hurt each other or
    // their cars (nor earn the player a kill).
    static constexpr int Player = 8;
};

}  // namespace rb
