/*
 * Gives two input enums, touch phases and keys, a table that pairs each listed value with its
 * name, so code can go between number and text without a switch of its own. The argument's type
 * alone picks the table through overloading, and its value is ignored. Both tables are constants
 * built at compile time, so calls share them and nothing has to be set up first.
 */
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace rb {

// No size check guards this table, so a phase added to the enum needs its row added here by hand.
std::span<const EnumEntry> EnumEntriesOf(TouchPhase) {
    // Static storage matters: the returned span only points at the rows and would dangle if they
    // lived on the stack.
    static constexpr EnumEntry kEntries[] = {
        {static_cast<int64_t>(TouchPhase::Began), "Began"},
        {static_cast<int64_t>(TouchPhase::Moved), "Moved"},
        {static_cast<int64_t>(TouchPhase::Stationary), "Stationary"},
        {static_cast<int64_t>(TouchPhase::Ended), "Ended"},
        {static_cast<int64_t>(TouchPhase::Cancelled), "Cancelled"},
    };
    return kEntries;
}

// The names are plain strings, not tied to the enumerators, so renaming a key leaves its old text
// here until the row is changed too. None has a row like a real key, while Count, which only
// serves as the size, has none.
std::span<const EnumEntry> EnumEntriesOf(KeyCode) {
    static constexpr EnumEntry kEntries[] = {
    {static_cast<int64_t>(KeyCode::None), "None"},
    {static_cast<int64_t>(KeyCode::A), "A"},
    {static_cast<int64_t>(KeyCode::B), "B"},
    {static_cast<int64_t>(KeyCode::C), "C"},
    {static_cast<int64_t>(KeyCode::D), "D"},
    {static_cast<int64_t>(KeyCode::E), "E"},
    {static_cast<int64_t>(KeyCode::F), "F"},
    {static_cast<int64_t>(KeyCode::G), "G"},
    {static_cast<int64_t>(KeyCode::H), "H"},
    {static_cast<int64_t>(KeyCode::I), "I"},
    {static_cast<int64_t>(KeyCode::J), "J"},
    {static_cast<int64_t>(KeyCode::K), "K"},
    {static_cast<int64_t>(KeyCode::L), "L"},
    {static_cast<int64_t>(KeyCode::M), "M"},
    {static_cast<int64_t>(KeyCode::N), "N"},
    {static_cast<int64_t>(KeyCode::O), "O"},
    {static_cast<int64_t>(KeyCode::P), "P"},
    {static_cast<int64_t>(KeyCode::Q), "Q"},
    {static_cast<int64_t>(KeyCode::R), "R"},
    {static_cast<int64_t>(KeyCode::S), "S"},
    {static_cast<int64_t>(KeyCode::T), "T"},
    {static_cast<int64_t>(KeyCode::U), "U"},
    {static_cast<int64_t>(KeyCode::V), "V"},
    {static_cast<int64_t>(KeyCode::W), "W"},
    {static_cast<int64_t>(KeyCode::X), "X"},
    {static_cast<int64_t>(KeyCode::Y), "Y"},
    {static_cast<int64_t>(KeyCode::Z), "Z"},
    {static_cast<int64_t>(KeyCode::Alpha0), "Alpha0"},
    {static_cast<int64_t>(KeyCode::Alpha1), "Alpha1"},
    {static_cast<int64_t>(KeyCode::Alpha2), "Alpha2"},
    {static_cast<int64_t>(KeyCode::Alpha3), "Alpha3"},
    {static_cast<int64_t>(KeyCode::Alpha4), "Alpha4"},
    {static_cast<int64_t>(KeyCode::Alpha5), "Alpha5"},
    {static_cast<int64_t>(KeyCode::Alpha6), "Alpha6"},
    {static_cast<int64_t>(KeyCode::Alpha7), "Alpha7"},
    {static_cast<int64_t>(KeyCode::Alpha8), "Alpha8"},
    {static_cast<int64_t>(KeyCode::Alpha9), "Alpha9"},
    {static_cast<int64_t>(KeyCode::Space), "Space"},
    {static_cast<int64_t>(KeyCode::Return), "Return"},
    {static_cast<int64_t>(KeyCode::Escape), "Escape"},
    {static_cast<int64_t>(KeyCode::Tab), "Tab"},
    {static_cast<int64_t>(KeyCode::Backspace), "Backspace"},
    {static_cast<int64_t>(KeyCode::Delete), "Delete"},
    {static_cast<int64_t>(KeyCode::LeftArrow), "LeftArrow"},
    {static_cast<int64_t>(KeyCode::RightArrow), "RightArrow"},
    {static_cast<int64_t>(KeyCode::UpArrow), "UpArrow"},
    {static_cast<int64_t>(KeyCode::DownArrow), "DownArrow"},
    {static_cast<int64_t>(KeyCode::LeftShift), "LeftShift"},
    {static_cast<int64_t>(KeyCode::RightShift), "RightShift"},
    {static_cast<int64_t>(KeyCode::LeftControl), "LeftControl"},
    {static_cast<int64_t>(KeyCode::RightControl), "RightControl"},
    {static_cast<int64_t>(KeyCode::LeftAlt), "LeftAlt"},
    {static_cast<int64_t>(KeyCode::RightAlt), "RightAlt"},
    {static_cast<int64_t>(KeyCode::F1), "F1"},
    {static_cast<int64_t>(KeyCode::F2), "F2"},
    {static_cast<int64_t>(KeyCode::F3), "F3"},
    {static_cast<int64_t>(KeyCode::F4), "F4"},
    {static_cast<int64_t>(KeyCode::F5), "F5"},
    {static_cast<int64_t>(KeyCode::F6), "F6"},
    {static_cast<int64_t>(KeyCode::F7), "F7"},
    {static_cast<int64_t>(KeyCode::F8), "F8"},
    {static_cast<int64_t>(KeyCode::F9), "F9"},
    {static_cast<int64_t>(KeyCode::F10), "F10"},
    {static_cast<int64_t>(KeyCode::F11), "F11"},
    {static_cast<int64_t>(KeyCode::F12), "F12"},
    };
    // Compares the number of rows with Count: the 65 rows are None, 26 letters, 10 digits, 6
    // editing and control keys, 4 arrows, 6 modifiers and 12 function keys. A key that raises
    // Count to 66 stops the build until its row is added. Only the number is checked, so a row
    // entered twice in place of another would still pass.
    static_assert(std::size(kEntries) == static_cast<size_t>(KeyCode::Count), "every key needs its name");
    return kEntries;
}

}  // namespace rb
