/*
 * Keeps two maps, from name to factory for creating components and from class to name for
 * reporting them, both filled by Register.
 */
#include "engine/assets/ComponentRegistry.h"

#include <map>

#include "engine/core/Component.h"

namespace salto {

namespace {
struct Registry {
    std::map<std::string, ComponentRegistry::Factory> byName;
    std::map<std::type_index, std::string> names;
};
// Built on first use, so registrations made by static objects in other .cpp files work in whatever
// order those initialise.
Registry& Get() {
    static Registry r;
    return r;
}
}  // namespace

void ComponentRegistry::Register(const std::string& name, std::type_index type, Factory f) {
    Get().byName[name] = std::move(f);
    // emplace keeps a type's first name, while a repeated name above replaces its factory.
    Get().names.emplace(type, name);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = Get().byName.find(name);
    if (it == Get().byName.end()) return nullptr;
    return it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return Get().byName.count(name) > 0; }

std::string ComponentRegistry::NameOf(const Component& c) {
    auto it = Get().names.find(std::type_index(typeid(c)));
    return it == Get().names.end() ? std::string("Component") : it->second;
}

}  // namespace salto
