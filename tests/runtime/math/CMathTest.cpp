/*
 * Checks the vector, matrix, quaternion and camera helpers against values worked out by hand or
 * reached by a second route, such as a combined rotation against its single steps. Many helpers
 * write through their first argument and return that pointer, so a call can be dereferenced right
 * inside a comparison. Matrices keep their translation in elements 12 to 14 and act on a point
 * from the left, so in a product the right-hand factor works first. Rounded results are compared
 * within kEps, exact ones with plain equality.
 */
#include "runtime/math/CMath_ios.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/Log.h"

namespace {

using rt::Matrix;
using rt::Quaternion;
using rt::Vector3;
using rt::Vector4;

constexpr float kPi = 3.1415927f;
constexpr float kEps = 1e-5f;

void expectNear(const Vector3& a, const Vector3& b, const std::string& what = "") {
  EXPECT_NEAR(a.x, b.x, kEps) << what;
  EXPECT_NEAR(a.y, b.y, kEps) << what;
  EXPECT_NEAR(a.z, b.z, kEps) << what;
}

void expectNear(const Matrix& a, const Matrix& b, const std::string& what = "") {
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(a.element(i), b.element(i), kEps) << what << " element " << i;
}

TEST(MathTypes, ConstantsAndLayout) {
  EXPECT_EQ(rt::VECTOR2_ZERO, rt::Vec2(0, 0));
  EXPECT_EQ(rt::VECTOR2_ONE, rt::Vec2(1, 1));
  EXPECT_EQ(rt::VECTOR2_AXIS_X, rt::Vec2(1, 0));
  EXPECT_EQ(rt::VECTOR2_AXIS_Y, rt::Vec2(0, 1));
  EXPECT_EQ(rt::VECTOR3_ZERO, Vector3(0, 0, 0));
  EXPECT_EQ(rt::VECTOR3_ONE, Vector3(1, 1, 1));
  EXPECT_EQ(rt::VECTOR3_AXIS_X, Vector3(1, 0, 0));
  EXPECT_EQ(rt::VECTOR3_AXIS_Y, Vector3(0, 1, 0));
  EXPECT_EQ(rt::VECTOR3_AXIS_Z, Vector3(0, 0, 1));
  // Elements 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix, hence the step of five.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(rt::MATRIX_ONE.element(i), i % 5 == 0 ? 1.0f : 0.0f);

  // Vector2 is the runtime's point: it goes wherever a point goes and back.
  rt::Vector2 v(3, 4);
  rt::Vec2 p = v + rt::Vec2(1, 1);
  EXPECT_EQ(rt::Vector2(p), rt::Vec2(4, 5));
  EXPECT_EQ(v.length(), 5.0f);

  // A translation sits in elements 12, 13, 14.
  Matrix t;
  CMath_ios::matrixTrans(&t, 7, 8, 9);
  EXPECT_EQ(t.element(12), 7);
  EXPECT_EQ(t.element(13), 8);
  EXPECT_EQ(t.element(14), 9);
  Vector3 back;
  expectNear(*CMath_ios::matrix2Trans(&back, t), Vector3(7, 8, 9));
}

TEST(CMath, TheBaseHelpersAnswerUnderTheSameName) {
  // Both limits may be drawn, -1 as well as 9. The numbers are random, so the loop checks the
  // range and not a sequence.
  for (int i = 0; i < 50; ++i) {
    int r = CMath_ios::rand(-1, 9);
    EXPECT_GE(r, -1);
    EXPECT_LE(r, 9);
  }
  // A half turn comes back as -pi, so the angle range includes its lower end and leaves out the
  // upper one.
  EXPECT_FLOAT_EQ(CMath_ios::loopAngleRad(kPi), -kPi);
  EXPECT_TRUE(CMath_ios::isCrossPoint(2, 1, 2));
}

TEST(CMath, RotationsAreRightHandedAndReadBack) {
  Vector3 out;
  expectNear(*CMath_ios::vectorRotateX(&out, rt::VECTOR3_AXIS_Y, kPi / 2), rt::VECTOR3_AXIS_Z,
             "x turns y to z");
  expectNear(*CMath_ios::vectorRotateY(&out, rt::VECTOR3_AXIS_Z, kPi / 2), rt::VECTOR3_AXIS_X,
             "y turns z to x");
  expectNear(*CMath_ios::vectorRotateZ(&out, rt::VECTOR3_AXIS_X, kPi / 2), rt::VECTOR3_AXIS_Y,
             "z turns x to y");

  // The angles stay within a quarter turn either way: a sine alone cannot tell 0.3 from pi - 0.3.
  for (float a : {-1.2f, -0.01f, 0.0f, 0.3f, 1.5f}) {
    Matrix m;
    EXPECT_NEAR(CMath_ios::matrix2RotX(*CMath_ios::matrixRotateX(&m, a)), a, kEps);
    EXPECT_NEAR(CMath_ios::matrix2RotY(*CMath_ios::matrixRotateY(&m, a)), a, kEps);
    EXPECT_NEAR(CMath_ios::matrix2RotZ(*CMath_ios::matrixRotateZ(&m, a)), a, kEps);
  }
  // Rounding may leave a sine a hair above 1: the angle is still a quarter turn, not NaN.
  Matrix m;
  // Elements 6, 2 and 1 hold sin x, minus sin y and sin z of the single-axis rotations, which is
  // why the middle one is negative. asin gives NaN beyond 1, so the values have to be limited
  // first.
  m.data()[6] = 1.0000001f;
  m.data()[2] = -1.0000002f;
  m.data()[1] = 1.0000001f;
  Vector3 angles;
  expectNear(*CMath_ios::matrix2Rot(&angles, m), Vector3(kPi / 2, kPi / 2, kPi / 2));

  // vectorRotate turns about Y, then X, then Z.
  Vector3 a(0.4f, -0.7f, 1.1f), v(1, 2, 3), step;
  CMath_ios::vectorRotateY(&step, v, a.y);
  // step is input and output at once, so the helper must not overwrite a component that it still
  // has to read.
  CMath_ios::vectorRotateX(&step, step, a.x);
  CMath_ios::vectorRotateZ(&step, step, a.z);
  expectNear(*CMath_ios::vectorRotate(&out, v, a), step);

  // matrixRotateZYX turns about X, then Y, then Z.
  CMath_ios::vectorRotateX(&step, v, a.x);
  CMath_ios::vectorRotateY(&step, step, a.y);
  CMath_ios::vectorRotateZ(&step, step, a.z);
  Matrix zyx;
  expectNear(*CMath_ios::matrixTransform(&out, v, *CMath_ios::matrixRotateZYX(&zyx, a)), step);
  Matrix zyx2;
  // The overload with three numbers takes z first, the reverse of the order in the vector.
  expectNear(*CMath_ios::matrixRotateZYX(&zyx2, a.z, a.y, a.x), zyx);
}

TEST(CMath, MatrixProductsInversesAndTransforms) {
  Matrix s, t, st;
  CMath_ios::matrixScale(&s, 2, 3, 4);
  CMath_ios::matrixTrans(&t, Vector3(10, 20, 30));
  CMath_ios::matrixMultiply(&st, t, s);  // scale first, then move
  Vector3 out;
  // (1, 1, 1) is scaled to (2, 3, 4) and then moved to (12, 23, 34). Moving first would give (22,
  // 63, 124).
  expectNear(*CMath_ios::matrixTransform(&out, Vector3(1, 1, 1), st), Vector3(12, 23, 34));
  // A direction ignores the translation and comes back unit length.
  expectNear(*CMath_ios::matrixTransformNormal(&out, Vector3(1, 0, 0), st), rt::VECTOR3_AXIS_X);

  Matrix inv, product, identity;
  // An ASSERT, because the product below makes no sense if inv was never filled.
  ASSERT_TRUE(CMath_ios::matrixInverse(&inv, st));
  expectNear(*CMath_ios::matrixMultiply(&product, st, inv), *CMath_ios::matrixIdentity(&identity));

  // A flattening scale has no inverse: refused, and the output keeps what it held.
  Matrix flat, kept = st;
  CMath_ios::matrixScale(&flat, 1, 0, 1);
  EXPECT_FALSE(CMath_ios::matrixInverse(&kept, flat));
  expectNear(kept, st);
}

TEST(CMath, CameraMatrices) {
  Matrix view, proj, ortho;
  Vector3 out;
  // The eye stands at z = 5 and looks at the origin. A camera looks along its own negative z, so
  // the target lies at -5.
  CMath_ios::createViewMatrix(&view, Vector3(0, 0, 5), rt::VECTOR3_ZERO, rt::VECTOR3_AXIS_Y);
  expectNear(*CMath_ios::matrixTransform(&out, rt::VECTOR3_ZERO, view), Vector3(0, 0, -5),
             "target in front");

  // Maps the range 0 to 640 by 0 to 1136 onto -1 to 1, so the far corner becomes (1, 1) and the
  // middle (320, 568) becomes (0, 0).
  CMath_ios::createOrthoMatrix(&ortho, 0, 640, 0, 1136, -1, 1);
  expectNear(*CMath_ios::matrixTransform(&out, Vector3(640, 1136, 0), ortho), Vector3(1, 1, 0));
  expectNear(*CMath_ios::matrixTransform(&out, Vector3(320, 568, 0), ortho), Vector3(0, 0, 0));

  // With a quarter-turn field of view the half height at distance 1 is tan(45°) = 1, so (1, 1, -1)
  // is a corner of the near plane. The divide by w below gives the final position, where the near
  // plane has depth -1.
  CMath_ios::createProjectionMatrix(&proj, kPi / 2, 1.0f, 1.0f, 100.0f);
  glm::vec4 nearPoint = glm::mat4(proj) * glm::vec4(1, 1, -1, 1);  // on the near plane, at the edge
  EXPECT_NEAR(nearPoint.x / nearPoint.w, 1.0f, kEps);
  EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, kEps);
}

