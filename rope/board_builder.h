#pragma once
#include <string>
#include <string_view>

#include "engine/core/prefab.h"
#include "rope/board_data.h"

// Turns a checked board into a template of scene objects, and reads "Stage/NN" templates from
// assets/Stage/NN.json (served through the resources module by RegisterRope()).
namespace board {

// How much larger a pin's physical circle is than the circle ropes wind around, so that the
// pin probe's ray, which ends on the winding circle, always ends inside the physical one.
inline constexpr float kPinBodyScale = 1.1f;
// Names of a hole's two skinned parts, children of the hole's "Body".
inline constexpr const char* kHolePart2 = "HolePart2";
inline constexpr const char* kHolePart4 = "HolePart4";
// The socket's drop target radius (the release ray must land within it).
inline constexpr float kSocketDropRadius = 0.6f;

// A template building the whole board: Stage on the root, holes in file order.
engine::PrefabRef BuildPrefab(const BoardData& data);

// The template for a resource path such as "Stage/07" from "<assets>/Stage/07.json"; null
// with `fault` set ("Stage/07.json: /holes/0/color: ...") when the file is missing or bad.
engine::PrefabRef LoadStagePrefab(const std::string& path, std::string* fault);

}  // namespace board
