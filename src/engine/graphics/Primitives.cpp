// Primitive mesh builders. Every primitive is convex around an inner point, which lets one
// rule orient every face: its normal must point away from that point.
#include "engine/graphics/Primitives.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include <glm/gtc/constants.hpp>

namespace Engine::Primitives
{
    namespace
    {
        // Collects faceted faces: each face gets its own vertices sharing its normal.
        class FacetBuilder
        {
        public:
            explicit FacetBuilder(glm::vec3 inside = glm::vec3(0.0f)) : _inside(inside) {}

            // Takes the corners in either direction: the face is turned if needed so that its
            // normal points away from _inside. The texture coordinates travel with their corners.
            void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc)
            {
                glm::vec3 n = glm::cross(b - a, c - a);
                const float length = glm::length(n);
                // The cross product's length is twice the triangle's area, so this also keeps the
                // division below away from zero.
                if (length < 1e-7f)
                    return;  // collapsed at a pole
                n /= length;
                // The vector from the inner point to the centroid points outwards on a convex
                // solid. A negative dot product means the winding faces inwards, and swapping two
                // corners reverses it.
                if (glm::dot(n, (a + b + c) / 3.0f - _inside) < 0.0f)
                {
                    std::swap(b, c);
                    std::swap(ub, uc);
                    n = -n;
                }
                Emit({a, b, c}, {ua, ub, uc}, n, {0, 1, 2});
            }

            // Corners in order around a planar quad (either direction).
            void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
                      glm::vec2 ud)
            {
                // The cross product of the diagonals is perpendicular to a planar quad, with a
                // length of twice its area. For the unit square (0,0), (1,0), (1,1), (0,1) the
                // diagonals are (1,1) and (-1,1), which gives (0,0,2).
                glm::vec3 n = glm::cross(c - a, d - b);
                const float length = glm::length(n);
                if (length < 1e-7f)
                    return;
                n /= length;
                if (glm::dot(n, (a + b + c + d) * 0.25f - _inside) < 0.0f)
                {
                    // Swapping b and d reverses the direction around the quad while a and c stay
                    // opposite each other, so the split along a-c below remains valid.
                    std::swap(b, d);
                    std::swap(ub, ud);
                    n = -n;
                }
                Emit({a, b, c, d}, {ua, ub, uc, ud}, n, {0, 1, 2, 0, 2, 3});
            }

            // Moves the collected arrays into the mesh, so it is the last call on a builder.
            Mesh Build(std::string name)
            {
                Mesh mesh(std::move(name));
                mesh.SetVertices(std::move(_vertices));
                mesh.SetTriangles(std::move(_triangles));
                mesh.SetUv(std::move(_uv));
                mesh.SetNormals(std::move(_normals));
                return mesh;
            }

        private:
            void Emit(std::initializer_list<glm::vec3> corners, std::initializer_list<glm::vec2> uvs, glm::vec3 n,
                      std::initializer_list<std::uint32_t> order)
            {
                // Taken before the corners are appended, so the face's local indices become
                // positions in the whole mesh. The second quad of a mesh has base 4 and gets the
                // indices 4, 5, 6, 4, 6, 7.
                const auto base = static_cast<std::uint32_t>(_vertices.size());
                _vertices.insert(_vertices.end(), corners);
                _uv.insert(_uv.end(), uvs);
                _normals.insert(_normals.end(), corners.size(), n);
                for (std::uint32_t i : order)
                    _triangles.push_back(base + i);
            }