TEST(CMath, VectorMeasures) {
  Vector3 a(1, 2, 2), b(4, -2, 2), out;
  EXPECT_FLOAT_EQ(CMath_ios::vector3Length(a), 3);
  EXPECT_FLOAT_EQ(CMath_ios::vector3LengthSq(a), 9);
  EXPECT_FLOAT_EQ(CMath_ios::vector3Dot(a, b), 4);
  expectNear(*CMath_ios::vector3Cross(&out, rt::VECTOR3_AXIS_X, rt::VECTOR3_AXIS_Y),
             rt::VECTOR3_AXIS_Z);
  expectNear(*CMath_ios::vector3Normalize(&out, a), Vector3(1.0f / 3, 2.0f / 3, 2.0f / 3));
  expectNear(*CMath_ios::vector3Normalize(&out, rt::VECTOR3_ZERO), rt::VECTOR3_ZERO,
             "no direction, no NaN");
  expectNear(*CMath_ios::vectorScale(&out, a, -2), Vector3(-2, -4, -4));
  // The number is a factor and not the new length: (1, 2, 2) has length 3 and comes back as (0.5,
  // 1, 1), with length 1.5.
  expectNear(*CMath_ios::vectorSetLength(&out, a, 0.5f), Vector3(0.5f, 1, 1));
  Vector4 v4;
  CMath_ios::vectorScale(&v4, Vector4(1, 2, 3, 4), 2);
  EXPECT_EQ(v4, Vector4(2, 4, 6, 8));

  // The difference is (3, -4, 0), so the distance is 5 and its square 25.
  EXPECT_FLOAT_EQ(CMath_ios::vectorDistance(a, b), 5);
  EXPECT_FLOAT_EQ(CMath_ios::vectorDistanceSq(a, b), 25);
  // Adds up the absolute differences, 3 + 4 + 0 = 7, so it is never below the true distance.
  EXPECT_FLOAT_EQ(CMath_ios::vectorDistanceLight(a, b), 7);

  // The limit holds for each component and not for the length: the second vector is about 0.00014
  // long and passes, while a single 0.00011 does not.
  struct Zero {
    Vector3 v;
    bool zero, nearZero;
  } zeros[] = {
      {Vector3(0, 0, 0), true, true},
      {Vector3(0, 0.0001f, -0.0001f), false, true},
      {Vector3(0.00011f, 0, 0), false, false},
      {Vector3(0, 0, -1), false, false},
  };
  for (const auto& z : zeros) {
    EXPECT_EQ(CMath_ios::isZeroVector(z.v), z.zero) << z.v.x << "," << z.v.y << "," << z.v.z;
    EXPECT_EQ(CMath_ios::isNearZeroVector(z.v), z.nearZero)
        << z.v.x << "," << z.v.y << "," << z.v.z;
  }

  expectNear(*CMath_ios::vectorRot2Deg(&out, Vector3(kPi, kPi / 2, -kPi / 4)),
             Vector3(180, 90, -45));
  expectNear(*CMath_ios::vectorDeg2Rad(&out, Vector3(180, 90, -45)),
             Vector3(kPi, kPi / 2, -kPi / 4));

  Vector3 three;
  CMath_ios::setVector(&three, Vector4(1, 2, 3, 4));
  EXPECT_EQ(three, Vector3(1, 2, 3));
  // The way back fills w with 0 and not 1, so a matrix applied to the result would not add its
  // translation.
  CMath_ios::setVector(&v4, three);
  EXPECT_EQ(v4, Vector4(1, 2, 3, 0));
}

