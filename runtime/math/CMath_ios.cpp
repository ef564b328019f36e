/*
 * Computes the vector, matrix and quaternion operations by handing the arguments to GLM and
 * storing the finished result through the output pointer. No state is kept between calls, so they
 * can run in any order. The right-hand side is worked out in full before the store, so the output
 * may be the same object as an input. Composite operations build on the simpler ones: rotations go
 * through the single-axis matrices and the point transform, and angle or axis work normalises
 * first and then tests for exact zero. Output pointers are dereferenced without a check and must
 * not be null.
 */
#include "runtime/math/CMath_ios.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace {
constexpr float kPi = 3.1415927f;
// Limit for each component on its own, not for the vector's length.
constexpr float kNearZero = 0.0001f;

// Rounding can push a cosine or sine a hair past 1; asin/acos would then give NaN.
float unitClamp(float v) { return std::clamp(v, -1.0f, 1.0f); }
}  // namespace

using rt::Matrix;
using rt::Quaternion;
using rt::Vector3;
using rt::Vector4;

Matrix* CMath_ios::createViewMatrix(Matrix* out, const Vector3& eye, const Vector3& at,
                                    const Vector3& up) {
  *out = glm::lookAt(glm::vec3(eye), glm::vec3(at), glm::vec3(up));
  return out;
}

// The planes must differ, and zNear must not be 0, or the depth terms of the matrix degenerate.
// The aspect is width over height and must not be 0 either.
Matrix* CMath_ios::createProjectionMatrix(Matrix* out, float fovY, float aspect, float zNear,
                                          float zFar) {
  *out = glm::perspective(fovY, aspect, zNear, zFar);
  return out;
}

Matrix* CMath_ios::createOrthoMatrix(Matrix* out, float left, float right, float bottom, float top,
                                     float zNear, float zFar) {
  *out = glm::ortho(left, right, bottom, top, zNear, zFar);
  return out;
}

Matrix* CMath_ios::matrixIdentity(Matrix* out) {
  *out = glm::mat4(1.0f);
  return out;
}

Matrix* CMath_ios::matrixMultiply(Matrix* out, const Matrix& a, const Matrix& b) {
  *out = glm::mat4(a) * glm::mat4(b);
  return out;
}

Matrix* CMath_ios::matrixScale(Matrix* out, float x, float y, float z) {
  *out = glm::scale(glm::mat4(1.0f), glm::vec3(x, y, z));
  return out;
}

Matrix* CMath_ios::matrixTrans(Matrix* out, float x, float y, float z) {
  *out = glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z));
  return out;
}

Matrix* CMath_ios::matrixTrans(Matrix* out, const Vector3& offset) {
  return matrixTrans(out, offset.x, offset.y, offset.z);
}

Matrix* CMath_ios::matrixRotateX(Matrix* out, float angle) {
  *out = glm::rotate(glm::mat4(1.0f), angle, glm::vec3(1, 0, 0));
  return out;
}

Matrix* CMath_ios::matrixRotateY(Matrix* out, float angle) {
  *out = glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 1, 0));
  return out;
}

Matrix* CMath_ios::matrixRotateZ(Matrix* out, float angle) {
  *out = glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 0, 1));
  return out;
}

// Each factor gets its own local matrix, so nothing reaches the output until the whole product is
// ready.
Matrix* CMath_ios::matrixRotateZYX(Matrix* out, float z, float y, float x) {
  Matrix rz, ry, rx;
  matrixRotateZ(&rz, z);
  matrixRotateY(&ry, y);
  matrixRotateX(&rx, x);
  *out = glm::mat4(rz) * glm::mat4(ry) * glm::mat4(rx);
  return out;
}

Matrix* CMath_ios::matrixRotateZYX(Matrix* out, const Vector3& angles) {
  return matrixRotateZYX(out, angles.z, angles.y, angles.x);
}

bool CMath_ios::matrixInverse(Matrix* out, const Matrix& m) {
  float det = glm::determinant(glm::mat4(m));
  // The test is exact on purpose of range: a uniform scale of 0.01 has a determinant of about
  // 0.000001 and still inverts well, which a tolerance could reject. The finite check also turns
  // away matrices holding NaN, since NaN == 0 is false.
  if (det == 0.0f || !std::isfinite(det)) return false;
  *out = glm::inverse(glm::mat4(m));
  return true;
}