            // Must lie strictly inside the solid, or on the back side of a flat sheet; on a face's
            // own plane the dot product would be zero and decide nothing.
            glm::vec3 _inside;
            std::vector<glm::vec3> _vertices;
            std::vector<std::uint32_t> _triangles;
            std::vector<glm::vec2> _uv;
            std::vector<glm::vec3> _normals;
        };

        // A profile point of a solid of revolution around y: radius and height.
        struct ProfilePoint
        {
            float Radius;
            float Y;
        };

        // Revolves a profile (top to bottom) into bands of quads, triangles where it meets the axis.
        Mesh Lathe(std::string name, const std::vector<ProfilePoint>& profile, int segments)
        {
            // Fewer than three segments would enclose no volume.
            segments = std::max(segments, 3);
            // The texture's v falls from 1 at the first point to 0 at the last in proportion to
            // the length along the profile. The cylinder's pieces measure 0.5, 2 and 0.5, so its
            // four points get 1, 0.833, 0.167 and 0.
            std::vector<float> v(profile.size(), 1.0f);
            float total = 0.0f;
            for (std::size_t i = 1; i < profile.size(); ++i)
                total += std::hypot(profile[i].Radius - profile[i - 1].Radius, profile[i].Y - profile[i - 1].Y);
            float run = 0.0f;
            for (std::size_t i = 1; i < profile.size(); ++i)
            {
                run += std::hypot(profile[i].Radius - profile[i - 1].Radius, profile[i].Y - profile[i - 1].Y);
                v[i] = 1.0f - run / total;
            }

            // j may equal segments: that closes the ring at the angle of j = 0, while u reaches 1
            // there instead of wrapping back to 0 within the last face.
            auto at = [&](std::size_t i, int j) {
                const float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
                return glm::vec3(profile[i].Radius * std::cos(phi), profile[i].Y, profile[i].Radius * std::sin(phi));
            };
            // The default inner point is the origin, so a profile passed to Lathe must enclose the
            // origin for its faces to point outwards.
            FacetBuilder builder;
            for (std::size_t i = 0; i + 1 < profile.size(); ++i)
                for (int j = 0; j < segments; ++j)
                {
                    const float u0 = static_cast<float>(j) / static_cast<float>(segments);
                    const float u1 = static_cast<float>(j + 1) / static_cast<float>(segments);
                    const glm::vec3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
                    const glm::vec2 ua{u0, v[i]}, ub{u1, v[i]}, uc{u1, v[i + 1]}, ud{u0, v[i + 1]};
                    // The test is for exactly zero, so profiles must store a true 0 on the axis.
                    // There the ring shrinks to a point: a equals b at the upper end and c equals
                    // d at the lower end, leaving one triangle instead of a quad.
                    if (profile[i].Radius == 0.0f)
                        builder.Triangle(a, c, d, ua, uc, ud);
                    else if (profile[i + 1].Radius == 0.0f)
                        builder.Triangle(a, b, c, ua, ub, uc);
                    else
                        builder.Quad(a, b, c, d, ua, ub, uc, ud);
                }
            return builder.Build(std::move(name));
        }

        // Points of a half circle of radius 0.5 from the top pole (angle 0) to the equator, raised by `lift`.
        void AppendCap(std::vector<ProfilePoint>& profile, int rings, float lift, bool top)
        {
            // The bottom cap runs from the equator to the pole, so appending it after a top cap
            // keeps the profile going from top to bottom. With 3 rings and a lift of 0.5, step 1
            // of the top cap is at 30 degrees: radius 0.25, height 0.933.
            for (int i = 0; i <= rings; ++i)
            {
                const float k = static_cast<float>(top ? i : rings - i) / static_cast<float>(rings);
                const float theta = glm::half_pi<float>() * k;
                const float y = 0.5f * std::cos(theta);
                profile.push_back({0.5f * std::sin(theta), top ? lift + y : lift - y});
            }
        }

        std::string Lower(std::string_view text)
        {
            std::string out(text);
            // The unsigned char parameter matters: std::tolower is undefined for negative values
            // other than EOF, which a plain char may hold.
            std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
            return out;
        }
    }

    Mesh Box()
    {
        FacetBuilder builder;
        const glm::vec2 u0{0, 0}, u1{1, 0}, u2{1, 1}, u3{0, 1};
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-0.5f, 0.5f})
            {
                // Two axes spanning the face, then the four corners around it.
                const int s = (axis + 1) % 3, t = (axis + 2) % 3;
                // The remaining axes follow cyclically: for axis 1 (y), s is z and t is x. The
                // same corner order serves both sides because Quad turns the face outwards.
                glm::vec3 corner[4];
                const float cs[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, ct[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
                for (int k = 0; k < 4; ++k)
                {
                    corner[k][axis] = side;
                    corner[k][s] = cs[k];
                    corner[k][t] = ct[k];
                }
                builder.Quad(corner[0], corner[1], corner[2], corner[3], u0, u1, u2, u3);
            }
        return builder.Build("Box");
    }

    Mesh Sphere(int segments, int rings)
    {
        // With a single ring the profile would be just the two poles, and no surface would come
        // out.
        rings = std::max(rings, 2);
        std::vector<ProfilePoint> profile;
        for (int i = 0; i <= rings; ++i)
        {
            const float theta = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
            // The poles get a literal 0 because the sine of a float pi is not exactly zero, and
            // Lathe would then build thin quads there instead of triangles.
            profile.push_back({i == 0 || i == rings ? 0.0f : 0.5f * std::sin(theta), 0.5f * std::cos(theta)});
        }
        return Lathe("Sphere", profile, segments);
    }

    Mesh Cylinder(int segments)
    {
        // The first and last pieces of the profile are the flat caps, the middle one is the side.
        return Lathe("Cylinder", {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, -1.0f}, {0.0f, -1.0f}}, segments);
    }

    Mesh Cone(int segments)
    {
        return Lathe("Cone", {{0.0f, 0.5f}, {0.5f, -0.5f}, {0.0f, -0.5f}}, segments);
    }

    Mesh Capsule(int segments, int ringsPerCap)
    {
        ringsPerCap = std::max(ringsPerCap, 1);
        std::vector<ProfilePoint> profile;
        // The top cap ends at height 0.5 and the bottom one starts at -0.5, both with radius 0.5;
        // the band Lathe builds between those two points is the straight side. Three rings per cap
        // give 8 points and 7 bands.
        AppendCap(profile, ringsPerCap, 0.5f, true);
        AppendCap(profile, ringsPerCap, -0.5f, false);
        // Both ends are set to the exact zero that Lathe tests for.
        profile.front().Radius = 0.0f;
        profile.back().Radius = 0.0f;
        return Lathe("Capsule", profile, segments);
    }

    Mesh Plane(int cells)
    {
        cells = std::max(cells, 1);
        // The plane passes through the origin: a point below it tells its top side.
        FacetBuilder builder(glm::vec3(0.0f, -1.0f, 0.0f));
        const float step = 10.0f / static_cast<float>(cells);
        // Maps -5..5 to 0..1, so the texture spans the whole plane once however many cells there
        // are.
        auto uv = [](float x, float z) { return glm::vec2((x + 5.0f) / 10.0f, (z + 5.0f) / 10.0f); };
        for (int i = 0; i < cells; ++i)
            for (int j = 0; j < cells; ++j)
            {
                const float x0 = -5.0f + step * static_cast<float>(i), x1 = x0 + step;
                const float z0 = -5.0f + step * static_cast<float>(j), z1 = z0 + step;
                builder.Quad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, uv(x0, z0), uv(x0, z1), uv(x1, z1),
                             uv(x1, z0));
            }
        return builder.Build("Plane");
    }

    std::shared_ptr<Mesh> Shared(std::string_view name)
    {
        // Holds a reference to each mesh built, so a primitive stays alive for the rest of the
        // program. The map has no lock: calls must not overlap between threads.
        static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
        // "cube" is folded into "box" before the lookup, so both names share one mesh.
        const std::string key = Lower(name) == "cube" ? "box" : Lower(name);
        if (auto it = cache.find(key); it != cache.end())
            return it->second;
        // Only a name missing from the cache gets this far. The lambdas supply the default
        // arguments, which a plain function pointer cannot carry.
        Mesh (*build)() = nullptr;
        if (key == "box")
            build = [] { return Box(); };
        else if (key == "sphere")
            build = [] { return Sphere(); };
        else if (key == "cylinder")
            build = [] { return Cylinder(); };
        else if (key == "cone")
            build = [] { return Cone(); };
        else if (key == "capsule")
            build = [] { return Capsule(); };
        else if (key == "plane")
            build = [] { return Plane(); };
        if (!build)
            return nullptr;
        return cache.emplace(key, std::make_shared<Mesh>(build())).first->second;
    }

    const std::vector<std::string_view>& Names()
    {
        // The views point at string literals, which live as long as the program. A name added here
        // needs its branch in Shared too.
        static const std::vector<std::string_view> names{"box", "cube", "sphere", "cylinder", "cone", "capsule", "plane"};
        return names;
    }
}
