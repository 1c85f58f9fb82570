/*
 * Builds world objects from JSON, either a whole scene or one more copy of a template. Both loads
 * go through the same stages: CreateObject makes each object with its components and records it as
 * Pending, LinkParents attaches those that name a parent by id, and ApplyFields fills in component
 * fields last, when every object they may refer to exists. The ids of the load under way are kept
 * in local_, which serves the duplicate check, the parent links and FindObject. Bad input ends in
 * a LoadError thrown by Fail. Since local_ and parentLinks_ are not emptied when a load begins, a
 * second load on the same loader can meet leftovers of the first.
 */
#include "engine/scene_loader.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/parent_links.h"
#include "engine/physics/physics_world.h"

namespace fp::engine {

using nlohmann::json;

namespace {
// CreateObject refuses a key that is not listed here, so a new object key has to be added to this
// list as well as read there. "comment" is accepted but not read.
constexpr std::string_view kObjectKeys[] = {"id",         "tag",      "layer",    "active",
                                            "parent",     "position", "rotation", "scale",
                                            "components", "children", "comment"};

bool IsObjectKey(std::string_view k) {
  for (std::string_view known : kObjectKeys)
    if (k == known) return true;  // lengths first: most keys are told apart by theirs
  return false;
}

// `fail` has to throw: if it returned, the code would go on to read three elements that may not
// exist, as for [1, 2].
Vec3 ReadVec3(const json& j, const char* what, const std::function<void(std::string)>& fail) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    fail(fmt::format("\"{}\" must be [x, y, z], found {}", what, j.dump()));
  return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}
}  // namespace

SceneLoader::SceneLoader(Engine& engine, std::string file)
    : engine_(engine), file_(std::move(file)) {}

// Empty parts are left out of the message. With both given it reads like "level.json: object
// 'door', field 'parent': no object with id 'wall'".
void SceneLoader::Fail(const std::string& object, const std::string& where,
                       const std::string& message) const {
  std::string at = file_;
  if (!object.empty()) at += ": object '" + object + "'";
  if (!where.empty()) at += ", " + where;
  throw LoadError{at + ": " + message};
}

// The returned ids are in creation order, each object ahead of the children nested in it.
std::vector<ObjectId> SceneLoader::LoadScene(const json& scene) {
  loadingScene_ = true;
  if (!scene.is_object()) Fail("", "", "a scene file must be a JSON object");
  if (!scene.contains("objects") || !scene["objects"].is_array())
    Fail("", "", "a scene needs an \"objects\" list");
  const json& objects = scene["objects"];
  // The ids are made room for by the top-level count at once: counting the nested ones
  // first would cost a walk over the whole file, more than growing the table does.
  auto& index = engine_.sceneIndex();
  local_.reserve(objects.size());
  std::vector<Pending> created;
  created.reserve(objects.size());
  for (const json& desc : objects) CreateObject(desc, ObjectId{}, "", "", 0, created);
  LinkParents(created, "");
  World& world = engine_.world();
  index.authored.reserve(index.authored.size() + created.size());
  // Only pointers into `scene` are kept, so the JSON must stay alive and in place while the index
  // is in use: LoadTemplate copies scene objects from them later. Filled before the fields are
  // read, because HasTemplate looks here too.
  for (const Pending& p : created) index.authored[p.localName] = p.desc;
  if (index.byName.empty()) {
    // A scene's ids are its objects' names: what this load found them by is the index.
    index.byName = std::move(local_);
    // A moved-from map has no guaranteed content. Once it is empty, FindObject falls through to
    // byName, which now holds the same ids.
    local_.clear();
  } else {
    // Names from earlier loads stay, and a name used again now leads to the newer object.
    index.byName.reserve(index.byName.size() + created.size());
    for (const Pending& p : created) index.byName[p.localName] = p.id;
  }
  for (const Pending& p : created) ApplyFields(p);
  // The roots are the objects whose parent handle leads nowhere. This waits until activeSelf and
  // all parent links are set.
  for (const Pending& p : created)
    if (ObjectData* o = world.Get(p.id); o && !world.Get(o->parent))
      world.RefreshActive(*o, [](ObjectData&) {});
  std::vector<ObjectId> ids;
  for (const Pending& p : created) ids.push_back(p.id);
  return ids;
}

