/*
 * Builds live objects from scene and prefab JSON, as one all-or-nothing step. Builder first
 * expands each description, replacing prefab instances with the prefab's content plus the
 * instance's changes, and then creates objects and components from the result. References met on
 * the way are queued in the shared LoadContext and run last, when every object they could name
 * exists. Activation stays suspended throughout: success resumes it with the new roots, while any
 * error destroys what was created and resumes it with none. LoadScene and Instantiate both follow
 * this order, differing in how they start and how absolute paths resolve.
 */
#include "engine/assets/SceneLoader.h"

#include <exception>
#include <functional>
#include <initializer_list>
#include <set>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace salto {

namespace {

using json = nlohmann::json;

// Expand refuses any other key. That also keeps a file from supplying "$scope" or "$file", the
// markers Expand adds for Build.
const std::set<std::string> kObjectKeys = {"name", "tag", "layer", "active", "static", "position", "rotation",
                                           "scale", "prefab", "overrides", "components", "children"};

// Working state of a single load. Queued fixups hold a pointer to ctx, so a Builder must stay in
// place until they have run.
struct Builder {
    Runtime& rt;
    AssetDatabase& db;
    LoadContext ctx;
    std::vector<Object*> created;  // every object made, for rollback
    int prefabDepth = 0;

    // Object nesting in progress, prefab roots included: objects deeper than MAX_OBJECT_DEPTH are
    // refused (building and activating them recurse).
    int objectDepth = 0;

    // The name an object is known by in error paths, whatever its "name" holds.
    static std::string NameOf(const json& desc, const char* fallback) {
        // Must cope with anything, because it is called to label a description before Expand has
        // checked that it is an object or that its name is a string.
        if (desc.is_object()) {
            auto it = desc.find("name");
            if (it != desc.end() && it->is_string()) return it->get<std::string>();
        }
        return fallback;
    }

