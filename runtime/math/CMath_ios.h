#pragma once
// The screens' math helper, all static: the random, angle and range helpers come from the base
// layer's CMathRandom (standard library only, shared with code below the runtime); the vector,
// matrix and quaternion families are added here on GLM. Every one is called the same way,
// CMath_ios::rand(-1, 9) as CMath_ios::vector3Length(v).
//
// Operations that build a vector, matrix or quaternion write it through the first argument and
// return that same pointer, so calls can be nested; the others return their value. Angles are
// radians; rotations are right-handed (positive angles turn counter-clockwise when looking down
// the axis toward the origin), matching GLM.
#include "base/CMathRandom.h"
#include "runtime/math/Vector.h"

class CMath_ios : public CMathRandom {
 public:
  CMath_ios() = default;
  ~CMath_ios() = default;

  using Vector2 = rt::Vector2;
  using Vector3 = rt::Vector3;
  using Vector4 = rt::Vector4;
  using Matrix = rt::Matrix;
  using Quaternion = rt::Quaternion;

  // --- Matrices -------------------------------------------------------------------------
  static Matrix* createViewMatrix(Matrix* out, const Vector3& eye, const Vector3& at,
                                  const Vector3& up);
  static Matrix* createProjectionMatrix(Matrix* out, float fovY, float aspect, float zNear,
                                        float zFar);
  static Matrix* createOrthoMatrix(Matrix* out, float left, float right, float bottom, float top,
                                   float zNear, float zFar);
  static Matrix* matrixIdentity(Matrix* out);
  // a * b: a vector transformed by the result is transformed by b first, then by a.
  static Matrix* matrixMultiply(Matrix* out, const Matrix& a, const Matrix& b);
  static Matrix* matrixScale(Matrix* out, float x, float y, float z);
  static Matrix* matrixTrans(Matrix* out, float x, float y, float z);
  static Matrix* matrixTrans(Matrix* out, const Vector3& offset);
  static Matrix* matrixRotateX(Matrix* out, float angle);
  static Matrix* matrixRotateY(Matrix* out, float angle);
  static Matrix* matrixRotateZ(Matrix* out, float angle);
  // Z * Y * X: a vector is turned about X first, then Y, then Z.
  static Matrix* matrixRotateZYX(Matrix* out, float z, float y, float x);
  static Matrix* matrixRotateZYX(Matrix* out, const Vector3& angles);
  // Returns false and leaves `out` as it was when `m` has no inverse.
  static bool matrixInverse(Matrix* out, const Matrix& m);

  // Angles read back from a rotation matrix (elements 6, 2 and 1, see Vector.h for the
  // layout); exact for single-axis rotations.
  static float matrix2RotX(const Matrix& m);
  static float matrix2RotY(const Matrix& m);
  static float matrix2RotZ(const Matrix& m);
  static Vector3* matrix2Rot(Vector3* out, const Matrix& m);
  static Vector3* matrix2Trans(Vector3* out, const Matrix& m);

  // --- Vectors --------------------------------------------------------------------------
  static float vector3Length(const Vector3& v);
  static float vector3LengthSq(const Vector3& v);
  // A zero vector stays zero (it has no direction).
  static Vector3* vector3Normalize(Vector3* out, const Vector3& v);
  static float vector3Dot(const Vector3& a, const Vector3& b);
  static Vector3* vector3Cross(Vector3* out, const Vector3& a, const Vector3& b);
  static Vector3* vectorScale(Vector3* out, const Vector3& v, float factor);
  static Vector4* vectorScale(Vector4* out, const Vector4& v, float factor);
  // Multiplies the length by `factor` (the direction is kept).
  static Vector3* vectorSetLength(Vector3* out, const Vector3& v, float factor);
  // `v` as a point (w = 1): the translation applies.
  static Vector3* matrixTransform(Vector3* out, const Vector3& v, const Matrix& m);
  // `v` as a direction (w = 0), then normalised.
  static Vector3* matrixTransformNormal(Vector3* out, const Vector3& v, const Matrix& m);
  // Turns about Y, then X, then Z by the components of `angles`.
  static Vector3* vectorRotate(Vector3* out, const Vector3& v, const Vector3& angles);
  static Vector3* vectorRotateX(Vector3* out, const Vector3& v, float angle);
  static Vector3* vectorRotateY(Vector3* out, const Vector3& v, float angle);
  static Vector3* vectorRotateZ(Vector3* out, const Vector3& v, float angle);
  static Vector3* vectorRot2Deg(Vector3* out, const Vector3& radians);
  static Vector3* vectorDeg2Rad(Vector3* out, const Vector3& degrees);
  static float vectorDistance(const Vector3& a, const Vector3& b);
  static float vectorDistanceSq(const Vector3& a, const Vector3& b);
  // Sum of the absolute component differences: cheap, for comparisons only.
  static float vectorDistanceLight(const Vector3& a, const Vector3& b);
  static bool isZeroVector(const Vector3& v);
  static bool isNearZeroVector(const Vector3& v);
  // The angle between the two directions, 0 to pi; 0 when either is a zero vector.
  static float calcDir(const Vector3& a, const Vector3& b);
  // Whether `b` lies clockwise of `a` seen from above (+y) onto the x-z plane, that is to
  // the right of someone facing along `a`.
  static bool isRight(const Vector3& a, const Vector3& b);
  // Signed angle from VECTOR3_AXIS_Y to `v` in the x-y plane, -pi to pi, counter-clockwise
  // positive.
  static float vector2Rad(const Vector3& v);

  static Vector3* setVector(Vector3* out, const Vector4& v);
  static Vector4* setVector(Vector4* out, const Vector3& v);

  // --- Quaternions ----------------------------------------------------------------------
  static Quaternion* quaternionIdentity(Quaternion* out);
  // Turns by `angle` about `axis` (need not be unit length; a zero axis gives the identity).
  static Quaternion* quaternionRotationAxis(Quaternion* out, const Vector3& axis, float angle);
  static Matrix* quaternion2Matrix(Matrix* out, const Quaternion& q);
  static Quaternion* matrix2Quaternion(Quaternion* out, const Matrix& m);
  // a * b: turns by b first, then by a.
  static Quaternion* quaternionMul(Quaternion* out, const Quaternion& a, const Quaternion& b);

  // One log line each, for debugging.
  static void printMatrix(const Matrix& m);
  static void printVector(const Vector3& v);
};
