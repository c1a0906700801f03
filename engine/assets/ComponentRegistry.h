#pragma once
// Maps component type names (as written in scene files) to factories.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace salto {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static void Register(const std::string& name, std::type_index type, Factory f);
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
    // The registered name of a component's class, or "Component".
    static std::string NameOf(const Component& c);
};

template <class T>
struct ComponentRegistration {
    explicit ComponentRegistration(const char* name) {
        ComponentRegistry::Register(name, std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
    }
};

}  // namespace salto

// Put in the class's .cpp file: makes the class loadable by its name.
#define SALTO_REGISTER_COMPONENT(T) \
    static const ::salto::ComponentRegistration<T> salto_registration_##T(#T)
