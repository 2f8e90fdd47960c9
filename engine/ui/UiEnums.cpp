/*
 * Gives each UI enum that content can set a table of its values and their names. The overloads
 * differ only in parameter type: the argument is unnamed and never read, so any value of the enum
 * picks its table. Each table is a static constexpr array, because the returned span only points
 * at it and must outlive the call.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rb {

std::span<const EnumEntry> EnumEntriesOf(CanvasScaleMode) {
    // Values are cast from the enumerators, so reordering the enum keeps the pairs right. The
    // names are separate text: a renamed or added enumerator needs its entry edited by hand.
    static constexpr EnumEntry kEntries[] = {
        {static_cast<int64_t>(CanvasScaleMode::ConstantPixelSize), "ConstantPixelSize"},
        {static_cast<int64_t>(CanvasScaleMode::ScaleWithScreenSize), "ScaleWithScreenSize"},
    };
    return kEntries;
}

std::span<const EnumEntry> EnumEntriesOf(ImageType) {
    static constexpr EnumEntry kEntries[] = {
        {static_cast<int64_t>(ImageType::Simple), "Simple"},
        {static_cast<int64_t>(ImageType::Sliced), "Sliced"},
        {static_cast<int64_t>(ImageType::Filled), "Filled"},
    };
    return kEntries;
}

std::span<const EnumEntry> EnumEntriesOf(FillMethod) {
    static constexpr EnumEntry kEntries[] = {
        {static_cast<int64_t>(FillMethod::Horizontal), "Horizontal"},
        {static_cast<int64_t>(FillMethod::Vertical), "Vertical"},
        {static_cast<int64_t>(FillMethod::Radial360), "Radial360"},
    };
    return kEntries;
}

std::span<const EnumEntry> EnumEntriesOf(TextAnchor) {
    // Rows run upper, middle, lower, and left to right within each.
    static constexpr EnumEntry kEntries[] = {
        {static_cast<int64_t>(TextAnchor::UpperLeft), "UpperLeft"},
        {static_cast<int64_t>(TextAnchor::UpperCenter), "UpperCenter"},
        {static_cast<int64_t>(TextAnchor::UpperRight), "UpperRight"},
        {static_cast<int64_t>(TextAnchor::MiddleLeft), "MiddleLeft"},
        {static_cast<int64_t>(TextAnchor::MiddleCenter), "MiddleCenter"},
        {static_cast<int64_t>(TextAnchor::MiddleRight), "MiddleRight"},
        {static_cast<int64_t>(TextAnchor::LowerLeft), "LowerLeft"},
        {static_cast<int64_t>(TextAnchor::LowerCenter), "LowerCenter"},
        {static_cast<int64_t>(TextAnchor::LowerRight), "LowerRight"},
    };
    return kEntries;
}

}  // namespace rb
