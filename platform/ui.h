#pragma once
// Interface elements: text labels, images, buttons, sliders, and the immediate-mode
// label. Headless, what they show is recorded in the trace and the state dump.
#include <string>
#include <string_view>

#include "platform/assets.h"
#include "platform/call_list.h"
#include "platform/component.h"
#include "platform/maths.h"

namespace fp {

class TextLabel : public Component {
 public:
  static constexpr const char* kTypeName = "TextLabel";
  static void Describe(Describer<TextLabel>& d);
  const std::string& text() const { return text_; }
  void SetText(std::string text);

 private:
  std::string text_;
};

class Image : public Component {
 public:
  static constexpr const char* kTypeName = "Image";
  static void Describe(Describer<Image>& d);
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  /// A picture by name, drawn tinted by the colour; without one (or where the front end
  /// has no picture of that name) the image is a plain rectangle of its colour.
  Texture sprite;
  Color color() const { return color_; }
  void SetColor(Color c);
  /// An animation track's write: the colour follows the track every frame, which
  /// the trace does not repeat.
  void AnimateColor(Color c) { color_ = c; }

 private:
  bool enabled_ = true;
  Color color_{1, 1, 1, 1};
};

class Button : public Component {
 public:
  static constexpr const char* kTypeName = "Button";
  static void Describe(Describer<Button>& d);
  CallList onClick;         ///< entries may carry one string argument
  CallList onPointerEnter;  ///< run when the pointer comes onto the button
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  /// A click: runs `onClick` if the button is interactable and its object active.
  /// Returns whether it ran.
  bool Click();
  /// The pointer came onto the button: runs `onPointerEnter` if its object is active.
  /// A button that does not respond to clicks still answers the hover.
  void PointerEnter();

 private:
  bool interactable_ = true;
};

class Slider : public Component {
 public:
  static constexpr const char* kTypeName = "Slider";
  static void Describe(Describer<Slider>& d);
  float minValue = 0.0f;
  float maxValue = 1.0f;
  CallList onValueChanged;  ///< entries without a fixed argument receive the new value
  float value() const { return value_; }
  /// Sets the value (limited to the range); listeners hear of it only if it changed.
  void SetValue(float v);

 private:
  float value_ = 0.0f;
};

enum class ScreenAnchor {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
  Stretch
};
enum class TextAlignment { Left, Center, Right };

/// Where an interface element sits on the screen, in units of a 1280 x 720 reference
/// screen scaled by min(width / 1280, height / 720), relative to the rectangle of the
/// nearest ancestor that has one (else the whole screen). `offset` runs from the
/// anchor point of the parent to the matching point of this rectangle, +x right and
/// +y down. A `Stretch` rectangle fills its parent less insets: `offset` is the
/// [left, top] inset and `size` the [right, bottom] inset.
class ScreenRect : public Component {
 public:
  static constexpr const char* kTypeName = "ScreenRect";
  static void Describe(Describer<ScreenRect>& d);
  ScreenAnchor anchor = ScreenAnchor::Center;
  Vec2 offset{0.0f, 0.0f};
  Vec2 size{320.0f, 60.0f};
  float fontSize = 24.0f;   ///< reference units
  Color color{1, 1, 1, 1};  ///< text colour, and the tint of an image
  TextAlignment alignment = TextAlignment::Center;
  /// A label's image drawn as a box just around its text, not over the whole rectangle:
  /// a story text or a hint of any length reads on its own dark strip.
  bool fitBacking = false;
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class TextAnchor { UpperLeft, MiddleCenter };

/// Look of an immediate-mode label.
struct LabelStyle {
  Font font;  ///< empty: the interface's default font
  int fontSize = 0;
  FontStyle fontStyle = FontStyle::Normal;
  Color textColor{0, 0, 0, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
};

namespace Interface {
/// Draws `text` in a pixel rectangle for this frame; call from OnDrawInterface.
void Label(const Rect& rect, std::string_view text, const LabelStyle& style);
}  // namespace Interface

namespace Screen {
int Width();   ///< pixels
int Height();  ///< pixels
}  // namespace Screen

}  // namespace fp
