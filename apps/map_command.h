#pragma once
// `fpmission map`: a level seen from above, drawn without playing it, so a level
// designer can look at where everything stands rather than read the scene file.
#include <memory>
#include <string>
#include <vector>

#include "engine/build.h"

namespace fp::app {

struct MapOptions {
  std::string build;
  std::string scene;  ///< empty: the first scene of the build
  std::string out;    ///< empty: SCENE.svg in the current directory
  int frames = 1;     ///< edit-mode frames run before drawing
};

struct MapPicture {
  std::string svg;
  int objects = 0;
  int colliders = 0;
  int gizmos = 0;
  int shapes = 0;  ///< meshes drawn as filled footprints
  /// Faults met while the scene was open (missing references in edit-mode hooks).
  std::vector<std::string> faults;
};

/// Opens `scene` in edit mode (only behaviours flagged for it run their hooks), runs
/// `frames` frames, draws the gizmos and returns the picture: x to the right, z up
/// the page; live meshes (walls, floors, props) as filled footprints in their colour,
/// higher tops over lower, leaving out those above head height (ceilings, roofs); objects as dots
/// with their ids (hollow when inactive), labels kept apart; colliders' world bounds as grey
/// outlines (dashed for trigger volumes), gizmo wire boxes in their own colours. Interface elements
/// (objects with a screen rectangle and bare holders of them) are left out. Throws
/// engine::LoadError when the scene cannot be opened.
MapPicture DrawMap(const std::shared_ptr<const engine::Build>& build, const std::string& scene,
                   int frames);
MapPicture DrawMap(engine::Build&& build, const std::string& scene, int frames);

/// The command: returns the exit status (2 when a file was bad or not written).
int Map(const MapOptions& options);

}  // namespace fp::app
