#pragma once
// What a front end draws: a read-only snapshot of the loaded scene taken after a frame.
// The frame loop never waits on a picture; a window (or the browser page) takes a view
// after each Step and draws it in its own time. Everything is in world units and
// window pixels, so the front end needs no scene knowledge of its own.
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/maths.h"
#include "platform/object.h"
#include "platform/render.h"

namespace fp::engine {

class Engine;

/// One primitive to draw. Unit-sized: box 1x1x1 centred, sphere diameter 1, capsule and
/// cylinder diameter 1 and height 2 along y, plane 1x1 in xz facing +y; `world` places
/// and scales it.
struct DrawItem {
  glm::mat4 world{1.0f};
  Primitive mesh = Primitive::Box;  ///< never None: nothing is listed for it
  glm::vec4 color{1.0f};
  glm::vec4 emission{0, 0, 0, 1};
};

struct LightItem {
  bool directional = true;
  glm::vec3 position{0.0f};
  glm::vec3 direction{0, 0, 1};  ///< where a directional light shines
  glm::vec3 color{1.0f};         ///< colour times intensity
  float range = 10;              ///< point lights: no light beyond it
};

struct CameraView {
  bool present = false;  ///< a scene without a main camera draws only its sky and interface
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;  ///< degrees, vertical
  float nearClip = 0.1f;
  float farClip = 500;
};

/// Pixel rectangle in the window, origin top-left.
struct PixelBox {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

enum class ElementKind { Label, Image, Button, Slider, ImmediateLabel };
enum class TextAlign { Left, Center, Right };

/// One interface element, in the order it is drawn (later ones on top).
struct InterfaceElement {
  ElementKind kind = ElementKind::Label;
  std::string object;  ///< scene id, for reports and for clicks
  ObjectId id;
  PixelBox rect;
  std::string text;
  float fontSize = 24;  ///< pixels
  glm::vec4 color{1.0f};
  glm::vec4 fill{0, 0, 0, 0};  ///< image colour, button face
  TextAlign align = TextAlign::Center;
  bool fitBacking = false;  ///< a label's fill hugs its text instead of filling the rectangle
  std::string picture;  ///< an image's (or a button's) picture by name; empty: a plain rectangle
  bool interactable = false;                    ///< buttons and sliders that take a click or a drag
  float value = 0, minValue = 0, maxValue = 1;  ///< sliders
};

/// A full-screen effect that ran this frame, with the material floats it wrote.
struct PostEffect {
  std::string shader;
  std::map<std::string, float, std::less<>> floats;
};

struct RenderView {
  int width = 0, height = 0;  ///< pixels of the picture
  glm::vec3 sky{0.45f, 0.6f, 0.8f};
  glm::vec3 ambient{0.25f, 0.25f, 0.3f};
  CameraView camera;
  std::vector<DrawItem> items;
  std::vector<LightItem> lights;
  std::vector<InterfaceElement> interface;
  std::vector<PostEffect> effects;
  bool dialogOpen = false;    ///< the consent dialog is up
  bool questionOpen = false;  ///< the question before a reset of every stored setting is up
};

/// The view of `engine`'s scene as it stands, for a picture of `width` x `height` pixels.
RenderView TakeRenderView(Engine& engine, int width, int height);

}  // namespace fp::engine
