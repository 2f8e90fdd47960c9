#pragma once
// Engine-only components and assets for the content tests (and the loader's fuzz target): between
// them they use every kind of field, references of every shape, lists, records, enums, layer masks
// and required fields.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace rb::contenttest {

enum class Gear : int32_t { Low = 0, High = 1, Reverse = 7 };
inline constexpr EnumEntry kGearEntries[] = {{0, "Low"}, {1, "High"}, {7, "Reverse"}};
inline std::span<const EnumEntry> EnumEntriesOf(Gear) { return kGearEntries; }

struct IThing {
    virtual ~IThing() = default;
    virtual int Weight() const = 0;
};

// A nested value record.
struct Tuning {
    float _grip = 1.0f;
    int _gears = 5;
    Ref<GameObject> _spare;
    std::vector<Vector3> _points;
    void Fields(FieldVisitor& v) {
        v("_grip", _grip, Range{0.0f, 2.0f});
        v("_gears", _gears);
        v("_spare", _spare);
        v("_points", _points);
    }
};

// A settings asset: numbers, an enum, a layer mask, a template and another asset.
class TestSettings final : public Asset {
public:
    int _damage = 1;
    float _speed = 1.0f;
    Gear _gear = Gear::Low;
    LayerMask _targets;
    Ref<GameObject> _template;
    std::shared_ptr<TestSettings> _next;
    std::string _title;
    void Fields(FieldVisitor& v) override {
        v("_damage", _damage, Range{0, 100});
        v("_speed", _speed, Min{0.0f});
        v("_gear", _gear);
        v("_targets", _targets);
        v("_template", _template);
        v("_next", _next);
        v("_title", _title);
    }
};

// Stands for a module's own asset found through a resolver ({"mesh": "box"}).
class TestMesh final : public Asset {
public:
    std::string shape;
};

class Probe : public Component {
public:
    bool _flag = false;
    int _count = 0;
    float _speed = 1.0f;
    std::string _label;
    Vector2 _v2{0.0f};
    Vector3 _v3{0.0f};
    Vector4 _v4{0.0f};
    Quaternion _rotation{1, 0, 0, 0};
    Color _tint = Color::White();
    Vector2Int _cell{0};
    Vector3Int _voxel{0};
    LayerMask _mask;
    Gear _gear = Gear::Low;
    Ref<GameObject> _target;
    Ref<Transform> _anchor;
    Ref<Probe> _peer;
    Ref<IThing> _thing;
    std::shared_ptr<TestSettings> _settings;
    std::shared_ptr<TestMesh> _mesh;
    std::vector<int> _numbers;
    std::vector<Ref<GameObject>> _parts;
    Tuning _tuning;
    std::vector<Tuning> _tunings;

    void Fields(FieldVisitor& v) override {
        v("_flag", _flag);
        v("_count", _count, Range{0, 100});
        v("_speed", _speed, Range{0.0f, 10.0f});
        v("_label", _label);
        v("_v2", _v2);
        v("_v3", _v3);
        v("_v4", _v4);
        v("_rotation", _rotation);
        v("_tint", _tint);
        v("_cell", _cell);
        v("_voxel", _voxel);
        v("_mask", _mask);
        v("_gear", _gear);
        v("_target", _target);
        v("_anchor", _anchor);
        v("_peer", _peer);
        v("_thing", _thing);
        v("_settings", _settings);
        v("_mesh", _mesh);
        v("_numbers", _numbers);
        v("_parts", _parts);
        v("_tuning", _tuning);
        v("_tunings", _tunings);
    }
};

class Thing final : public Component, public IThing {
public:
    int _weight = 1;
    int Weight() const override { return _weight; }
    void Fields(FieldVisitor& v) override { v("_weight", _weight); }
};

// Cannot work without its probe, its weight and its settings.
class Needy final : public Component {
public:
    Ref<Probe> _probe;
    float _weight = 0.0f;
    std::shared_ptr<TestSettings> _settings;
    void Fields(FieldVisitor& v) override {
        v("_probe", _probe, Required{});
        v("_weight", _weight, Required{});
        v("_settings", _settings, Required{});
    }
};

// Writes "<object>.Awake" and "<object>.OnEnable" to Waker::log, with the name its reference points
// at when it wakes ("a.Awake(peer=c)"): references must be set before anything wakes.
class Waker final : public Component {
public:
    static std::vector<std::string>& log();
    Ref<GameObject> _peer;
    void Fields(FieldVisitor& v) override { v("_peer", _peer); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace rb::contenttest
