/*
 * Keeps the lifecycle state of components in line with the active flags of the object tree. A
 * changed flag, parent or component list leads to SyncSelf, which works out whether the object is
 * active in the hierarchy and sends the Awake, OnEnable or OnDisable that is due. Parents are
 * handled before their children, because a child reads its parent's cached flag. While the runtime
 * has activation suspended, only the flags are kept up to date.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace salto {

Object::Object(Runtime* runtime, std::string name) : _runtime(runtime), _name(std::move(name)), _transform(this) {}

Object::~Object() = default;

bool Object::Alive(const Component* c) { return !c->_destroyed; }

std::string Object::path() const {
    std::string p = _name;
    for (const Object* o = parent(); o; o = o->parent()) p = o->_name + "/" + p;
    return p;
}

Component* Object::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_object = this;
    _components.push_back(std::move(c));
    _runtime->RegisterComponent(raw);
    // On an inactive object this sends nothing; Awake then waits for the sync that finds the
    // object active.
    if (!_runtime->activationSuspended()) SyncSelf(true, true);
    return raw;
}

void Object::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    SyncActivation();
}

void Object::OnParentChanged() {
    if (parent())
        _runtime->UnlinkRoot(this);
    else
        _runtime->LinkRoot(this);
    SyncActivation();
}

void Object::SyncActivation() {
    if (_runtime->activationSuspended()) {
        // Keep the cached flags right; callbacks come when activation resumes.
        bool parentActive = parent() ? parent()->_activeInHierarchy : true;
        // A parent's flag is settled before its children are pushed, so each child combines with
        // an up-to-date value.
        std::vector<Object*> stack{this};
        _activeInHierarchy = parentActive && _activeSelf;
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            for (Transform* t : o->_transform.children()) {
                Object* c = t->gameObject();
                c->_activeInHierarchy = o->_activeInHierarchy && c->_activeSelf;
                stack.push_back(c);
            }
        }
        return;
    }
    // Two walks, so that active components across the subtree get Awake before OnEnable starts and
    // may refer to each other there.
    SyncTree(true, false);
    SyncTree(false, true);
}

void Object::SyncTree(bool awakePass, bool enablePass) {
    SyncSelf(awakePass, enablePass);
    // Walk a copy: callbacks may re-parent children. Usual families are copied onto the stack, so
    // showing and hiding objects allocates nothing.
    constexpr std::size_t INLINE_CHILDREN = 16;
    const std::vector<Transform*>& live = _transform.children();
    if (live.size() <= INLINE_CHILDREN) {
        Transform* kids[INLINE_CHILDREN];
        const std::size_t n = live.size();
        std::copy(live.begin(), live.end(), kids);
        for (std::size_t i = 0; i < n; ++i) kids[i]->gameObject()->SyncTree(awakePass, enablePass);
        return;
    }
    std::vector<Transform*> kids = live;
    for (Transform* t : kids) t->gameObject()->SyncTree(awakePass, enablePass);
}

void Object::SyncSelf(bool awakePass, bool enablePass) {
    bool parentActive = parent() ? parent()->_activeInHierarchy : true;
    _activeInHierarchy = parentActive && _activeSelf && !_destroyed;
    // The size is read again each round because a hook may add components. That can move the
    // vector's storage but not the components, so c stays valid.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_destroyed) continue;
        bool want = _activeInHierarchy && c->_enabled;
        if (awakePass && _activeInHierarchy && !c->_awoken) {
            // Set before the call, so a sync started from inside Awake does not send it twice.
            // Awake needs only an active object: a disabled component gets it too.
            c->_awoken = true;
            c->Awake();
        }
        if (!enablePass) continue;
        // Worked out again because Awake may have disabled the component or deactivated the
        // object.
        want = _activeInHierarchy && c->_enabled && !c->_destroyed;
        if (want && !c->_live && c->_awoken) {
            c->_live = true;
            c->OnEnable();
            _runtime->QueueStart(c);
        } else if (!want && c->_live) {
            c->_live = false;
            c->OnDisable();
            // Routines outlive the disabling of their component alone; they stop when the object
            // goes inactive.
            if (!_activeInHierarchy) _runtime->StopRoutines(c);
        }
    }
}

void Object::SetStatic(bool isStatic) {
    if (_transform._static == isStatic) return;
    _transform._static = isStatic;
    ++Transform::_staticChanges;
}

}  // namespace salto