    // Expands prefab instances into plain object descriptions, merging overrides. Each description
    // is copied once, children expanded in place, so expanding is linear in the file's size.
    json Expand(const json& desc, const std::string& objPath) {
        // The path is set before any check so that every failure below names this object, and
        // leftovers from the previous object are dropped.
        ctx.objectPath = objPath;
        ctx.component.clear();
        ctx.fieldStack.clear();
        if (!desc.is_object()) ctx.Fail("expected an object description, found " + detail::TypeOf(desc));
        for (auto it = desc.begin(); it != desc.end(); ++it)
            if (!kObjectKeys.count(it.key())) {
                ctx.fieldStack.push_back(it.key());
                ctx.Fail("unknown key");
            }
        if (desc.contains("name") && !desc["name"].is_string()) {
            ctx.fieldStack.push_back("name");
            ctx.Fail("expected a string, found " + detail::TypeOf(desc["name"]));
        }
        // Checked here because the loops below would otherwise walk whatever value stands in their
        // place.
        for (const char* list : {"components", "children"})
            if (desc.contains(list) && !desc[list].is_array()) {
                ctx.fieldStack.push_back(list);
                ctx.Fail("expected a list, found " + detail::TypeOf(desc[list]));
            }
        // Both returns undo this increment. A throw does not, which is harmless since the Builder
        // is then finished with.
        if (++objectDepth > SceneLoader::MAX_OBJECT_DEPTH)
            ctx.Fail("objects nest deeper than " + std::to_string(SceneLoader::MAX_OBJECT_DEPTH) + " levels");
        json out;
        if (desc.contains("prefab")) {
            if (!desc["prefab"].is_string()) {
                ctx.fieldStack.push_back("prefab");
                ctx.Fail("expected a content path");
            }
            // Stops a prefab that contains itself, directly or through others: the seventeenth
            // nested level fails instead of recursing on.
            if (++prefabDepth > 16) ctx.Fail("prefabs nest too deeply");
            std::string prefabPath = desc["prefab"].get<std::string>();
            const json* pj = nullptr;
            try {
                pj = &db.Json(prefabPath);
            } catch (const ContentError& e) {
                ctx.fieldStack.push_back("prefab");
                // Rethrown through Fail so that the message also names the object whose "prefab"
                // key led there.
                ctx.Fail(e.what());
            }
            if (!pj->is_object() || !pj->contains("root")) {
                ctx.fieldStack.push_back("prefab");
                ctx.Fail("'" + prefabPath + "' is not a prefab (no \"root\")");
            }
            std::string savedFile = ctx.file;
            // While the prefab's content is expanded, errors and "$file" markers must name the
            // prefab; the instance's file is put back before its own overrides and children are
            // handled.
            ctx.file = prefabPath;
            CheckTopLevel(*pj, {"root"});
            // An instance at level 3 steps back to 2, its root counts as 3 again, and the
            // increment after the call restores 3. Without this, wrapping an object in prefabs
            // would use up nesting levels.
            --objectDepth;  // the prefab's root is this object, not a child of it
            out = Expand((*pj)["root"], objPath);
            ++objectDepth;
            ctx.file = savedFile;
            ctx.objectPath = objPath;
            --prefabDepth;
            // The instance's own settings win.
            for (const char* k : {"name", "tag", "layer", "active", "static", "position", "rotation", "scale"})
                if (desc.contains(k)) out[k] = desc[k];
            // Applied before the instance's own components and children are appended, so overrides
            // reach only what the prefab itself provides.
            if (desc.contains("overrides")) ApplyOverrides(out, desc["overrides"]);
            if (desc.contains("components")) {
                json& components = out["components"];
                // Indexing a missing key creates null. It becomes a list even if nothing is
                // appended, since Build refuses "components" that is not one.
                if (components.is_null()) components = json::array();
                // Appended, never merged: naming a type the prefab already has describes a second
                // component. Changing the existing one takes an override.
                for (auto& c : desc["components"]) components.push_back(c);
            }
            if (desc.contains("children")) {
                json& children = out["children"];
                if (children.is_null()) children = json::array();
                for (auto& c : desc["children"]) children.push_back(ExpandChild(c, objPath));
            }
            // Tells Build that this object is a prefab root, inside which plain reference paths
            // are resolved.
            out["$scope"] = true;
            --objectDepth;
            return out;
        }
        out = json::object();
        // Children are left out of the copy because they are added in expanded form below; copying
        // them here would duplicate every subtree at each level.
        for (auto it = desc.begin(); it != desc.end(); ++it)
            if (it.key() != "overrides" && it.key() != "children") out[it.key()] = it.value();
        out["$file"] = ctx.file;  // errors in this object's fields name the file it came from
        if (desc.contains("children")) {
            json kids = json::array();
            for (auto& c : desc["children"]) kids.push_back(ExpandChild(c, objPath));
            out["children"] = std::move(kids);
        }
        --objectDepth;
        return out;
    }

    json ExpandChild(const json& c, const std::string& parentPath) { return Expand(c, parentPath + "/" + NameOf(c, "?")); }

    // Scene and prefab files hold nothing but their one list or root: anything else is a mistake.
    void CheckTopLevel(const json& file, std::initializer_list<const char*> allowed) {
        // An error here concerns the file as a whole, so no object is named. Expand sets its
        // object path again afterwards.
        ctx.objectPath.clear();
        ctx.component.clear();
        ctx.fieldStack.clear();
        for (auto it = file.begin(); it != file.end(); ++it) {
            bool known = false;
            for (const char* k : allowed) known = known || it.key() == k;
            if (known) continue;
            ctx.fieldStack.push_back(it.key());
            ctx.Fail("unknown key at the top level");
        }
    }

    // Edits the already expanded prefab in place, so a path can also lead into prefabs nested
    // within it. Field names are not checked here; a misspelt one surfaces when Build reads the
    // component.
    void ApplyOverrides(json& obj, const json& overrides) {
        ctx.fieldStack = {"overrides"};
        if (!overrides.is_array()) ctx.Fail("expected a list");
        for (auto& o : overrides) {
            if (!o.is_object() || !o.contains("type") || !o["type"].is_string()) ctx.Fail("each override needs a \"type\"");
            // Without "object" the override addresses the prefab's root.
            std::string target = o.contains("object") && o["object"].is_string() ? o["object"].get<std::string>() : ".";
            json* node = &obj;
            if (target != ".") {
                std::string rest = target;
                // Takes one name per round: "Body/Arm" first finds the child "Body", leaving
                // "Arm", then looks for "Arm" among that child's children. An empty rest ends the
                // walk.
                while (!rest.empty()) {
                    auto slash = rest.find('/');
                    std::string part = rest.substr(0, slash);
                    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
                    json* next = nullptr;
                    if (node->contains("children"))
                        for (auto& c : (*node)["children"])
                            if (c.contains("name") && c["name"] == part) next = &c;
                    if (!next) ctx.Fail("override names object '" + target + "', which the prefab does not have");
                    node = next;
                }
            }
            std::string type = o["type"].get<std::string>();
            json* comp = nullptr;
            if (node->contains("components"))
                for (auto& c : (*node)["components"])
                    if (c.contains("type") && c["type"] == type) {
                        comp = &c;
                        break;
                    }
            if (!comp) ctx.Fail("override names component '" + type + "', which object '" + target + "' does not have");
            // Each value replaces the prefab's whole value for that key, lists and nested records
            // included. "object" only addresses the override; copied along, it would reach the
            // component as an extra key.
            for (auto it = o.begin(); it != o.end(); ++it)
                if (it.key() != "type" && it.key() != "object") (*comp)[it.key()] = it.value();
        }
        ctx.fieldStack.clear();
    }

