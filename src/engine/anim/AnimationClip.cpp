// Clip fields and curve sampling.
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/assets/FieldVisitor.h"

namespace Engine
{
    // Maps keys, curves, events and clips to their authored field names, evaluates a curve at a
    // given time and turns a property name into its enum value. Sampling searches the keys by
    // time, so it depends on their order.
    void AnimationKey::Fields(FieldVisitor& v)
    {
        v.Field("t", Time);
        v.Field("v", Value);
    }

    void AnimationCurve::Fields(FieldVisitor& v)
    {
        v.Field("path", Path);
        v.Field("property", Property);
        v.Field("keys", Keys);
    }

    glm::vec3 AnimationCurve::Sample(float time) const
    {
        // Finds the first key strictly later than time. With keys at 1, 1 and 3, time 1 finds the
        // key at 3, so the second key at 1 supplies the value.
        const auto after =
            std::upper_bound(Keys.begin(), Keys.end(), time, [](float t, const AnimationKey& key) { return t < key.Time; });
        if (after == Keys.begin())
            return Keys.front().Value;
        if (after == Keys.end())
            return Keys.back().Value;
        const AnimationKey& a = *(after - 1);
        // Keys at 1 and 3 sampled at 1.5 give a weight of 0.25.
        const AnimationKey& b = *after;
        // a.Time <= time < b.Time, so the span is positive; keys at equal times make a step.
        return glm::mix(a.Value, b.Value, (time - a.Time) / (b.Time - a.Time));
    }

    void AnimationEvent::Fields(FieldVisitor& v)
    {
        v.Field("time", Time);
        v.Field("name", Name);
    }

    void AnimationClip::Fields(FieldVisitor& v)
    {
        v.Field("name", Name);
        v.Field("length", Length);
        v.Field("curves", Curves);
        v.Field("events", Events);
    }

    bool ParseAnimatedProperty(const std::string& name, AnimatedProperty& out)
    {
        // The match is exact and case-sensitive; out is left untouched when nothing matches.
        if (name == "localPosition")
            out = AnimatedProperty::LocalPosition;
        else if (name == "localEulerAngles")
            out = AnimatedProperty::LocalEulerAngles;
        else if (name == "localScale")
            out = AnimatedProperty::LocalScale;
        else
            return false;
        return true;
    }
}
