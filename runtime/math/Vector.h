#pragma once
// The screens' vector and matrix types. Vector2 is the runtime's point with a few more
// conversions; Vector3, Vector4, Matrix and Quaternion are GLM's types under the screens' names,
// so every GLM operation applies to them directly.
//
// Matrix keeps GLM's column-major layout: element i of the 16 floats is column i / 4, row i % 4,
// so a translation sits in elements 12, 13 and 14.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "runtime/core/Types.h"

namespace rt {

struct Vector2 : public Vec2 {
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : Vec2(x_, y_) {}
  constexpr Vector2(Vec2 v) : Vec2(v) {}
  explicit Vector2(const glm::vec2& v) : Vec2(v.x, v.y) {}
  Vector2(const Vector2&) = default;
  Vector2& operator=(const Vector2&) = default;
  virtual ~Vector2() = default;

  glm::vec2 toGlm() const { return {x, y}; }
};

struct Vector3 : public glm::vec3 {
  using glm::vec3::vec3;
  Vector3() : glm::vec3(0.0f) {}
  Vector3(const glm::vec3& v) : glm::vec3(v) {}
};

struct Vector4 : public glm::vec4 {
  using glm::vec4::vec4;
  Vector4() : glm::vec4(0.0f) {}
  Vector4(const glm::vec4& v) : glm::vec4(v) {}
};

struct Matrix : public glm::mat4 {
  using glm::mat4::mat4;
  Matrix() : glm::mat4(1.0f) {}
  Matrix(const glm::mat4& m) : glm::mat4(m) {}

  float* data() { return glm::value_ptr(static_cast<glm::mat4&>(*this)); }
  const float* data() const { return glm::value_ptr(static_cast<const glm::mat4&>(*this)); }
  // The i-th of the 16 floats in memory order.
  float element(int i) const { return data()[i]; }
};

// GLM's quaternion: stored x, y, z, w; glm::quat(w, x, y, z) builds one.
using Quaternion = glm::quat;

inline const Vector2 VECTOR2_ZERO{0.0f, 0.0f};
inline const Vector2 VECTOR2_ONE{1.0f, 1.0f};
inline const Vector2 VECTOR2_AXIS_X{1.0f, 0.0f};
inline const Vector2 VECTOR2_AXIS_Y{0.0f, 1.0f};
inline const Vector3 VECTOR3_ZERO{0.0f, 0.0f, 0.0f};
inline const Vector3 VECTOR3_ONE{1.0f, 1.0f, 1.0f};
inline const Vector3 VECTOR3_AXIS_X{1.0f, 0.0f, 0.0f};
inline const Vector3 VECTOR3_AXIS_Y{0.0f, 1.0f, 0.0f};
inline const Vector3 VECTOR3_AXIS_Z{0.0f, 0.0f, 1.0f};
inline const Matrix MATRIX_ONE{1.0f};

}  // namespace rt
