#pragma once
#include "engine/core/component.h"

// Held as a template by UIManager and never created: the fail screen offers the revive.
class ReviveScreen : public engine::Component {};
