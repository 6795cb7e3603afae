// Reading and preparing the animator controller: checks every authored entry, logs the bad
// ones with file and JSON path, and builds the lookups animators step with.
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <unordered_map>

#include "engine/anim/AnimatorHash.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/LoadReport.h"

namespace Engine
{
    // Turns an authored animator controller into index-based tables that animators step through.
    // Reading the fields ends in Prepare, which has Builder compile parameters, clips and states
    // first, because the default state and the transitions are resolved through the name lookups
    // these fill. Bad entries are logged and then left out or given a fallback, so one mistake
    // does not stop the build. Each run ends with a new version number, by which animators notice
    // that their values and indices are out of date. Compiled clips point into the authored ones,
    // so changes to the authored lists need another Prepare.
    void AnimatorParameter::Fields(FieldVisitor& v)
    {
        v.Field("name", Name);
        v.Field("kind", Kind);
        v.Field("defaultFloat", DefaultFloat);
        v.Field("defaultBool", DefaultBool);
    }

    void AnimatorState::Fields(FieldVisitor& v)
    {
        v.Field("name", Name);
        v.Field("clip", Clip);
        v.Field("speed", Speed);
        v.Field("loop", Loop);
    }

    void AnimatorCondition::Fields(FieldVisitor& v)
    {
        v.Field("parameter", Parameter);
        v.Field("mode", Mode);
        v.Field("threshold", Threshold);
    }

    void AnimatorTransition::Fields(FieldVisitor& v)
    {
        v.Field("from", From);
        v.Field("to", To);
        v.Field("conditions", Conditions);
        v.Field("exitTime", ExitTime);
        v.Field("duration", Duration);
        v.Field("canTransitionToSelf", CanTransitionToSelf);
    }

    // Matches the exact lower-case names. On failure the output is left untouched, so callers must
    // test the result before using it.
    bool ParseConditionMode(const std::string& name, ConditionMode& out)
    {
        static const std::unordered_map<std::string, ConditionMode> modes = {{"true", ConditionMode::True},
                                                                             {"false", ConditionMode::False},
                                                                             {"greater", ConditionMode::Greater},
                                                                             {"less", ConditionMode::Less},
                                                                             {"trigger", ConditionMode::Trigger}};
        const auto it = modes.find(name);
        if (it == modes.end())
            return false;
        out = it->second;
        return true;
    }

    namespace
    {
        // One counter serves all controllers, so animators can tell controllers apart by version
        // alone. It is raised before it is returned, so the first version is 1 and 0 stays free to
        // mean unbound.
        unsigned NextVersion()
        {
            static unsigned version = 0;
            return ++version;
        }

        bool ParseKind(const std::string& name, AnimatorParameterKind& out)
        {
            if (name == "bool")
                out = AnimatorParameterKind::Bool;
            else if (name == "float")
                out = AnimatorParameterKind::Float;
            else if (name == "trigger")
                out = AnimatorParameterKind::Trigger;
            else
                return false;
            return true;
        }

        // Each mode fits exactly one parameter kind; BuildConditions uses this to turn down, for
        // example, "greater" on a bool.
        AnimatorParameterKind KindFor(ConditionMode mode)
        {
            switch (mode)
            {
            case ConditionMode::True:
            case ConditionMode::False:
                return AnimatorParameterKind::Bool;
            case ConditionMode::Greater:
            case ConditionMode::Less:
                return AnimatorParameterKind::Float;
            case ConditionMode::Trigger:
                break;
            }
            return AnimatorParameterKind::Trigger;
        }

        // Builds the start of a JSON path for messages: table "clips" and index 2 give "/clips/2".
        std::string At(const char* table, std::size_t index)
        {
            return "/" + std::string(table) + "/" + std::to_string(index);
        }
        std::string Quoted(const std::string& s)
        {
            return "\"" + s + "\"";
        }
    }

    // One pass of preparation: the report and the name lookups while the tables are built.
    class AnimatorController::Builder
    {
    public:
        explicit Builder(AnimatorController& c)
            : _c(c), _report(c.Path().empty() ? "AnimatorController (built in code)" : c.Path(), false)
        {
        }

        void Run()
        {
            // Emptied first so that Prepare can run again on the same controller. The name lookups
            // need no clearing, as they belong to a Builder made for one run.
            _c._bindings.clear();
            _c._parameters.clear();
            _c._clips.clear();
            _c._states.clear();
            _c._anyTransitions.clear();
            _c._stateTransitions.clear();
            _c._defaultState = -1;
            BuildParameters();
            BuildClips();
            BuildStates();
            BuildDefaultState();
            BuildTransitions();
            // Taken on every run, even if entries were rejected, because the tables were rebuilt
            // and old indices may mean something else.
            _c._version = NextVersion();
        }