// A turn about X puts its sine in element 6, so asin recovers the angle. Results of these three
// readers lie between -pi/2 and pi/2, as asin gives nothing beyond.
float CMath_ios::matrix2RotX(const Matrix& m) { return std::asin(unitClamp(m.element(6))); }
// Negated because a positive turn about Y stores minus its sine in element 2: for 30 degrees the
// element is -0.5, and the result is +30 degrees in radians.
float CMath_ios::matrix2RotY(const Matrix& m) { return -std::asin(unitClamp(m.element(2))); }
float CMath_ios::matrix2RotZ(const Matrix& m) { return std::asin(unitClamp(m.element(1))); }

Vector3* CMath_ios::matrix2Rot(Vector3* out, const Matrix& m) {
  *out = Vector3(matrix2RotX(m), matrix2RotY(m), matrix2RotZ(m));
  return out;
}

Vector3* CMath_ios::matrix2Trans(Vector3* out, const Matrix& m) {
  *out = Vector3(m.element(12), m.element(13), m.element(14));
  return out;
}

float CMath_ios::vector3Length(const Vector3& v) { return glm::length(glm::vec3(v)); }
float CMath_ios::vector3LengthSq(const Vector3& v) { return glm::dot(glm::vec3(v), glm::vec3(v)); }

Vector3* CMath_ios::vector3Normalize(Vector3* out, const Vector3& v) {
  float len = vector3Length(v);
  *out = len > 0.0f ? Vector3(glm::vec3(v) / len) : Vector3();
  return out;
}

float CMath_ios::vector3Dot(const Vector3& a, const Vector3& b) {
  return glm::dot(glm::vec3(a), glm::vec3(b));
}

Vector3* CMath_ios::vector3Cross(Vector3* out, const Vector3& a, const Vector3& b) {
  *out = glm::cross(glm::vec3(a), glm::vec3(b));
  return out;
}

Vector3* CMath_ios::vectorScale(Vector3* out, const Vector3& v, float factor) {
  *out = glm::vec3(v) * factor;
  return out;
}

Vector4* CMath_ios::vectorScale(Vector4* out, const Vector4& v, float factor) {
  *out = glm::vec4(v) * factor;
  return out;
}

Vector3* CMath_ios::vectorSetLength(Vector3* out, const Vector3& v, float factor) {
  return vectorScale(out, v, factor);
}

// The resulting w is dropped without dividing by it, so the result is the transformed point only
// for matrices that keep w at 1, such as rotations, scales and translations, not a perspective
// projection.
Vector3* CMath_ios::matrixTransform(Vector3* out, const Vector3& v, const Matrix& m) {
  *out = glm::vec3(glm::mat4(m) * glm::vec4(glm::vec3(v), 1.0f));
  return out;
}

Vector3* CMath_ios::matrixTransformNormal(Vector3* out, const Vector3& v, const Matrix& m) {
  Vector3 turned(glm::vec3(glm::mat4(m) * glm::vec4(glm::vec3(v), 0.0f)));
  return vector3Normalize(out, turned);
}

// The order differs from matrixRotateZYX, which applies X before Y, so the two give different
// results once both of those angles are non-zero.
Vector3* CMath_ios::vectorRotate(Vector3* out, const Vector3& v, const Vector3& angles) {
  Matrix rx, ry, rz;
  matrixRotateX(&rx, angles.x);
  matrixRotateY(&ry, angles.y);
  matrixRotateZ(&rz, angles.z);
  Matrix all(glm::mat4(rz) * glm::mat4(rx) * glm::mat4(ry));
  return matrixTransform(out, v, all);
}

Vector3* CMath_ios::vectorRotateX(Vector3* out, const Vector3& v, float angle) {
  Matrix r;
  // The nested call returns the address of the local r, which stays alive until matrixTransform
  // has finished. The Y and Z versions rely on the same.
  return matrixTransform(out, v, *matrixRotateX(&r, angle));
}

Vector3* CMath_ios::vectorRotateY(Vector3* out, const Vector3& v, float angle) {
  Matrix r;
  return matrixTransform(out, v, *matrixRotateY(&r, angle));
}

Vector3* CMath_ios::vectorRotateZ(Vector3* out, const Vector3& v, float angle) {
  Matrix r;
  return matrixTransform(out, v, *matrixRotateZ(&r, angle));
}

Vector3* CMath_ios::vectorRot2Deg(Vector3* out, const Vector3& radians) {
  *out = glm::vec3(radians) * (180.0f / kPi);
  return out;
}

Vector3* CMath_ios::vectorDeg2Rad(Vector3* out, const Vector3& degrees) {
  *out = glm::vec3(degrees) * (kPi / 180.0f);
  return out;
}

