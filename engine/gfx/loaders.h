#pragma once
#include <string>
#include <string_view>

#include "engine/gfx/material.h"
#include "engine/gfx/sprite.h"

namespace engine {

// Material from JSON text:
//   {"name": "Red", "color": "#RRGGBB[AA]", "emission": "#RRGGBB", "texture": "Tex/red",
//    "renderQueue": 2000, "transparent": false}
// Every key is optional; the name defaults to `fallbackName`. Bad JSON or a bad colour is
// logged as an error (naming `source`) and gives null.
MaterialRef ParseMaterial(std::string_view json, const std::string& fallbackName,
                          std::string_view source);

// Resource loaders, by asset path without extension:
//   materials from "<path>.json";
//   sprites from "<path>.png" (its pixel size), with optional settings in
//   "<path>.sprite.json": {"pixelsPerUnit": 100, "border": [l, b, r, t], "pivot": [x, y]}.
// A missing file is null without a log line; an unreadable one is logged as an error.
MaterialRef LoadMaterialAsset(const std::string& path);
SpriteRef LoadSpriteAsset(const std::string& path);

// Registers both loaders with Resources for every path: the engine's one registration,
// called where the scene is built and by test fixtures that load by path. Calling it again
// replaces them with the same.
void RegisterGfxLoaders();

}  // namespace engine