    private:
        void BuildParameters()
        {
            for (std::size_t i = 0; i < _c.Parameters.size(); ++i)
            {
                const AnimatorParameter& p = _c.Parameters[i];
                const std::string at = At("parameters", i);
                AnimatorParameterKind kind;
                if (p.Name.empty())
                {
                    _report.Error(at + "/name", "expected a parameter name");
                    continue;
                }
                if (!ParseKind(p.Kind, kind))
                {
                    _report.Error(at + "/kind", "expected \"bool\", \"float\" or \"trigger\", found " + Quoted(p.Kind));
                    continue;
                }
                // The lookup stores the compiled position, not the authored one. If authored entry
                // 1 is rejected, entry 2 is compiled at position 1, while messages still say 2.
                if (!Unique(_parameterNames, p.Name, _c._parameters.size(), at, "parameter"))
                    continue;
                // Triggers start unset whatever defaults were authored, and a bool's default
                // becomes 1 or 0.
                const float value = kind == AnimatorParameterKind::Float ? p.DefaultFloat
                                    : kind == AnimatorParameterKind::Bool && p.DefaultBool ? 1.0f
                                                                                           : 0.0f;
                _c._parameters.push_back({AnimatorHash(p.Name), kind, value});
            }
        }

        // Also changes the authored clips: keys and events are sorted by time, and a missing
        // length is filled in.
        void BuildClips()
        {
            for (std::size_t i = 0; i < _c.Clips.size(); ++i)
            {
                AnimationClip& clip = _c.Clips[i];
                const std::string at = At("clips", i);
                if (clip.Name.empty())
                {
                    _report.Error(at + "/name", "expected a clip name");
                    continue;
                }
                if (!Unique(_clipNames, clip.Name, _c._clips.size(), at, "clip"))
                    continue;
                // Points at the clip's own event list. The sort below reorders the elements but
                // leaves the list where it is, so the pointer stays valid until Clips itself is
                // changed.
                Clip built{0.0f, {}, &clip.Events};
                float last = 0.0f;
                for (std::size_t k = 0; k < clip.Curves.size(); ++k)
                    if (const int binding = BuildCurve(clip.Curves[k], at + "/curves/" + std::to_string(k)); binding >= 0)
                    {
                        built.Curves.push_back({binding, &clip.Curves[k]});
                        // BuildCurve has made sure that the curve has keys and has sorted them, so
                        // the last one is the latest. Rejected curves do not count towards the
                        // length.
                        last = std::max(last, clip.Curves[k].Keys.back().Time);
                    }
                // A stable sort keeps events with equal times in authored order, which is also the
                // order in which they are delivered.
                std::stable_sort(clip.Events.begin(), clip.Events.end(),
                                 [](const AnimationEvent& a, const AnimationEvent& b) { return a.Time < b.Time; });
                for (std::size_t k = 0; k < clip.Events.size(); ++k)
                {
                    if (clip.Events[k].Name.empty())
                        _report.Warning(at + "/events/" + std::to_string(k) + "/name",
                                        "an event without a name reaches no listener");
                    last = std::max(last, clip.Events[k].Time);
                }
                // A positive authored length is kept even if keys lie beyond it. Otherwise the
                // latest key or event decides: keys up to 0.4 s and an event at 0.6 s give 0.6 s.
                // The result is written back, so a later Prepare takes it as given.
                if (clip.Length <= 0.0f)
                    clip.Length = last;
                // A second loop, because the length is settled only after all events have been
                // seen.
                for (std::size_t k = 0; k < clip.Events.size(); ++k)
                    if (clip.Events[k].Time < 0.0f || clip.Events[k].Time > clip.Length)
                        _report.Warning(at + "/events/" + std::to_string(k) + "/time",
                                        "outside the clip (0 to " + std::to_string(clip.Length) + " s); it never fires");
                built.Length = clip.Length;
                _c._clips.push_back(std::move(built));
            }
        }

