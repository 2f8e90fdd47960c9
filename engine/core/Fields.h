/*
 * Lets code handle fields of many types through untyped pointers. A call on a FieldVisitor gathers
 * the options written after the field, asks FieldTypeOf for the descriptor of its type, and passes
 * both to Visit with the field's address. The descriptor holds a kind and plain functions that
 * cast the address back to the real type, so an address must only be used with the descriptor of
 * its own type. RecursiveFieldVisitor adds the walk into lists and records.
 */
#pragma once
// Field reflection: every component (and settings asset, and nested record) lists its editor-set
// fields once, by the names content uses: `v("_moveSpeed", _moveSpeed, Range{0, 10})`. The same
// list drives loading from JSON, copying on Instantiate, reference remapping and validation.
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ContentCheck.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace rb {

class Object;
class GameObject;
class FieldVisitor;

// Shared, named data loaded from content (settings records, meshes, sprites, clips).
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    virtual void Fields(FieldVisitor&) {}
    // The asset's own shape rules, run when its file is loaded (see ContentCheck).
    virtual void CheckContent(ContentCheck&) const {}

private:
    std::string _name;
};

// One named value of an enum, for content and messages. Each enum used as a field provides
// `std::span<const EnumEntry> EnumEntriesOf(E)` next to its declaration.
struct EnumEntry {
    int64_t value;
    // Only a view: the text must outlive the entries, as a string literal does.
    std::string_view name;
};

enum class FieldKind {
    Bool, Int, Float, String, Vector2, Vector3, Vector4, Quaternion, Color, Vector2Int, Vector3Int,
    LayerMask, Enum, Ref, Asset, List, Record
};

// What a field's type is and how to reach into it without knowing it at compile time.
struct FieldType {
    // Tells which of the functions below are set. Those of other kinds stay null, so check it
    // before calling one.
    FieldKind kind;
    const std::type_info* type = nullptr;
    // Set for every kind; both addresses must hold the described type.
    void (*copy)(void* dst, const void* src) = nullptr;
    // Enum
    std::span<const EnumEntry> enumEntries{};
    int64_t (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int64_t) = nullptr;
    // Ref: the target object, and a checked assignment (false when the object is of the wrong kind)
    Object* (*getRef)(const void*) = nullptr;
    bool (*setRef)(void*, Object*) = nullptr;
    bool refToGameObject = false;
    const std::type_info* refTarget = nullptr;
    // Asset
    std::shared_ptr<Asset> (*getAsset)(const void*) = nullptr;
    bool (*setAsset)(void*, const std::shared_ptr<Asset>&) = nullptr;
    // List
    const FieldType* element = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    // The address points into the vector's storage, so a resize can make it stale.
    void* (*at)(void*, size_t) = nullptr;
    // Record
    void (*visitRecord)(void*, FieldVisitor&) = nullptr;
};

struct FieldOptions {
    // Infinite bounds mean no limit.
    float min = -std::numeric_limits<float>::infinity();
    float max = std::numeric_limits<float>::infinity();
    bool required = false;
};

// Options written after a field: `Range{0.05f, 5.0f}`, `Required{}`.
struct Range {
    float min, max;
};
struct Min {
    float min;
};
struct Required {};

// Options apply from left to right and later ones overwrite: Range{0, 10} then Min{2} gives 2 to
// 10, while the reverse order gives 0 to 10.
inline void ApplyOption(FieldOptions& o, const Range& r) {
    o.min = r.min;
    o.max = r.max;
}
inline void ApplyOption(FieldOptions& o, const Min& m) { o.min = m.min; }
inline void ApplyOption(FieldOptions& o, const Required&) { o.required = true; }

// Declared ahead because the visitor's call operator uses it before its definition below.
template <class T>
const FieldType& FieldTypeOf();

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(std::string_view name, void* field, const FieldType& type, const FieldOptions& options) = 0;

    template <class T, class... Opts>
    void operator()(std::string_view name, T& field, const Opts&... opts) {
        // Starts fresh for each field, so options do not carry over to the next one.
        FieldOptions options;
        (ApplyOption(options, opts), ...);
        Visit(name, &field, FieldTypeOf<T>(), options);
    }
};

// Walks into lists and records so that subclasses only handle the leaves they care about.
class RecursiveFieldVisitor : public FieldVisitor {
public:
    void Visit(std::string_view name, void* field, const FieldType& type, const FieldOptions& options) override;

protected:
    virtual void Leaf(std::string_view name, void* field, const FieldType& type, const FieldOptions& options) = 0;
};

namespace detail {
template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsSharedAsset : std::false_type {};
// A shared_ptr to something other than an Asset does not match, and so is refused as a field by
// FieldTypeOf.
template <class T>
    requires std::is_base_of_v<Asset, T>
struct IsSharedAsset<std::shared_ptr<T>> : std::true_type {};
// Any type with a callable Fields(FieldVisitor&) can be nested as a record; no base class is
// needed.
template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) { t.Fields(v); };

