#include "engine/render_view.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/looks.h"
#include "engine/ui_layout.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace fp::engine {

namespace {

// Colliders of scenes without looks are drawn in one plain grey, so that a level
// designer sees the walls and floors a player walks against.
constexpr glm::vec4 kColliderGrey{0.62f, 0.62f, 0.64f, 1.0f};

glm::vec4 Vec(Color c) { return {c.r, c.g, c.b, c.a}; }

glm::mat4 Pose(const World& world, const ObjectData& o) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), world.WorldPosition(o));
  m = m * glm::mat4_cast(world.WorldRotation(o));
  return glm::scale(m, world.WorldScale(o));
}

template <class T>
T* Find(const ObjectData& o) {
  for (Component* c : o.components)
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

/// The main camera's object: the first active object with a camera marked main.
const ObjectData* MainCamera(const World& world) {
  for (ObjectId id : world.order()) {
    const ObjectData* o = world.Get(id);
    if (!o || !o->activeInHierarchy) continue;
    if (const Camera* cam = Find<Camera>(*o); cam && cam->main) return o;
  }
  return nullptr;
}

/// Whether `o` is the camera's object or one of its ancestors: the player's own body
/// would wrap the camera and hide the level.
bool CarriesCamera(const World& world, const ObjectData& o, const ObjectData* camera) {
  for (const ObjectData* c = camera; c; c = world.Get(c->parent))
    if (c == &o) return true;
  return false;
}

void AddLooks(Engine& engine, const ObjectData& o, std::vector<DrawItem>& items) {
  const World& world = engine.world();
  const glm::mat4 pose = Pose(world, o);
  bool looked = false;
  for (Component* c : o.components) {
    auto* mesh = dynamic_cast<MeshRenderer*>(c);
    if (!mesh) continue;
    looked = true;  // a renderer, even of no mesh, decides how the object looks
    if (mesh->mesh == Primitive::None) continue;
    const SurfaceLook look = LookOf(engine.build(), *mesh);
    items.push_back({pose, mesh->mesh, Vec(look.color), Vec(look.emission)});
  }
  if (looked) return;
  for (Component* c : o.components) {
    auto* col = dynamic_cast<Collider*>(c);
    if (!col || col->isTrigger() || !col->enabled()) continue;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), col->center());
    if (auto* box = dynamic_cast<BoxCollider*>(col)) {
      items.push_back({pose * glm::scale(local, box->size), Primitive::Box, kColliderGrey});
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(col)) {
      items.push_back({pose * glm::scale(local, glm::vec3(sphere->radius * 2)), Primitive::Sphere,
                       kColliderGrey});
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(col)) {
      const float d = capsule->radius * 2;
      items.push_back({pose * glm::scale(local, glm::vec3(d, capsule->height / 2, d)),
                       Primitive::Capsule, kColliderGrey});
    }
  }
}

void AddLight(const World& world, const ObjectData& o, std::vector<LightItem>& lights) {
  for (Component* c : o.components)
    if (auto* l = dynamic_cast<Light*>(c)) {
      LightItem item;
      item.directional = l->lightType == LightType::Directional;
      item.position = world.WorldPosition(o);
      item.direction = world.WorldRotation(o) * kForward;
      item.color = glm::vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
      item.range = l->range;
      lights.push_back(item);
    }
}

const ScreenRect* RectOf(const ObjectData& o) { return Find<ScreenRect>(o); }

/// Whether the object or an ancestor places itself with a screen rectangle.
bool LaidOut(const World& world, const ObjectData& o) {
  for (const ObjectData* p = &o; p; p = world.Get(p->parent))
    if (RectOf(*p)) return true;
  return false;
}

/// Interface elements of scenes not yet laid out with screen rectangles: images cover
/// the screen (fades and panels), the rest stack in scene order, each group of siblings
/// in a column of 320 x 60 reference units of its own (the middle first, then right and
/// left), so a screen's buttons neither pile up nor cover each other.
struct DefaultLayout {
  float scale;
  int width, height;
  std::vector<ObjectId> groups;  ///< parents in the order their first element came
  std::vector<float> nextY;
  PixelBox Place(const ObjectData& o, ElementKind kind) {
    if (kind == ElementKind::Image) return {0, 0, float(width), float(height)};
    std::size_t g = 0;
    while (g < groups.size() && !(groups[g] == o.parent)) ++g;
    if (g == groups.size()) {
      groups.push_back(o.parent);
      nextY.push_back(40 * scale);
    }
    const float w = 320 * scale, h = 60 * scale, gap = 10 * scale;
    const int column = int(g % 4);
    const int side = column == 0 ? 0 : (column % 2 ? 1 : -1) * ((column + 1) / 2);
    PixelBox r{(width - w) / 2 + side * (w + gap), nextY[g], w, h};
    nextY[g] += h + gap;
    if (nextY[g] + h > height) nextY[g] = 40 * scale;
    return r;
  }
};

