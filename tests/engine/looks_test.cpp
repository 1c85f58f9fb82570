// What scene files say about looks: meshes and their colours, build materials, lights,
// cameras' clip planes, a scene's ambient light and sky, and the errors bad values give.
#include "engine/looks.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace fp::test {
namespace {

using nlohmann::json;

// Loads scenes written as JSON and checks the looks that come out: component fields, the scene's
// ambient light and sky, the colours a renderer ends up with, and the errors for bad values. The
// first test reads components through the harness; the others build an engine directly, because
// they need materials in the build or expect the load to fail.
TEST(Looks, SceneFileValuesReachTheComponents) {
  json scene = Scene(
      "lit",
      {Obj("ball", json::array({{{"type", "MeshRenderer"},
                                 {"mesh", "Sphere"},
                                 {"color", {1, 0, 0}},
                                 {"emission", {0, 0.5, 0, 1}}}})),
       Obj("lamp", json::array({{{"type", "Light"},
                                 {"lightType", "Point"},
                                 {"color", {1, 0.9, 0.8, 1}},
                                 {"intensity", 2.5},
                                 {"range", 6}}})),
       Obj("bulb", json::array({{{"type", "Light"}}})),
       Obj("badge", json::array({{{"type", "Image"}, {"sprite", "lock"}}})),
       Obj("eye",
           json::array({{{"type", "Camera"}, {"nearClipPlane", 0.3}, {"farClipPlane", 80}}}))});
  // Three numbers are enough for a colour: the alpha is filled in as 1, here as for the ball's
  // colour.
  scene["ambient"] = {0.1, 0.2, 0.3};
  scene["sky"] = {0, 0, 0, 1};
  Stage s({scene});
  const auto& ball = s.Get<MeshRenderer>("ball");
  EXPECT_EQ(ball.mesh, Primitive::Sphere);
  EXPECT_EQ(ball.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(ball.emission, (Color{0, 0.5f, 0, 1}));
  // The bulb names no light type, so this is the default.
  EXPECT_EQ(s.Get<Light>("bulb").lightType, LightType::Directional);
  EXPECT_EQ(s.Get<Light>("lamp").lightType, LightType::Point);
  EXPECT_EQ(s.Get<Light>("lamp").intensity, 2.5f);
  EXPECT_EQ(s.Get<Light>("lamp").range, 6.0f);
  EXPECT_EQ(s.Get<Image>("badge").sprite.name, "lock");
  EXPECT_EQ(s.Get<Camera>("eye").nearClipPlane, 0.3f);
  EXPECT_EQ(s.Get<Camera>("eye").farClipPlane, 80.0f);
  EXPECT_EQ(s.engine().sceneLook().ambient, (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(s.engine().sceneLook().sky, (Color{0, 0, 0, 1}));
}

TEST(Looks, ABuildMaterialReplacesTheRenderersOwnColours) {
  json scene = Scene(
      "m", {Obj("lamp",
                json::array(
                    {{{"type", "MeshRenderer"}, {"material", "glow"}, {"color", {0, 0, 1, 1}}}})),
            Obj("odd", json::array({{{"type", "MeshRenderer"},
                                     {"material", "not_in_build"},
                                     {"color", {0, 0, 1, 1}}}}))});
  // The material holds two colours, the base colour first and the emission second.
  engine::Engine e(engine::MakeBuild({scene}, {}, {}, {{"glow", {{1, 1, 0, 1}, {2, 2, 0, 1}}}}));
  e.LoadSceneNow(0);
  auto look = [&](const char* id) {
    return engine::LookOf(e.build(),
                          *SceneObject(e.sceneIndex().byName.at(id)).GetComponent<MeshRenderer>());
  };
  EXPECT_EQ(look("lamp").color, (Color{1, 1, 0, 1}));
  // Emission may go above 1 and is not clamped, so the 2s come through unchanged.
  EXPECT_EQ(look("lamp").emission, (Color{2, 2, 0, 1}));
  // A material name the build lacks is no load error: the renderer keeps its own blue, and its
  // emission, never set, is black with alpha 1.
  EXPECT_EQ(look("odd").color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(look("odd").emission, (Color{0, 0, 0, 1}));
}

TEST(Looks, BadValuesNameTheFileAndThePlace) {
  struct Case {
    const char* what;
    json component;   // on object "x"; null: none
    json sceneExtra;  // keys added to the scene
    const char* expected;
  };
  const Case cases[] = {
      {"unknown mesh", {{"type", "MeshRenderer"}, {"mesh", "Teapot"}}, {}, "field 'mesh'"},
      {"light range as a word", {{"type", "Light"}, {"range", "far"}}, {}, "field 'range'"},
      {"ambient of two numbers", nullptr, {{"ambient", {1, 2}}}, "\"ambient\" must be [r, g, b]"},
      {"sky as a word", nullptr, {{"sky", "blue"}}, "\"sky\" must be [r, g, b]"},
      {"rect offset of one number",
       {{"type", "ScreenRect"}, {"offset", {4}}},
       {},
       "field 'offset'"},
  };
  for (const Case& c : cases) {
    // A null component leaves the object bare, so that the fault can only come from the keys added
    // to the scene.
    json comps = c.component.is_null() ? json::array() : json::array({c.component});
    json scene = Scene("bad", {Obj("x", comps)});
    // Cases written with {} hold a null here, and iterating over a null JSON value gives no
    // elements, so those scenes stay as they are.
    for (auto it = c.sceneExtra.begin(); it != c.sceneExtra.end(); ++it) scene[it.key()] = *it;
    try {
      // Building and loading both stand inside the try, so the test accepts the error from either
      // step.
      engine::Engine e(engine::MakeBuild({scene}));
      e.LoadSceneNow(0);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const engine::LoadError& err) {
      EXPECT_NE(err.message.find(c.expected), std::string::npos) << c.what << ": " << err.message;
      // The scene's name is "bad", and the message must give it as a file name besides naming the
      // field or key.
      EXPECT_NE(err.message.find("bad.json"), std::string::npos) << c.what << ": " << err.message;
    }
  }
}

}  // namespace
}  // namespace fp::test