    // Creates one object from an expanded description, then its components, then its children by
    // recursion. References are still unresolved when it returns.
    Object* Build(const json& d, Object* parent, const std::string& objPath) {
        ctx.objectPath = objPath;
        ctx.component.clear();
        ctx.fieldStack.clear();
        std::string name = "Object";
        if (d.contains("name")) {
            ctx.fieldStack = {"name"};
            FieldCodec<std::string>::Read(ctx, d["name"], name);
        }
        Object* o = rt.CreateObject(name, parent);
        // Recorded before anything else is read, because the very next field may throw and
        // Rollback must find this object.
        created.push_back(o);
        Object* savedScope = ctx.scope;
        // Set before the components are read, since each reference captures the scope current at
        // that moment.
        if (d.contains("$scope")) ctx.scope = o;
        std::string savedFile = ctx.file;
        if (d.contains("$file")) ctx.file = d["$file"].get<std::string>();
        // Reads one optional key through its field codec; an absent key leaves the default set
        // below.
        auto readField = [&](const char* key, auto& value) {
            if (!d.contains(key)) return;
            ctx.fieldStack = {key};
            FieldCodec<std::decay_t<decltype(value)>>::Read(ctx, d[key], value);
            ctx.fieldStack.clear();
        };
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        // Children of a static object are static too unless their own description says otherwise.
        bool isStatic = parent && parent->isStatic();
        Vector3 pos{0}, scale{1};
        Quaternion rot = math::Identity();
        readField("tag", tag);
        readField("layer", layer);
        readField("active", active);
        readField("static", isStatic);
        readField("position", pos);
        readField("rotation", rot);
        readField("scale", scale);
        o->SetTag(tag);
        o->SetLayer(layer);
        o->SetStatic(isStatic);
        o->transform().SetLocalPositionAndRotation(pos, rot);
        o->transform().SetLocalScale(scale);
        if (!active) o->SetActive(false);

        if (d.contains("components")) {
            if (!d["components"].is_array()) {
                ctx.fieldStack = {"components"};
                ctx.Fail("expected a list");
            }
            for (auto& cd : d["components"]) {
                ctx.fieldStack.clear();
                ctx.component.clear();
                if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string())
                    ctx.Fail("each component needs a \"type\"");
                std::string type = cd["type"].get<std::string>();
                ctx.component = type;
                auto comp = ComponentRegistry::Create(type);
                if (!comp) ctx.Fail("unknown component type '" + type + "'");
                // Added before its fields are read: queued references point into those fields, and
                // the object keeps the component alive until they run.
                Component* c = o->AddComponent(std::move(comp));
                if (cd.contains("enabled")) {
                    bool en = true;
                    ctx.fieldStack = {"enabled"};
                    FieldCodec<bool>::Read(ctx, cd["enabled"], en);
                    ctx.fieldStack.clear();
                    c->SetEnabled(en);
                }
                // "type" and "enabled" belong to the loader, not to the component, so they are
                // exempt from the unknown-key check.
                Reflector r(ctx, cd, {"type", "enabled"});
                c->Reflect(r);
                r.CheckUnknown();
            }
            ctx.component.clear();
        }
        if (d.contains("children"))
            for (auto& cd : d["children"]) Build(cd, o, objPath + "/" + NameOf(cd, "Object"));
        // Siblings built next belong to the outer prefab and file, so both are put back.
        ctx.scope = savedScope;
        ctx.file = savedFile;
        return o;
    }

