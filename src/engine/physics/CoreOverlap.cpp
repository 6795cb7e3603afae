// Exact core distances: segment to segment (capsules and spheres) and segment to box, in
// double precision, compared with the margins' sum outside a band that covers GJK's error.
#include "engine/physics/CoreOverlap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::CoreOverlap
{
    namespace
    {
        struct Vec
        {
            double X, Y, Z;
            double operator[](int i) const { return i == 0 ? X : i == 1 ? Y : Z; }
        };
        Vec operator-(const Vec& a, const Vec& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
        Vec operator+(const Vec& a, const Vec& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
        Vec operator*(const Vec& a, double s) { return {a.X * s, a.Y * s, a.Z * s}; }
        double Dot(const Vec& a, const Vec& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
        Vec Of(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

        // GJK stops once its distance is within 1e-4 of the true one (relative), and works in
        // floats; a call this far from the margins' sum is certain to be GJK's call too.
        double Band(double marginSum) { return 1e-3 * (1.0 + marginSum); }

        // The segment a capsule or sphere reduces to once its margin (its radius) is taken off.
        bool Segment(const btConvexShape& shape, const btTransform& pose, Vec& from, Vec& to)
        {
            if (shape.getLocalScaling() != btVector3(1, 1, 1))
                return false;
            if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
            {
                from = to = Of(pose.getOrigin());
                return true;
            }
            if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE)
                return false;
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 axis(0, 0, 0);
            axis[capsule.getUpAxis()] = capsule.getHalfHeight();
            from = Of(pose * -axis);
            to = Of(pose * axis);
            return true;
        }

        // Closest distance between segments p0-p1 and q0-q1, squared.
        double SegmentSegment(const Vec& p0, const Vec& p1, const Vec& q0, const Vec& q1)
        {
            const Vec d1 = p1 - p0;
            const Vec d2 = q1 - q0;
            const Vec r = p0 - q0;
            const double a = Dot(d1, d1);
            const double e = Dot(d2, d2);
            const double f = Dot(d2, r);
            double s = 0.0;
            double t = 0.0;
            if (a == 0.0 && e == 0.0)
                return Dot(r, r);
            if (a == 0.0)
                t = std::clamp(f / e, 0.0, 1.0);
            else
            {
                const double c = Dot(d1, r);
                if (e == 0.0)
                    s = std::clamp(-c / a, 0.0, 1.0);
                else
                {
                    const double b = Dot(d1, d2);
                    const double denominator = a * e - b * b;
                    // Parallel segments: any point of the first will do as a start.
                    s = denominator > 1e-12 * a * e ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0) : 0.0;
                    t = (b * s + f) / e;
                    if (t < 0.0)
                    {
                        t = 0.0;
                        s = std::clamp(-c / a, 0.0, 1.0);
                    }
                    else if (t > 1.0)
                    {
                        t = 1.0;
                        s = std::clamp((b - c) / a, 0.0, 1.0);
                    }
                }
            }
            const Vec gap = (p0 + d1 * s) - (q0 + d2 * t);
            return Dot(gap, gap);
        }

        // Squared distance from the point at `t` of from + t (to - from) to the box [-half, half].
        double PointBox(const Vec& from, const Vec& along, double t, const Vec& half)
        {
            double sum = 0.0;
            for (int i = 0; i < 3; ++i)
            {
                const double outside = std::abs(from[i] + t * along[i]) - half[i];
                if (outside > 0.0)
                    sum += outside * outside;
            }
            return sum;
        }

        // Closest distance between a segment and an axis-aligned box centred at the origin,
        // squared. Along the segment it is a convex piecewise quadratic whose pieces change
        // where the segment crosses a face plane: each piece's minimum is found in closed form.
        double SegmentBox(const Vec& from, const Vec& to, const Vec& half)
        {
            const Vec along = to - from;
            std::array<double, 8> cuts{};
            std::size_t count = 0;
            cuts[count++] = 0.0;
            cuts[count++] = 1.0;
            for (int i = 0; i < 3; ++i)
                if (along[i] != 0.0)
                    for (const double plane : {-half[i], half[i]})
                    {
                        const double t = (plane - from[i]) / along[i];
                        if (t > 0.0 && t < 1.0)
                            cuts[count++] = t;
                    }
            std::sort(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(count));
            double best = PointBox(from, along, 0.0, half);
            for (std::size_t k = 0; k + 1 < count; ++k)
            {
                const double t0 = cuts[k];
                const double t1 = cuts[k + 1];
                const double middle = 0.5 * (t0 + t1);
                // Within the piece each axis is inside its slab or past one face: a quadratic.
                double a = 0.0;
                double b = 0.0;
                for (int i = 0; i < 3; ++i)
                {
                    const double x = from[i] + middle * along[i];
                    if (x > half[i] || x < -half[i])
                    {
                        const double offset = from[i] - (x > 0.0 ? half[i] : -half[i]);
                        a += along[i] * along[i];
                        b += offset * along[i];
                    }
                }
                const double t = a > 0.0 ? std::clamp(-b / a, t0, t1) : t1;
                best = std::min({best, PointBox(from, along, t, half), PointBox(from, along, t1, half)});
            }
            return best;
        }

        // The segment's ends in the box's frame.
        double SegmentToBox(const Vec& from, const Vec& to, const btBoxShape& box, const btTransform& pose)
        {
            const btVector3 half = box.getHalfExtentsWithoutMargin();
            const btMatrix3x3& basis = pose.getBasis();
            const Vec origin = Of(pose.getOrigin());
            const auto local = [&](const Vec& p) {
                const Vec d = p - origin;
                // The basis is a rotation: its transpose takes world directions to local ones.
                return Vec{Dot(Of(basis.getColumn(0)), d), Dot(Of(basis.getColumn(1)), d), Dot(Of(basis.getColumn(2)), d)};
            };
            return SegmentBox(local(from), local(to), Of(half));
        }
    }

    Verdict Judge(const btConvexShape& shape0, const btTransform& pose0, const btConvexShape& shape1, const btTransform& pose1)
    {
        Vec from0{}, to0{}, from1{}, to1{};
        const bool segment0 = Segment(shape0, pose0, from0, to0);
        const bool segment1 = Segment(shape1, pose1, from1, to1);
        double squared = 0.0;
        if (segment0 && segment1)
            squared = SegmentSegment(from0, to0, from1, to1);
        else if (segment0 && shape1.getShapeType() == BOX_SHAPE_PROXYTYPE && shape1.getLocalScaling() == btVector3(1, 1, 1))
            squared = SegmentToBox(from0, to0, static_cast<const btBoxShape&>(shape1), pose1);
        else if (segment1 && shape0.getShapeType() == BOX_SHAPE_PROXYTYPE && shape0.getLocalScaling() == btVector3(1, 1, 1))
            squared = SegmentToBox(from1, to1, static_cast<const btBoxShape&>(shape0), pose0);
        else
            return Verdict::Unsure;
        // The sum as the GJK test forms it, in floats.
        const double margins = static_cast<double>(shape0.getMargin() + shape1.getMargin());
        const double distance = std::sqrt(squared);
        if (distance > margins + Band(margins))
            return Verdict::Apart;
        if (distance < margins - Band(margins))
            return Verdict::Touching;
        return Verdict::Unsure;
    }
}
