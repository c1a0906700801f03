#pragma once
// A scene object: name, tag, layer, active flag, transform, components and children. Objects are
// owned by the Runtime; create them with Runtime::CreateObject and remove them with Destroy.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"

namespace salto {

class Component;
class Runtime;

class Object {
public:
    Object(Runtime* runtime, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string t) { _tag = std::move(t); }
    bool CompareTag(const std::string& t) const { return _tag == t; }
    int layer() const { return _layer; }
    void SetLayer(int l) { _layer = l; }

    // Static objects are scenery that code does not move: renderers may merge their meshes. Set by
    // the scene loader ("static": true, inherited by the children); a static object that is moved
    // anyway is drawn where it is, at the cost of merging again.
    bool isStatic() const { return _transform._static; }
    void SetStatic(bool isStatic);

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Runtime& runtime() const { return *_runtime; }
    Object* parent() const { return _transform.parent() ? _transform.parent()->gameObject() : nullptr; }

    // Slash-separated path from the root, for messages and lookups.
    std::string path() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && Alive(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && Alive(c.get())) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : _transform.children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents<T>(out);
        for (Transform* c : _transform.children()) c->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    bool destroyed() const { return _destroyed; }
    bool dontDestroyOnLoad() const { return _dontDestroyOnLoad; }

private:
    static bool Alive(const Component* c);
    friend class Runtime;
    friend class Transform;
    friend class Component;
    void OnParentChanged();
    // Brings every component of the subtree in line with its active/enabled state.
    void SyncActivation();
    void SyncSelf(bool awakePass, bool enablePass);
    void SyncTree(bool awakePass, bool enablePass);

    Runtime* _runtime;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyed = false;
    bool _dontDestroyOnLoad = false;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace salto
