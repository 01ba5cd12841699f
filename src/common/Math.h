// Small value types shared by every layer: vectors, colours, rectangles.
#pragma once

#include <algorithm>
#include <cmath>

namespace Ostrelle::Common {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Plain value type with unchecked arithmetic: dividing by 0 at run time gives infinities or NaN
// instead of an error.
struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    // Exact comparison of both components, without tolerance; results of different calculations
    // may differ in the last bits.
    constexpr bool operator==(const Vec2&) const = default;
    // Saves the square root when only comparing distances; compare it with the squared limit, so
    // 25 for a distance of 5.
    constexpr float SqrLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrLength()); }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vec2 does not turn into a Vec3 with z = 0 unnoticed.
    constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 xy() const { return {x, y}; }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SqrLength()); }

    // Vectors of length 1e-5 or less normalise to zero, as the launcher expects.
    Vec3 Normalized() const {
        // {3, 0, 4} has length 5 and gives {0.6, 0, 0.8}. The check also keeps a zero vector from
        // being divided by 0, and a NaN length fails it and gives zero too.
        const float len = Length();
        return len > 1e-5f ? *this / len : Vec3{};
    }

    static constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Multiplies component by component: {1, 2, 3} and {2, 2, 0} give {2, 4, 0}.
    static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
    // t is not clamped, so values outside 0 to 1 run past the ends: from 0 to 10 with t = 1.5
    // gives 15.
    static constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

    // Unsigned angle in degrees; a vector shorter than 1e-15 counts as 0 degrees.
    static float Angle(const Vec3& from, const Vec3& to) {
        // denom is the product of the two lengths, so two vectors of length 1e-8 give 1e-16 and
        // count as 0 degrees. The product is taken in double because small squared lengths
        // multiplied as floats could underflow to 0.
        const double denom = std::sqrt(double(from.SqrLength()) * double(to.SqrLength()));
        if (denom < 1e-15) return 0.0f;
        // Rounding can push the quotient for parallel vectors just past 1, where acos would return
        // NaN; the clamp prevents that. {1, 0, 0} and {0, 2, 0} give 0 here and thus 90 degrees.
        const double c = std::clamp(double(Dot(from, to)) / denom, -1.0, 1.0);
        return float(std::acos(c) * 180.0 / 3.14159265358979323846);
    }

    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

// Channels run from 0 to 1, and the default is opaque white. Nothing clamps values set directly.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Rgba&) const = default;

    static constexpr Rgba Lerp(const Rgba& from, const Rgba& to, float t) {
        // Unlike Vec3::Lerp, t is limited here, so an overshooting t of 1.5 ends at the target
        // colour instead of leaving its range.
        t = std::clamp(t, 0.0f, 1.0f);
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    // 0xRRGGBB, opaque.
    static constexpr Rgba Hex(unsigned rgb, float alpha = 1.0f) {
        // 0xFF8000 gives r = 1, g = 128 / 255, about 0.502, and b = 0. Bits above the lowest 24
        // are masked off, so opacity has to come through alpha.
        return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                float(rgb & 0xFF) / 255.0f, alpha};
    }
};

// x and y are the minimum corner, and the maximum edges are derived from the size, so moving x or
// y moves the whole rectangle.
struct FloatRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // All four edges count as inside: a point on the shared edge of two neighbours is in both, and
    // a rectangle of size 0 contains its corner. A negative width or height contains nothing.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    constexpr bool operator==(const FloatRect&) const = default;
};

}  // namespace Ostrelle::Common