    // Walks backwards because Build records a parent before its children: each child is destroyed
    // before its parent, and no pointer in the list refers to an object already gone.
    void Rollback() {
        // Nothing was activated, so nothing gets callbacks; gone at once, not at the frame's end.
        for (auto it = created.rbegin(); it != created.rend(); ++it) rt.DestroyImmediate(*it);
    }
};

// Looks up "Root/Child/..." among the scene's top-level objects. Root names may repeat: for "A/B",
// each root called "A" is tried until one has "B" below it, while a bare "A" gives the first.
Object* ResolveFrom(const std::vector<Object*>& roots, const std::string& path) {
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (Object* r : roots) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

}  // namespace

// Returns an empty string on success and the error text otherwise.
std::string SceneLoader::LoadScene(Runtime& rt, AssetDatabase& db, const std::string& path) {
    Builder b{rt, db, {}, {}, 0};
    b.ctx.file = path;
    b.ctx.assets = &db;
    std::vector<Object*> roots;
    rt.SuspendActivation();
    std::string error;
    try {
        const json& j = db.Json(path);
        if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
            b.ctx.Fail("a scene is {\"objects\": [...]}");
        b.CheckTopLevel(j, {"objects"});
        // Every description is expanded before the first object is built, so a bad prefab path or
        // override fails with nothing created.
        std::vector<json> expanded;
        for (auto& od : j["objects"]) {
            b.ctx.file = path;
            expanded.push_back(b.Expand(od, Builder::NameOf(od, "?")));
        }
        b.ctx.file = path;
        for (auto& od : expanded) roots.push_back(b.Build(od, nullptr, Builder::NameOf(od, "Object")));
        // Set only now because the fixups read it when they run, and by then roots is complete.
        b.ctx.resolve = [&roots](const std::string& p) { return ResolveFrom(roots, p); };
        for (auto& f : b.ctx.fixups) f();
    } catch (const ContentError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        // Anything else thrown on the way (the JSON library's type or range errors) is still an
        // error in this file at this place, never an abort.
        error = b.ctx.Where() + ": " + e.what();
    }
    if (!error.empty()) {
        // Objects go first, then activation resumes with an empty list, which keeps the suspend
        // and resume calls paired on the failure path.
        b.Rollback();
        rt.ResumeActivation({});
        return error;
    }
    rt.ResumeActivation(roots);
    return {};
}

// Returns the new root, or nullptr with the reason in *error when the caller passed one.
Object* SceneLoader::Instantiate(Runtime& rt, AssetDatabase& db, const std::string& prefabPath, Object* parent,
                                 std::string* error) {
    Builder b{rt, db, {}, {}, 0};
    b.ctx.file = prefabPath;
    b.ctx.assets = &db;
    Object* root = nullptr;
    rt.SuspendActivation();
    std::string failure;
    try {
        // Wrapping the path in a one-key instance sends it through the same expansion as a prefab
        // placed in a scene, so the root gets its "$scope" marker.
        json inst = {{"prefab", prefabPath}};
        json expanded = b.Expand(inst, "(prefab)");
        b.ctx.file = prefabPath;
        root = b.Build(expanded, parent, Builder::NameOf(expanded, "Object"));
        Runtime* rtp = &rt;
        // Paths starting with "/" are looked up in the running game, so a prefab can refer to
        // objects that existed before it.
        b.ctx.resolve = [rtp](const std::string& p) -> Object* { return rtp->Find(p); };
        for (auto& f : b.ctx.fixups) f();
    } catch (const ContentError& e) {
        failure = e.what();
    } catch (const std::exception& e) {
        failure = b.ctx.Where() + ": " + e.what();
    }
    if (!failure.empty()) {
        b.Rollback();
        rt.ResumeActivation({});
        if (error) *error = failure;
        return nullptr;
    }
    rt.ResumeActivation({root});
    return root;
}

// The runtime keeps only a pointer to the database, which must outlive any scene load made through
// this loader.
void SceneLoader::Install(Runtime& rt, AssetDatabase& db) {
    AssetDatabase* dbp = &db;
    rt.SetSceneLoader([dbp](Runtime& r, const std::string& path) { return LoadScene(r, *dbp, path); });
}

}  // namespace salto