void AddElement(const World& world, const ObjectData& o, DefaultLayout& layout,
                std::vector<InterfaceElement>& out) {
  auto* label = Find<TextLabel>(o);
  auto* image = Find<Image>(o);
  auto* button = Find<Button>(o);
  auto* slider = Find<Slider>(o);
  if (!label && !image && !button && !slider) return;
  InterfaceElement e;
  e.object = o.name;
  e.id = o.id;
  e.fontSize = 24 * layout.scale;
  if (label) e.text = label->text();
  if (slider) {
    e.kind = ElementKind::Slider;
    e.interactable = true;
    e.value = slider->value();
    e.minValue = slider->minValue;
    e.maxValue = slider->maxValue;
    e.fill = {0.2f, 0.2f, 0.25f, 0.9f};
  } else if (button) {
    e.kind = ElementKind::Button;
    e.interactable = button->interactable();
    // A button with an image wears its colour (a green way on, a red way out); one that
    // does not respond is greyed, so a locked level reads as locked before it is tried.
    glm::vec4 face{0.15f, 0.18f, 0.24f, 0.94f};
    if (image && image->enabled()) face = Vec(image->color());
    if (!e.interactable) {
      const float grey = (face.r + face.g + face.b) / 3 * 0.6f + 0.12f;
      face = {grey, grey, grey, face.a * 0.9f};
      e.color.a = 0.5f;
    }
    e.fill = face;
  } else if (image && !label) {
    if (!image->enabled()) return;
    e.kind = ElementKind::Image;
    e.fill = Vec(image->color());
    e.picture = image->sprite.name;
  } else {
    e.kind = ElementKind::Label;
    if (image && image->enabled()) e.fill = Vec(image->color());  // the label's backing
  }
  if (LaidOut(world, o)) {
    const PixelRect r = ResolveScreenRect(world, o.id, float(layout.width), float(layout.height));
    e.rect = {r.x, r.y, r.w, r.h};
    if (const ScreenRect* rect = RectOf(o)) {
      e.fontSize = rect->fontSize * layout.scale;
      e.color = Vec(rect->color) * glm::vec4(1, 1, 1, e.color.a);
      e.align = rect->alignment == TextAlignment::Left    ? TextAlign::Left
                : rect->alignment == TextAlignment::Right ? TextAlign::Right
                                                          : TextAlign::Center;
      if (e.kind == ElementKind::Image) e.fill *= e.color;  // the rectangle tints its image
      e.fitBacking = rect->fitBacking;
    }
  } else {
    e.rect = layout.Place(o, e.kind);
  }
  out.push_back(std::move(e));
}

}  // namespace

RenderView TakeRenderView(Engine& engine, int width, int height) {
  RenderView view;
  view.width = width;
  view.height = height;
  const World& world = engine.world();
  const ObjectData* camera = MainCamera(world);
  if (camera) {
    view.camera.present = true;
    view.camera.position = world.WorldPosition(*camera);
    view.camera.rotation = world.WorldRotation(*camera);
    const Camera* cam = Find<Camera>(*camera);
    view.camera.fieldOfView = cam->fieldOfView;
    view.camera.nearClip = cam->nearClipPlane;
    view.camera.farClip = cam->farClipPlane;
  }
  const SceneLook look = engine.sceneLook();
  view.ambient = {look.ambient.r, look.ambient.g, look.ambient.b};
  view.sky = {look.sky.r, look.sky.g, look.sky.b};
  const auto& config = engine.build().config;
  const float scale = std::min(width / 1280.0f, height / 720.0f);
  DefaultLayout layout{scale, width, height, {}, {}};
  for (ObjectId id : world.order()) {
    const ObjectData* o = world.Get(id);
    if (!o || !o->activeInHierarchy) continue;
    if (!CarriesCamera(world, *o, camera)) AddLooks(engine, *o, view.items);
    AddLight(world, *o, view.lights);
    AddElement(world, *o, layout, view.interface);
  }
  // Immediate-mode labels keep the pixel rectangles of the logical screen.
  const float sx = float(width) / config.screenWidth, sy = float(height) / config.screenHeight;
  for (const DrawnLabel& l : engine.ui().labels()) {
    InterfaceElement e;
    e.kind = ElementKind::ImmediateLabel;
    e.object = l.object;
    e.rect = {l.rect.x * sx, l.rect.y * sy, l.rect.width * sx, l.rect.height * sy};
    e.text = l.text;
    e.fontSize = (l.style.fontSize > 0 ? l.style.fontSize : 16) * sy;
    e.color = Vec(l.style.textColor);
    e.align = l.style.alignment == TextAnchor::MiddleCenter ? TextAlign::Center : TextAlign::Left;
    view.interface.push_back(std::move(e));
  }
  // Only the main camera's effects touch the picture the player sees.
  for (const HookEntry& h : world.postEffects()) {
    const ObjectData* o = world.Get(h.object);
    if (!o || o != camera) continue;
    auto* effect = dynamic_cast<PostProcessEffect*>(h.component);
    if (!effect || !effect->enabled) continue;
    view.effects.push_back({effect->shader.name, effect->material().floats()});
  }
  view.dialogOpen = engine.services().dialogOpen;
  view.questionOpen = engine.services().deleteAllAsked;
  return view;
}

}  // namespace fp::engine