float CMath_ios::vectorDistance(const Vector3& a, const Vector3& b) {
  return glm::distance(glm::vec3(a), glm::vec3(b));
}

float CMath_ios::vectorDistanceSq(const Vector3& a, const Vector3& b) {
  glm::vec3 d = glm::vec3(a) - glm::vec3(b);
  return glm::dot(d, d);
}

// For a difference of (3, 4, 0) this gives 7 where the true distance is 5. It is never below the
// true distance, so limits tuned for one do not carry over to the other.
float CMath_ios::vectorDistanceLight(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
}

bool CMath_ios::isZeroVector(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// A vector with all three components at the limit still passes, although its length is then about
// 0.00017.
bool CMath_ios::isNearZeroVector(const Vector3& v) {
  return std::fabs(v.x) <= kNearZero && std::fabs(v.y) <= kNearZero && std::fabs(v.z) <= kNearZero;
}

float CMath_ios::calcDir(const Vector3& a, const Vector3& b) {
  Vector3 na, nb;
  vector3Normalize(&na, a);
  vector3Normalize(&nb, b);
  // Without this exit a zero vector would give a dot product of 0, and acos would report a right
  // angle. Normalising returns exact zeros in that case, so the exact test is enough.
  if (isZeroVector(na) || isZeroVector(nb)) return 0.0f;
  return std::acos(unitClamp(vector3Dot(na, nb)));
}

// Facing a = (0, 0, -1), b = (1, 0, 0) gives -1 * 1 - 0 * 0 = -1, so b is on the right. Parallel
// and opposite vectors give 0 and count as not right; y is ignored.
bool CMath_ios::isRight(const Vector3& a, const Vector3& b) {
  // The y component of a x b is negative exactly when b is a clockwise turn from a
  // (seen from +y, where a positive turn about y is counter-clockwise).
  return a.z * b.x - a.x * b.z < 0.0f;
}

// Swapping the usual atan2 arguments and negating x moves the zero angle to the y axis: (0, 1)
// gives 0, (-1, 0) gives pi/2 and (1, 0) gives -pi/2. The z component plays no part.
float CMath_ios::vector2Rad(const Vector3& v) { return std::atan2(-v.x, v.y); }

Vector3* CMath_ios::setVector(Vector3* out, const Vector4& v) {
  *out = Vector3(v.x, v.y, v.z);
  return out;
}

// With w at 0 the result behaves as a direction: multiplied by a matrix, it ignores the
// translation.
Vector4* CMath_ios::setVector(Vector4* out, const Vector3& v) {
  *out = Vector4(v.x, v.y, v.z, 0.0f);
  return out;
}

Quaternion* CMath_ios::quaternionIdentity(Quaternion* out) {
  *out = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  return out;
}

// GLM's angleAxis expects a unit axis; a longer one would give a quaternion that is not of unit
// length and so no pure rotation.
Quaternion* CMath_ios::quaternionRotationAxis(Quaternion* out, const Vector3& axis, float angle) {
  Vector3 unit;
  vector3Normalize(&unit, axis);
  if (isZeroVector(unit)) return quaternionIdentity(out);
  *out = glm::angleAxis(angle, glm::vec3(unit));
  return out;
}

Matrix* CMath_ios::quaternion2Matrix(Matrix* out, const Quaternion& q) {
  *out = glm::mat4_cast(q);
  return out;
}

// Expects a pure rotation in the upper 3 x 3 part; scale there would distort the quaternion, and
// translation is ignored.
Quaternion* CMath_ios::matrix2Quaternion(Quaternion* out, const Matrix& m) {
  *out = glm::quat_cast(glm::mat4(m));
  return out;
}

Quaternion* CMath_ios::quaternionMul(Quaternion* out, const Quaternion& a, const Quaternion& b) {
  *out = a * b;
  return out;
}

// Elements are stored by column, so row r takes every fourth one starting at r. Row 0 prints
// elements 0, 4, 8 and 12, which puts a translation in the last column.
void CMath_ios::printMatrix(const Matrix& m) {
  // Row by row, as a matrix is written on paper.
  for (int r = 0; r < 4; ++r)
    LogLine("[%9.4f %9.4f %9.4f %9.4f]", m.element(r), m.element(4 + r), m.element(8 + r),
            m.element(12 + r));
}

void CMath_ios::printVector(const Vector3& v) { LogLine("(%.4f, %.4f, %.4f)", v.x, v.y, v.z); }
