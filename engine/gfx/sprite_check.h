#pragma once
#include <string_view>

namespace engine {

class GameObject;

// A sprite renderer without a picture draws nothing, and nothing else says so: builders call
// this on what they built, so a forgotten or misnamed picture is an error in the log (one
// line per renderer, naming its object's path and `builder`) instead of an effect no one
// sees. Inactive objects count too (effects are switched on later). Returns how many.
int LogSpritesWithoutPicture(const GameObject& root, std::string_view builder);

}  // namespace engine