TEST(CMath, DirectionsAndSides) {
  EXPECT_NEAR(CMath_ios::calcDir(rt::VECTOR3_AXIS_X, rt::VECTOR3_AXIS_Y), kPi / 2, kEps);
  EXPECT_NEAR(CMath_ios::calcDir(Vector3(3, 0, 0), Vector3(0, 0, 7)), kPi / 2, kEps)
      << "any length";
  // The tolerance is wider here because acos is very steep near -1: a rounding error of 1e-7 in
  // the cosine already shifts the angle by about 4e-4.
  EXPECT_NEAR(CMath_ios::calcDir(Vector3(1, 1, 1), Vector3(-2, -2, -2)), kPi, 1e-3f);
  // The cosine of two equal directions may round to just above 1, where acos would give NaN.
  EXPECT_EQ(CMath_ios::calcDir(Vector3(0.3f, 0.3f, 0.3f), Vector3(0.3f, 0.3f, 0.3f)), 0.0f)
      << "not NaN";
  EXPECT_EQ(CMath_ios::calcDir(rt::VECTOR3_ZERO, rt::VECTOR3_AXIS_X), 0.0f);

  // Sides are judged from above with y up, so height does not count. In the cases on the right,
  // facing.z * other.x - facing.x * other.z is negative, for the first one -1 * 1 - 0 * 0 = -1;
  // straight ahead it is 0.
  struct Side {
    Vector3 facing, other;
    bool right;
  } sides[] = {
      {Vector3(0, 0, -1), Vector3(1, 0, 0), true},  // facing forward, x is on the right
      {Vector3(0, 0, -1), Vector3(-1, 0, 0), false},
      {Vector3(1, 0, 0), Vector3(0, 0, 1), true},  // a clockwise quarter turn seen from above
      {Vector3(1, 0, 0), Vector3(0, 0, -1), false},
      {Vector3(1, 0, 0), Vector3(2, 5, 0), false},  // straight ahead is not to the right
  };
  for (const auto& s : sides) EXPECT_EQ(CMath_ios::isRight(s.facing, s.other), s.right);

  // The angle is measured from the y axis and grows counterclockwise, so (-1, 0, 0) is a positive
  // quarter turn and (1, 1, 0) lies at -pi / 4.
  EXPECT_NEAR(CMath_ios::vector2Rad(rt::VECTOR3_AXIS_Y), 0, kEps);
  EXPECT_NEAR(CMath_ios::vector2Rad(Vector3(-1, 0, 0)), kPi / 2, kEps);
  EXPECT_NEAR(CMath_ios::vector2Rad(Vector3(1, 1, 0)), -kPi / 4, kEps);
}