        // The binding index of a usable curve, else -1 after logging why.
        int BuildCurve(AnimationCurve& curve, const std::string& at)
        {
            AnimatedProperty property;
            if (!ParseAnimatedProperty(curve.Property, property))
            {
                _report.Error(at + "/property", "expected \"localPosition\", \"localEulerAngles\" or \"localScale\", found " +
                                                    Quoted(curve.Property));
                return -1;
            }
            if (curve.Keys.empty())
            {
                _report.Error(at + "/keys", "expected at least one key");
                return -1;
            }
            // BuildClips reads the last key as the latest time, so the keys must be in order
            // before this returns.
            std::stable_sort(curve.Keys.begin(), curve.Keys.end(),
                             [](const AnimationKey& a, const AnimationKey& b) { return a.Time < b.Time; });
            const auto& bindings = _c._bindings;
            // All clips share one binding list, and curves for the same path and property get the
            // same index whichever clip they are in. This is what lets a cross-fade mix two poses
            // element by element.
            const auto it = std::find_if(bindings.begin(), bindings.end(),
                                         [&](const Binding& b) { return b.Path == curve.Path && b.Property == property; });
            if (it != bindings.end())
                return static_cast<int>(it - bindings.begin());
            _c._bindings.push_back({curve.Path, property});
            // The reference sees the element just added, so the new index is the size less one.
            return static_cast<int>(bindings.size()) - 1;
        }

        void BuildStates()
        {
            for (std::size_t i = 0; i < _c.States.size(); ++i)
            {
                const AnimatorState& s = _c.States[i];
                const std::string at = At("states", i);
                if (s.Name.empty())
                {
                    _report.Error(at + "/name", "expected a state name");
                    continue;
                }
                if (!Unique(_stateNames, s.Name, _c._states.size(), at, "state"))
                    continue;
                // With -1 the state has length 0, fires no events and shows the rest pose.
                int clip = -1;
                if (!s.Clip.empty())
                {
                    // The lookup holds only clips that were accepted, so a clip rejected above is
                    // reported as unknown here too.
                    const auto it = _clipNames.find(s.Clip);
                    if (it == _clipNames.end())
                        _report.Error(at + "/clip", "unknown clip " + Quoted(s.Clip) + "; the state holds the rest pose");
                    else
                        clip = it->second;
                }
                float speed = s.Speed;
                // Written as a negated test so that NaN, which fails every comparison, is also
                // taken as 0.
                if (!(speed >= 0.0f))
                {
                    _report.Warning(at + "/speed", "expected a speed of 0 or more; taken as 0");
                    speed = 0.0f;
                }
                _c._states.push_back({AnimatorHash(s.Name), clip, speed, s.Loop});
            }
            // Each state gets a list, even an empty one, so that transitions can be looked up by
            // state index without a check.
            _c._stateTransitions.resize(_c._states.size());
        }

        void BuildDefaultState()
        {
            if (_c._states.empty())
            {
                _report.Warning("/states", "no states: animators using this controller hold still");
                return;
            }
            // This is the first accepted state, which need not be the first authored one. It also
            // stands when the named default is unknown.
            _c._defaultState = 0;
            if (_c.DefaultState.empty())
                return;
            const auto it = _stateNames.find(_c.DefaultState);
            if (it == _stateNames.end())
                _report.Error("/defaultState", "unknown state " + Quoted(_c.DefaultState) + "; the first state is used");
            else
                _c._defaultState = it->second;
        }

        void BuildTransitions()
        {
            // Transitions are appended in authored order, which sets their priority: animators
            // take the first one that holds.
            for (std::size_t i = 0; i < _c.Transitions.size(); ++i)
            {
                const AnimatorTransition& t = _c.Transitions[i];
                const std::string at = At("transitions", i);
                // "any" is tested before the state names, so a state of that name cannot be given
                // as the source of a transition.
                const bool fromAny = t.From == "any";
                const auto from = _stateNames.find(t.From);
                const auto to = _stateNames.find(t.To);
                if (!fromAny && from == _stateNames.end())
                {
                    _report.Error(at + "/from", "unknown state " + Quoted(t.From) + " (or \"any\"); transition left out");
                    continue;
                }
                if (to == _stateNames.end())
                {
                    _report.Error(at + "/to", "unknown state " + Quoted(t.To) + "; transition left out");
                    continue;
                }
                // A negative duration becomes 0, which Enter treats as an immediate cut.
                Transition built{to->second, {}, t.ExitTime, std::max(t.Duration, 0.0f), t.CanTransitionToSelf};
                if (!BuildConditions(t, at, built.Conditions))
                    continue;
                // Such a transition would hold at every step, whatever the state. From a single
                // state it is allowed and is taken the first time it is checked, unless an earlier
                // one holds.
                if (fromAny && built.Conditions.empty() && built.ExitTime < 0.0f)
                {
                    _report.Error(at, "an \"any\" transition needs a condition or an exit time; transition left out");
                    continue;
                }
                (fromAny ? _c._anyTransitions : _c._stateTransitions[static_cast<std::size_t>(from->second)])
                    .push_back(std::move(built));
            }
        }

