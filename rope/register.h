#pragma once

// The rope layer's one registration: "Stage/NN" resources load as board templates from
// assets/Stage/NN.json (a refused file is logged as an error), and the flat ribbon in
// render/ finds the Pin it wraps on a wall's parent. Called where the scene is built and by
// test fixtures; calling it again replaces both with the same.
void RegisterRope();
