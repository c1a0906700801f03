/*
 * Reads stored integers so that callers get a value within the range they asked for, or their own
 * default. InRange handles the absent key and hands a present one to Checked, which does the range
 * test and the warning. Index and Flag only turn their question into a range for InRange. The set
 * behind Reported is the only state they share.
 */
#include "game/data/StoredValue.h"

#include <cstdio>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "engine/platform/Preferences.h"

namespace salto {

namespace {

// Keys reported in this run: one warning per key, however often it is read.
std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> reported;
    return reported;
}

}  // namespace

int StoredValue::Checked(std::string_view key, int value, int defaultValue, int min, int max) {
    if (value >= min && value <= max) return value;
    if (Reported().find(key) == Reported().end()) {
        Reported().emplace(key);
        // The key is a string_view, which need not end in a zero, so its length is passed as the
        // precision.
        std::fprintf(stderr, "salto: warning: stored value %d of '%.*s' is outside %d..%d; using %d\n", value,
                     static_cast<int>(key.size()), key.data(), min, max, defaultValue);
    }
    return defaultValue;
}

int StoredValue::InRange(std::string_view key, int defaultValue, int min, int max) {
    if (!Preferences::HasKey(key)) return defaultValue;
    return Checked(key, Preferences::GetInt(key, defaultValue), defaultValue, min, max);
}

int StoredValue::Index(std::string_view key, int defaultValue, std::size_t count) {
    // With 5 entries the range is 0..4. An empty list gives -1, and the range 0..-1 admits
    // nothing, so a present value yields the default. Counts above the int maximum are capped
    // before the cast.
    const int last = count == 0 ? -1
                     : count > static_cast<std::size_t>(std::numeric_limits<int>::max())
                         ? std::numeric_limits<int>::max()
                         : static_cast<int>(count) - 1;
    return InRange(key, defaultValue, 0, last);
}

bool StoredValue::Flag(std::string_view key, bool defaultValue) {
    return InRange(key, defaultValue ? 1 : 0, 0, 1) == 1;
}

void StoredValue::ResetForTests() { Reported().clear(); }

}  // namespace salto