TEST(CMath, Quaternions) {
  Quaternion q;
  CMath_ios::quaternionIdentity(&q);
  EXPECT_EQ(q.x, 0);
  EXPECT_EQ(q.y, 0);
  EXPECT_EQ(q.z, 0);
  EXPECT_EQ(q.w, 1);

  Matrix fromQ, rz;
  CMath_ios::quaternionRotationAxis(&q, Vector3(0, 0, 5), kPi / 3);  // axis of any length
  expectNear(*CMath_ios::quaternion2Matrix(&fromQ, q), *CMath_ios::matrixRotateZ(&rz, kPi / 3));
  Quaternion back;
  // Relies on rz having been filled inside the comparison above.
  CMath_ios::matrix2Quaternion(&back, rz);
  EXPECT_NEAR(std::fabs(glm::dot(back, q)), 1.0f, kEps);  // q and -q are the same turn

  Quaternion qx, qy, both;
  Matrix mx, my, mboth, expected;
  CMath_ios::quaternionRotationAxis(&qx, rt::VECTOR3_AXIS_X, 0.7f);
  CMath_ios::quaternionRotationAxis(&qy, rt::VECTOR3_AXIS_Y, -0.4f);
  CMath_ios::quaternionMul(&both, qx, qy);
  CMath_ios::matrixMultiply(&expected, *CMath_ios::matrixRotateX(&mx, 0.7f),
                            *CMath_ios::matrixRotateY(&my, -0.4f));
  expectNear(*CMath_ios::quaternion2Matrix(&mboth, both), expected, "turns by qy first, then qx");

  CMath_ios::quaternionRotationAxis(&q, rt::VECTOR3_ZERO, 1.0f);
  // The constructor takes w first, so these numbers are the identity checked at the top, although
  // w is the last field there.
  EXPECT_EQ(q, Quaternion(1, 0, 0, 0)) << "no axis, no turn";
}

TEST(CMath, PrintingWritesLogLines) {
  std::vector<std::string> lines;
  SetLogToStderr(false);
  SetLogHook([&](const std::string& l) { lines.push_back(l); });
  Matrix t;
  CMath_ios::printMatrix(*CMath_ios::matrixTrans(&t, 1.5f, 0, 0));
  CMath_ios::printVector(Vector3(1, 2, 3));
  // Taken away before the first ASSERT, which may leave the test early; the hook would then still
  // point at the local list.
  SetLogHook(nullptr);
  SetLogToStderr(true);
  // Four matrix rows and one vector. An ASSERT, because the checks below index into the list.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NE(lines[0].find("1.5000"), std::string::npos)
      << "rows as on paper: the x move ends row 0";
  EXPECT_EQ(lines[4], "(1.0000, 2.0000, 3.0000)");
}

}  // namespace
