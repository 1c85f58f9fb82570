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
  Color color() const { return color_; }
  void SetColor(Color c);

 private:
  bool enabled_ = true;
  Color color_{1, 1, 1, 1};
};

class Button : public Component {
 public:
  static constexpr const char* kTypeName = "Button";
  static void Describe(Describer<Button>& d);
  CallList onClick;  ///< entries may carry one string argument
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  /// A click: runs `onClick` if the button is interactable and its object active.
  /// Returns whether it ran.
  bool Click();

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
