/*
 * The constructor reads each listed variable into a pair of name and optional value, and the
 * destructor writes the pairs back through Set, which tests can also call for their own changes.
 */
#pragma once
// Saves the named environment variables and puts them back afterwards, so tests may change them.
#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace salto::test {

class EnvironmentGuard {
public:
    explicit EnvironmentGuard(std::vector<std::string> names) {
        for (std::string& name : names) {
            const char* value = getenv(name.c_str());
            // An unset variable is kept as nullopt, apart from one set to an empty string, so the
            // destructor unsets it instead of leaving it empty.
            _saved.emplace_back(std::move(name), value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~EnvironmentGuard() {
        for (const auto& [name, value] : _saved) Set(name.c_str(), value ? value->c_str() : nullptr);
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

    // nullptr unsets.
    static void Set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

}  // namespace salto::test