// A build template wins over a scene object of the same name. The copy gets the given position and
// no rotation, but keeps the scale it was described with.
std::vector<ObjectId> SceneLoader::LoadTemplate(const std::string& name, Vec3 position) {
  const json* desc = nullptr;
  auto& templates = engine_.build().templates;
  if (auto t = templates.find(name); t != templates.end()) desc = &t->second;
  auto& authored = engine_.sceneIndex().authored;
  if (!desc)
    if (auto a = authored.find(name); a != authored.end()) desc = a->second;
  if (!desc) Fail("", "", "no template or scene object named '" + name + "'");
  // The number counts the copies of this name, and the suffix goes on every object of the copy:
  // the first copy of "crate" with a nested "lid" asks for "crate#1" and "lid#1". The count goes
  // up even when the copy then fails.
  const std::string suffix = fmt::format("#{}", ++engine_.sceneIndex().copies[name]);
  std::vector<Pending> created;
  World& world = engine_.world();
  try {
    // The copy stands at the scene root, wherever the original hangs.
    copyingRoot_ = true;
    // The suffix is not part of the keys in local_, so a reference to "lid" inside the template
    // finds the lid of this copy before the one in the scene.
    CreateObject(*desc, ObjectId{}, "", suffix, 0, created);
    LinkParents(created, " in the template");
    for (const Pending& p : created) ApplyFields(p);
  } catch (const LoadError&) {
    // All or nothing: a copy that cannot be made leaves no part of itself behind.
    std::vector<ObjectId> made;
    // Walks local_ and not `created`, because an object enters `created` only after its components
    // are read; one that failed on a component would be missed. An id whose object was never made
    // still has an empty handle here, hence the null check below.
    for (const auto& [id, object] : local_) {
      made.push_back(object);
      if (const ObjectData* o = world.Get(object))
        for (Component* c : o->components) engine_.physics().Forget(*c);
    }
    // Comes after the physics has forgotten the components, since they are reached through objects
    // that must still exist.
    world.Discard(made);
    throw;
  }
  ObjectData* root = world.Get(created.front().id);
  root->localPosition = position;
  root->localRotation = Identity();
  world.RefreshActive(*root, [](ObjectData&) {});
  std::vector<ObjectId> ids;
  for (const Pending& p : created) {
    // Indexed by the object's own name, made with the suffix, so that the copy does not take over
    // the original's entry.
    engine_.sceneIndex().byName[world.Get(p.id)->name] = p.id;
    ids.push_back(p.id);
  }
  return ids;
}

// `where` is put at the end of the message about a missing parent, as in "no object with id 'wall'
// in the template".
void SceneLoader::LinkParents(const std::vector<Pending>& created, const char* where) {
  // Objects nested as children can neither go round in a circle nor hang deeper than
  // CreateObject lets them: a file that names no parent by id has nothing to check.
  if (parentLinks_.empty()) return;
  // Every parent named by id is checked before any is set: it must exist, no object may
  // end up its own ancestor, and no chain may run deeper than kMaxObjectDepth.
  std::unordered_map<std::string, std::string> parentOf;
  // Nesting counts as a link as well, so a mixed circle is found: a lid nested in a box whose
  // "parent" is that lid.
  for (const Pending& p : created)
    if (!p.nestedIn.empty()) parentOf[p.localName] = p.nestedIn;
  for (const auto& [child, parent] : parentLinks_) {
    if (!local_.count(parent))
      Fail(child, "field 'parent'", "no object with id '" + parent + "'" + where);
    parentOf[child] = parent;
  }
  std::vector<std::string> objects;
  for (const Pending& p : created) objects.push_back(p.localName);
  if (auto fault = CheckParentLinks(objects, parentOf))
    Fail(fault->object, "field 'parent'", fault->message);
  World& world = engine_.world();
  for (const auto& [child, parent] : parentLinks_)
    world.SetParent(*world.Get(local_[child]), world.Get(local_[parent]), false);
}