// Uses the type's own assignment: a vector copies its elements, while a shared_ptr field ends up
// sharing the same asset.
template <class T>
void CopyValue(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

template <class T>
struct RefTarget;
template <class T>
struct RefTarget<Ref<T>> {
    using type = T;
};
template <class T>
struct AssetTarget;
template <class T>
struct AssetTarget<std::shared_ptr<T>> {
    using type = T;
};
}  // namespace detail

// Builds one descriptor per type on first use and returns the same one afterwards, so its address
// can be kept, as a list does for its element type. The branches are chosen at compile time, so a
// new field type needs a branch here or a Fields method.
template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType type = [] {
        FieldType t{};
        t.type = &typeid(T);
        t.copy = &detail::CopyValue<T>;
        if constexpr (std::is_same_v<T, bool>) t.kind = FieldKind::Bool;
        else if constexpr (std::is_same_v<T, int>) t.kind = FieldKind::Int;
        else if constexpr (std::is_same_v<T, float>) t.kind = FieldKind::Float;
        else if constexpr (std::is_same_v<T, std::string>) t.kind = FieldKind::String;
        else if constexpr (std::is_same_v<T, Vector2>) t.kind = FieldKind::Vector2;
        else if constexpr (std::is_same_v<T, Vector3>) t.kind = FieldKind::Vector3;
        else if constexpr (std::is_same_v<T, Vector4>) t.kind = FieldKind::Vector4;
        else if constexpr (std::is_same_v<T, Quaternion>) t.kind = FieldKind::Quaternion;
        else if constexpr (std::is_same_v<T, Color>) t.kind = FieldKind::Color;
        else if constexpr (std::is_same_v<T, Vector2Int>) t.kind = FieldKind::Vector2Int;
        else if constexpr (std::is_same_v<T, Vector3Int>) t.kind = FieldKind::Vector3Int;
        else if constexpr (std::is_same_v<T, LayerMask>) t.kind = FieldKind::LayerMask;
        else if constexpr (std::is_enum_v<T>) {
            t.kind = FieldKind::Enum;
            // The T{} value only selects the overload declared beside the enum.
            t.enumEntries = EnumEntriesOf(T{});
            t.getEnum = [](const void* p) { return static_cast<int64_t>(*static_cast<const T*>(p)); };
            // A plain cast that does not look at enumEntries, so the caller must pass a value of
            // the enum.
            t.setEnum = [](void* p, int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
        } else if constexpr (detail::IsRef<T>::value) {
            using Target = typename detail::RefTarget<T>::type;
            t.kind = FieldKind::Ref;
            t.refToGameObject = std::is_same_v<Target, GameObject>;
            t.refTarget = &typeid(Target);
            t.getRef = [](const void* p) { return static_cast<const T*>(p)->GetObject(); };
            // Null clears the reference and succeeds. An object of the wrong kind returns false
            // and leaves the field unchanged.
            t.setRef = [](void* p, Object* o) {
                auto* ref = static_cast<T*>(p);
                if (!o) {
                    ref->Reset();
                    return true;
                }
                Target* target = dynamic_cast<Target*>(o);
                if (!target) return false;
                ref->Reset(target);
                return true;
            };
        } else if constexpr (detail::IsSharedAsset<T>::value) {
            using Target = typename detail::AssetTarget<T>::type;
            t.kind = FieldKind::Asset;
            t.refTarget = &typeid(Target);
            t.getAsset = [](const void* p) -> std::shared_ptr<Asset> { return *static_cast<const T*>(p); };
            // Follows the same rule as setRef: null clears, and a wrong asset type changes
            // nothing.
            t.setAsset = [](void* p, const std::shared_ptr<Asset>& a) {
                if (!a) {
                    static_cast<T*>(p)->reset();
                    return true;
                }
                auto typed = std::dynamic_pointer_cast<Target>(a);
                if (!typed) return false;
                *static_cast<T*>(p) = std::move(typed);
                return true;
            };
        } else if constexpr (detail::IsStdVector<T>::value) {
            using E = typename T::value_type;
            // std::vector<bool> packs its elements into bits, so the at function below could not
            // return the address of one.
            static_assert(!std::is_same_v<E, bool>, "use std::vector<int> or a record instead of std::vector<bool>");
            t.kind = FieldKind::List;
            // Describes nested lists level by level: a vector of vectors of int leads to a list,
            // then to an int.
            t.element = &FieldTypeOf<E>();
            t.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
            t.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
            t.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        } else if constexpr (detail::HasFields<T>) {
            t.kind = FieldKind::Record;
            // Fields runs only when a record is visited, not while its descriptor is built, so a
            // record may hold a list of its own type.
            t.visitRecord = [](void* p, FieldVisitor& v) { static_cast<T*>(p)->Fields(v); };
        } else {
            // The condition depends on T, so it stops the build only when an unsupported type is
            // really used.
            static_assert(sizeof(T) == 0, "this type cannot be an editor-set field");
        }
        return t;
    }();
    return type;
}

}  // namespace rb
