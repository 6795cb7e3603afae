// The visible polygon of a filled image.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/KnownType.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{
    namespace
    {
        // Builds the outline of the part of an image that shows. VisiblePolygon settles the cases
        // with a full or an empty result first, then shrinks the rectangle for linear fills or
        // hands over to Radial. Radial collects the corners its sweep passes and uses Boundary for
        // the two ends. Every path emits points counter-clockwise, which the triangle fan promised
        // to callers depends on.
        constexpr float TwoPi = glm::two_pi<float>();

        void Corners(glm::vec2 min, glm::vec2 max, std::vector<glm::vec2>& out)
        {
            out.insert(out.end(), {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}});
        }

        // Where the ray from the centre at `angle` leaves the rectangle of half size `half`.
        glm::vec2 Boundary(glm::vec2 center, glm::vec2 half, float angle)
        {
            const glm::vec2 dir(std::cos(angle), std::sin(angle));
            // The nearer of the two sides wins. With half size (50, 20) at 45 degrees the
            // distances are about 70.7 and 28.3, so the ray leaves through the top at (20, 20)
            // from the centre.
            float t = std::numeric_limits<float>::max();
            // A ray almost parallel to an axis never reaches that pair of sides, and dividing by
            // its tiny component would blow up.
            if (std::abs(dir.x) > 1e-6f)
                t = std::min(t, half.x / std::abs(dir.x));
            if (std::abs(dir.y) > 1e-6f)
                t = std::min(t, half.y / std::abs(dir.y));
            return center + dir * t;
        }

        void Radial(glm::vec2 min, glm::vec2 max, int origin, float amount, bool clockwise,
                    std::vector<glm::vec2>& out)
        {
            const glm::vec2 center = (min + max) * 0.5f;
            const glm::vec2 half = (max - min) * 0.5f;
            static constexpr float OriginAngles[] = {-0.5f, 0.0f, 0.5f, 1.0f};  // bottom, right, top, left
            // The table holds multiples of pi; an origin outside 0..3 is clamped so it can't index
            // past the end.
            const float start = OriginAngles[std::clamp(origin, 0, 3)] * glm::pi<float>();
            const float sweep = amount * TwoPi;
            const float sign = clockwise ? -1.0f : 1.0f;

            // Corners passed on the way, by how far along the sweep they come.
            std::vector<std::pair<float, glm::vec2>> passed;
            for (const glm::vec2 corner : {glm::vec2(max.x, max.y), glm::vec2(min.x, max.y), glm::vec2(min.x, min.y),
                                           glm::vec2(max.x, min.y)})
            {
                const glm::vec2 d = corner - center;
                float along = sign * (std::atan2(d.y, d.x) - start);
                // fmod keeps the sign of its input, so a turn is added and the remainder taken
                // again: -pi/2 becomes 3pi/2.
                along = std::fmod(std::fmod(along, TwoPi) + TwoPi, TwoPi);
                // Strict bounds leave out a corner exactly at either end, since Boundary adds
                // those two points itself. A clockwise quarter fill of a square from the bottom
                // passes only the bottom-left corner, at pi/4 of a pi/2 sweep.
                if (along > 0.0f && along < sweep)
                    passed.emplace_back(along, corner);
            }
            // The corners were tested in a fixed order, which need not match the order the sweep
            // meets them.
            std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

            std::vector<glm::vec2> edge;
            edge.push_back(Boundary(center, half, start));
            for (const auto& p : passed)
                edge.push_back(p.second);
            edge.push_back(Boundary(center, half, start + sign * sweep));
            // A clockwise sweep lists its edge clockwise; reversing restores the winding, with the
            // centre still added first.
            if (clockwise)
                std::reverse(edge.begin(), edge.end());
            out.push_back(center);
            out.insert(out.end(), edge.begin(), edge.end());
        }
    }

    void Image::VisiblePolygon(std::vector<glm::vec2>& out) const
    {
        out.clear();
        const RectTransform* rect = FindKnown<RectTransform>(Owner());
        if (!rect)
            return;
        const UIRect r = rect->Rect();
        glm::vec2 min = r.Min;
        glm::vec2 max = r.Max();
        // std::clamp would let NaN through, so it is turned into an empty fill.
        const float amount = std::isnan(FillAmount) ? 0.0f : std::clamp(FillAmount, 0.0f, 1.0f);
        // Full fills end here, so Radial only gets sweeps of less than a whole turn.
        if (Type == ImageType::Simple || amount >= 1.0f)
            return Corners(min, max, out);
        if (amount <= 0.0f)
            return;
        switch (Method)
        {
        case FillMethod::Horizontal:
            // Any origin other than 1 grows from the left. A 200 wide rectangle starting at 0,
            // filled to 0.25 from the right, spans 150 to 200.
            if (FillOrigin == 1)
                min.x = max.x - r.Size.x * amount;
            else
                max.x = min.x + r.Size.x * amount;
            return Corners(min, max, out);
        case FillMethod::Vertical:
            if (FillOrigin == 1)
                min.y = max.y - r.Size.y * amount;
            else
                max.y = min.y + r.Size.y * amount;
            return Corners(min, max, out);
        case FillMethod::Radial360:
            return Radial(min, max, FillOrigin, amount, FillClockwise, out);
        }
    }

    void Image::Fields(FieldVisitor& v)
    {
        GraphicFields(v);
        v.Field("Sprite", Sprite);
        v.Field("Type", Type);
        v.Field("FillMethod", Method);
        v.Field("FillOrigin", FillOrigin);
        v.Field("FillAmount", FillAmount);
        v.Field("FillClockwise", FillClockwise);
    }
}