// Makes one object and then, by recursion, its children. An object is added to `out` before its
// children, so the first entry is the root of a template copy.
void SceneLoader::CreateObject(const json& desc, ObjectId parent, const std::string& nestedIn,
                               const std::string& suffix, int depth, std::vector<Pending>& out) {
  if (!desc.is_object()) Fail("", "", "each object must be a JSON object, found " + desc.dump());
  // Each key is looked up once: a large level reads hundreds of thousands of them.
  auto field = [&](const char* key) -> const json* {
    auto it = desc.find(key);
    return it != desc.end() ? &*it : nullptr;
  };
  const json* idField = field("id");
  if (!idField || !idField->is_string() || idField->get_ref<const std::string&>().empty())
    Fail("", "", "an object needs a non-empty string \"id\": " + desc.dump().substr(0, 80));
  const std::string& id = idField->get_ref<const std::string&>();
  auto fail = [&](std::string m) { Fail(id, "", m); };
  // Looked up once: known by this id from here on, the object is made below.
  const auto [known, fresh] = local_.try_emplace(id);
  if (!fresh) fail("duplicate id: another object of this file is called '" + id + "'");
  // Top-level objects have depth 0, so one exactly at the limit is still accepted. The check also
  // bounds the recursion.
  if (depth > kMaxObjectDepth)
    fail(fmt::format("nested deeper than {} levels of children (the limit)", kMaxObjectDepth));
  // Taken and cleared at once, so that it applies to the first object only.
  const bool root = copyingRoot_;
  copyingRoot_ = false;
  for (auto it = desc.begin(); it != desc.end(); ++it)
    if (!IsObjectKey(it.key())) fail("unknown key \"" + it.key() + "\"");

  World& world = engine_.world();
  ObjectData& o = world.Create(id + suffix);
  // Must happen before the children are made: their insertions may rehash local_ and invalidate
  // this iterator.
  known->second = o.id;
  if (const json* tag = field("tag")) {
    if (!tag->is_string()) fail("\"tag\" must be a string");
    world.SetTag(o, tag->get_ref<const std::string&>());
  } else {
    world.SetTag(o, "Untagged");
  }
  if (const json* layer = field("layer")) {
    // Compared as long long before it is narrowed, so 4294967296 is refused and not cut down to 0.
    // A 3.0 is refused too, as it is not an integer in JSON terms.
    if (!layer->is_number_integer() || layer->get<long long>() < 0 ||
        layer->get<long long>() > kMaxLayer)
      fail(fmt::format("\"layer\" must be a whole number from 0 to {}", kMaxLayer));
    o.layer = layer->get<int>();
  }
  if (const json* active = field("active")) {
    if (!active->is_boolean()) fail("\"active\" must be true or false");
    o.activeSelf = active->get<bool>();
  }
  if (const json* position = field("position"))
    o.localPosition = ReadVec3(*position, "position", fail);
  if (const json* rotation = field("rotation"))
    o.localRotation = Euler(ReadVec3(*rotation, "rotation", fail));
  if (const json* scale = field("scale")) o.localScale = ReadVec3(*scale, "scale", fail);
  // Generation 0 means that no parent was passed. For a nested object the nesting decides, and a
  // "parent" key of its own is not looked at.
  if (parent.generation != 0) {
    world.SetParent(o, world.Get(parent), false);
  } else if (const json* named = field("parent"); !root && named && !named->is_null()) {
    if (!named->is_string()) fail("\"parent\" must be an object id or null");
    // Only noted here, because the parent may be described further on in the file.
    parentLinks_.emplace_back(id, named->get<std::string>());
  }
  const json* components = field("components");
  if (components) {
    if (!components->is_array()) fail("\"components\" must be a list");
    for (const json& c : *components) {
      const json* type = nullptr;
      if (c.is_object())
        if (auto it = c.find("type"); it != c.end() && it->is_string()) type = &*it;
      if (!type) fail("each component needs a string \"type\"");
      const std::string& name = type->get_ref<const std::string&>();
      const ClassInfo* cls = engine_.registry().Find(name);
      if (!cls) fail("unknown component \"" + name + "\" (see `fpmission components`)");
      // Added in list order, which ApplyFields relies on to match component i with entry i.
      world.AddComponent(o, *cls);
    }
  }
  out.push_back({o.id, &desc, id, nestedIn, components});
  if (const json* children = field("children")) {
    if (!children->is_array()) fail("\"children\" must be a list of objects");
    for (const json& child : *children) CreateObject(child, o.id, id, suffix, depth + 1, out);
  }
}

void SceneLoader::ApplyFields(const Pending& p) {
  ObjectData* o = engine_.world().Get(p.id);
  if (!p.components) return;
  const json& comps = *p.components;
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component& c = *o->components[i];
    const ClassInfo& cls = c.classInfo();
    // All stamps run before the first value is read, so no later stamp can touch what the file
    // sets on this component.
    for (const FieldInfo& f : cls.fields)
      if (f.stamp) f.stamp(c);
    for (auto it = comps[i].begin(); it != comps[i].end(); ++it) {
      if (it.key() == "type" || it.key() == "comment") continue;  // notes for designers
      const FieldInfo* f = cls.FindField(it.key());
      if (!f) Fail(p.localName, cls.name, "unknown field \"" + it.key() + "\"");
      if (!f->levelData)
        Fail(p.localName, cls.name + ", field '" + f->name + "'",
             "is the behaviour's private state, not level data; `--dump-state` shows it");
      try {
        // The loader passes itself as the context, through which a field can call FindObject and
        // HasTemplate.
        f->read(c, it.value(), *this);
      } catch (const FieldError& e) {
        Fail(p.localName, cls.name + ", field '" + f->name + "'", e.message);
      } catch (const nlohmann::json::exception& e) {
        Fail(p.localName, cls.name + ", field '" + f->name + "'",
             std::string("a value has the wrong shape (") + e.what() + ")");
      }
    }
  }
}

// Ids of the load under way come before the scene's index. An unknown id gives an empty
// SceneObject and no error, so it is up to the caller to refuse it.
SceneObject SceneLoader::FindObject(const std::string& id) {
  if (auto it = local_.find(id); it != local_.end()) return SceneObject(it->second);
  auto& names = engine_.sceneIndex().byName;
  if (auto it = names.find(id); it != names.end()) return SceneObject(it->second);
  return {};
}

bool SceneLoader::HasTemplate(const std::string& name) {
  if (engine_.build().templates.count(name)) return true;
  if (local_.count(name)) return true;
  return engine_.sceneIndex().authored.count(name) > 0;
}

}  // namespace fp::engine
