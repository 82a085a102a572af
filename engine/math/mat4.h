#pragma once
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

// Column-major 4x4 matrix (m[col * 4 + row]), the layout OpenGL takes as is.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  static Mat4 Identity() { return {}; }
  static Mat4 Translate(Vec3 t);
  static Mat4 Rotate(Quat q);
  static Mat4 Scale(Vec3 s);
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  // Right-handed view looking from eye toward target; the camera looks down its own -z.
  static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);
  // OpenGL clip space (z in -1..1); fovY in degrees.
  static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(Vec4 v) const;
  Vec3 MultiplyPoint(Vec3 p) const;  // with perspective divide
  Vec3 MultiplyVector(Vec3 v) const;
  Mat4 Inverse() const;
  Mat4 Transposed() const;
};

}  // namespace engine
