#pragma once
// Reads of stored values that index the content (a level, a cloth, a language row, a skill level).
// The store outlives content updates and can be edited by hand, so a value read back is checked
// against what it indexes before anything uses it: one out of range falls back to its default,
// with one warning naming the key, and the game starts as if the key were absent. Nothing is
// written back; the next write of the key mends it.
//
// Every part that loads a stored number with a limited range uses these, so the rule is one.
#include <cstddef>
#include <string_view>

namespace salto {

class StoredValue {
public:
    StoredValue() = delete;

    // The value stored under `key` when it lies in [min, max]; otherwise (or when absent) `defaultValue`.
    static int InRange(std::string_view key, int defaultValue, int min, int max);
    // An index into a list of `count` entries: [0, count).
    static int Index(std::string_view key, int defaultValue, std::size_t count);
    // A boolean stored as 0 or 1; any other value reads as `defaultValue`.
    static bool Flag(std::string_view key, bool defaultValue);

    // The same check for a value already read (or set) elsewhere: `value` when it lies in
    // [min, max], else `defaultValue` with the warning for `key`.
    static int Checked(std::string_view key, int value, int defaultValue, int min, int max);

    // Forgets which keys were reported, so a test sees its warning. Tests only.
    static void ResetForTests();
};

}  // namespace salto
