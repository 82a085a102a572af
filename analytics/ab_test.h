#pragma once
#include "framework/attr_value.h"

// The A/B flag: drawn once per installation and kept in the preference store.
class ABTest {
 public:
  ABTest() : UseALevel("AB_UseALevel", false) {}

  // Reseeds the shared random generator from the clock's milliseconds, draws, and loads the
  // flag (the draw only decides it when nothing is stored yet).
  void Init();

  GGame::BoolAttrValue UseALevel;
};