        // Fills the compiled conditions and stops at the first bad one. The whole transition is
        // then dropped, because without that condition it would hold more often than was authored.
        bool BuildConditions(const AnimatorTransition& t, const std::string& at, std::vector<Condition>& out)
        {
            for (std::size_t k = 0; k < t.Conditions.size(); ++k)
            {
                const AnimatorCondition& c = t.Conditions[k];
                const std::string where = at + "/conditions/" + std::to_string(k);
                ConditionMode mode;
                const auto parameter = _parameterNames.find(c.Parameter);
                if (parameter == _parameterNames.end())
                {
                    _report.Error(where + "/parameter", "unknown parameter " + Quoted(c.Parameter) + "; transition left out");
                    return false;
                }
                if (!ParseConditionMode(c.Mode, mode))
                {
                    _report.Error(where + "/mode", "expected \"true\", \"false\", \"greater\", \"less\" or \"trigger\", found " +
                                                       Quoted(c.Mode) + "; transition left out");
                    return false;
                }
                // The lookup gives the parameter's compiled position, so it can index the table
                // directly. Checking the kind here means animators need not check it at each step.
                if (_c._parameters[static_cast<std::size_t>(parameter->second)].Kind != KindFor(mode))
                {
                    _report.Error(where + "/mode", "mode " + Quoted(c.Mode) + " does not fit the kind of parameter " +
                                                       Quoted(c.Parameter) + "; transition left out");
                    return false;
                }
                out.push_back({parameter->second, mode, c.Threshold});
            }
            return true;
        }

        // Records `name` at `index`; false (logged) when the name is taken or its hash collides.
        bool Unique(std::unordered_map<std::string, int>& names, const std::string& name, std::size_t index,
                    const std::string& at, const char* what)
        {
            // Tested before the hashes so that a plain duplicate gets its own message; its hash
            // would match as well.
            if (names.contains(name))
            {
                _report.Error(at + "/name", std::string("a second ") + what + " named " + Quoted(name) + "; left out");
                return false;
            }
            // Animators find parameters and states by hash alone, so of two names with one hash
            // the second could not be reached.
            for (const auto& [other, unused] : names)
                if (AnimatorHash(other) == AnimatorHash(name))
                {
                    _report.Error(at + "/name", std::string(what) + " name " + Quoted(name) + " has the same hash as " +
                                                    Quoted(other) + "; rename one");
                    return false;
                }
            // The caller passes the current size of its table and must push exactly one entry
            // after this returns true, or the recorded positions no longer fit.
            names.emplace(name, static_cast<int>(index));
            return true;
        }

        AnimatorController& _c;
        LoadReport _report;
        // These three map accepted names to positions in the compiled tables and are needed only
        // while building; animators use hashes and indices.
        std::unordered_map<std::string, int> _parameterNames;
        std::unordered_map<std::string, int> _clipNames;
        std::unordered_map<std::string, int> _stateNames;
    };

    void AnimatorController::Fields(FieldVisitor& v)
    {
        v.Field("parameters", Parameters);
        v.Field("clips", Clips);
        v.Field("states", States);
        v.Field("defaultState", DefaultState);
        v.Field("transitions", Transitions);
        // Writing the fields out leaves the tables alone. A controller filled in by code does not
        // pass through here and needs its own call to Prepare.
        if (v.Reading())
            Prepare();
    }

    void AnimatorController::Prepare()
    {
        Builder(*this).Run();
    }

    // Searches the authored clips, so it also finds clips the build left out, and it returns the
    // first of several with the same name. The pointer is into Clips and lasts only until that
    // list changes.
    const AnimationClip* AnimatorController::FindClip(std::string_view name) const
    {
        for (const AnimationClip& clip : Clips)
            if (clip.Name == name)
                return &clip;
        return nullptr;
    }

    // Unique has ruled out equal hashes, so at most one entry can match. The position returned is
    // also the index of the parameter's value in each bound animator.
    int AnimatorController::FindParameter(int hash) const
    {
        for (std::size_t i = 0; i < _parameters.size(); ++i)
            if (_parameters[i].Hash == hash)
                return static_cast<int>(i);
        return -1;
    }

    // Returns the position in the compiled table, which the transition lists share, or -1 for an
    // unknown hash; callers must test for that before indexing.
    int AnimatorController::FindState(int hash) const
    {
        for (std::size_t i = 0; i < _states.size(); ++i)
            if (_states[i].Hash == hash)
                return static_cast<int>(i);
        return -1;
    }
}
