// Animator playback: parameters, transitions, clip sampling, events and pose writing.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/anim/Animators.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/HookScope.h"

namespace Engine
{
    namespace
    {
        // Normalised times summed from float frame deltas land a hair short of round values
        // (30 × 1/60 s of a 0.5 s clip); an exit time that close counts as reached.
        constexpr double ExitTimeTolerance = 1e-5;

        // Rest angles in (-180, 180], so that a cross-fade towards authored angles such as -10
        // turns the short way.
        glm::vec3 SignedDegrees(const glm::vec3& degrees)
        {
            // One turn is taken off each angle above 180, so 350 becomes -10 while 180 stays as it
            // is. A fade from that rest angle to an authored -10 then stands still instead of
            // sweeping through a full turn.
            glm::vec3 out = degrees;
            for (int i = 0; i < 3; ++i)
                if (out[i] > 180.0f)
                    out[i] -= 360.0f;
            return out;
        }

        // Scale leaves the switch by break and shares the final return, so that every path gives a
        // value. Angles are made signed here because they end up as rest values that are mixed
        // with authored ones.
        glm::vec3 Read(const Transform& t, AnimatedProperty property)
        {
            switch (property)
            {
            case AnimatedProperty::LocalPosition:
                return t.LocalPosition;
            case AnimatedProperty::LocalEulerAngles:
                return SignedDegrees(t.LocalEulerAngles());
            case AnimatedProperty::LocalScale:
                break;
            }
            return t.LocalScale;
        }

        // Compares bytes, not numbers: 0.0 and -0.0 count as different, and a NaN equals an
        // identical NaN. A false mismatch only costs a repeated write.
        template <typename T>
        bool SameBits(const T& a, const T& b)
        {
            return std::memcmp(&a, &b, sizeof(T)) == 0;
        }

        // "parameter \"Hit\"" when the caller gave the name, "parameter hash 123" otherwise.
        std::string Named(const char* what, int hash, std::string_view name)
        {
            return name.empty() ? std::string(what) + " hash " + std::to_string(hash)
                                : std::string(what) + " \"" + std::string(name) + "\"";
        }

        const char* KindName(AnimatorParameterKind kind)
        {
            switch (kind)
            {
            case AnimatorParameterKind::Bool:
                return "bool";
            case AnimatorParameterKind::Float:
                return "float";
            case AnimatorParameterKind::Trigger:
                break;
            }
            return "trigger";
        }
    }

    // Unregisters here as well as in OnDisable, so that destruction does not rely on OnDisable
    // having run first.
    Animator::~Animator()
    {
        Animators::Remove(*this);
    }

    // Binding this early gives the parameters their defaults before the first step, so getters and
    // setters work at once.
    void Animator::Created()
    {
        EnsureController();
    }

    void Animator::OnEnable()
    {
        Animators::Add(*this);
    }

    void Animator::OnDisable()
    {
        Animators::Remove(*this);
    }

    void Animator::Fields(FieldVisitor& v)
    {
        v.Field("controller", _controller);
        v.Field("speed", Speed);
        v.Field("updateMode", UpdateMode);
        // Prepared controllers are numbered from 1, so 0 matches none of them and the next
        // EnsureController starts afresh.
        if (v.Reading())
            _boundVersion = 0;
    }

    void Animator::SetController(std::shared_ptr<AnimatorController> controller)
    {
        _controller = std::move(controller);
        // Cleared even when the same controller is passed again, as the version would otherwise
        // match and nothing would be reset.
        _boundVersion = 0;
        EnsureController();
    }

    // Called first by the methods that change playback. It compares version numbers and, on a
    // mismatch, resets parameters, fade and state. The const getters cannot call it, so they
    // compare the versions themselves and answer with empty values.
    bool Animator::EnsureController()
    {
        if (!_controller)
        {
            _boundVersion = 0;
            _values.clear();
            _targets.clear();
            _current = {};
            _previous = {};
            _fadeDuration = 0.0f;
            return false;
        }
        // The version changes with every Prepare and is not shared between controllers, so this
        // one test notices both a replaced controller and the same one prepared again.
        if (_boundVersion == _controller->Version())
            return true;
        _boundVersion = _controller->Version();
        _values.clear();
        for (const AnimatorController::Parameter& p : _controller->CompiledParameters())
            _values.push_back(p.Default);
        // The old targets follow the old binding list. They are looked up again at the next step
        // or active Play, not here, when the object's children may still be incomplete.
        _targetsResolved = false;
        _previous = {};
        _fadeDuration = 0.0f;
        _fadeElapsed = 0.0f;
        // The index is -1 for a controller without states; Step and GetCurrentStateInfo test for
        // that before indexing.
        _current = {_controller->DefaultStateIndex(), 0.0};
        _entered = true;
        // If an event handler supplied the new controller, this ends the event walk in progress,
        // whose names belong to the old one.
        ++_generation;
        return true;
    }

    void Animator::Rebind()
    {
        if (EnsureController())
            ResolveTargets();
    }

    // Pushes one target for each binding, even when no object is found, because _targets, _rests
    // and the pose values are all indexed by binding. Dropping a missing one would shift the
    // curves after it onto the wrong objects.
    void Animator::ResolveTargets()
    {
        _targetsResolved = true;
        _targets.clear();
        for (const AnimatorController::Binding& b : _controller->Bindings())
        {
            Transform* t = GetTransform().Find(b.Path);
            if (!t)
                Log::Warning(Describe() + ": no object at path \"" + b.Path + "\"; its curves are not played");
            _targets.push_back({t ? t->Owner().Self() : Ptr<GameObject>(), t ? Read(*t, b.Property) : glm::vec3(0.0f)});
        }
        // A flat copy of the rest values, which SamplePose copies as a block and the pose cache
        // receives along with its key.
        _rests.clear();
        for (const Target& target : _targets)
            _rests.push_back(target.Rest);
        // SamplePose writes into existing elements and does not grow its output, so the buffer
        // must have its full size before a fade is sampled.
        _fadePose.resize(_targets.size());
    }

    std::string Animator::Describe() const
    {
        std::string text = "Animator on '" + Owner().Name() + "'";
        if (_controller)
            text += " (" + (_controller->Path().empty() ? std::string("controller built in code") : _controller->Path()) + ")";
        return text;
    }

    // Looks the hash up and stores the value only if the kinds agree. All kinds share one float
    // array, with bools and triggers held as 0 or 1.
    void Animator::SetValue(int hash, std::string_view name, AnimatorParameterKind kind, float value, const char* operation)
    {
        const bool bound = EnsureController();
        const int index = bound ? _controller->FindParameter(hash) : -1;
        if (index >= 0 && _controller->CompiledParameters()[static_cast<std::size_t>(index)].Kind == kind)
        {
            _values[static_cast<std::size_t>(index)] = value;
            return;
        }
        // The list is keyed by hash alone and is kept when the controller changes, so a hash
        // warned about once stays quiet for other operations too.
        if (std::find(_warned.begin(), _warned.end(), hash) != _warned.end())
            return;
        _warned.push_back(hash);
        const std::string why = !bound      ? "there is no controller"
                                : index < 0 ? "the controller has no such parameter"
                                            : "the parameter is not a " + std::string(KindName(kind));
        Log::Warning(Describe() + ": " + operation + " of " + Named("parameter", hash, name) + " ignored: " + why);
    }

    float Animator::GetFloat(int hash) const
    {
        // _values is laid out for the bound version. After a new Prepare an index could point at
        // another parameter or past the end, so 0 is returned until the animator has rebound.
        if (!_controller || _boundVersion != _controller->Version())
            return 0.0f;
        const int i = _controller->FindParameter(hash);
        // The kind is not checked: reading a bool or trigger as a float gives 0 or 1, which
        // GetBool and GetTrigger build on.
        return i >= 0 ? _values[static_cast<std::size_t>(i)] : 0.0f;
    }

    void Animator::PlayState(int stateHash, std::string_view name, int layer, float normalizedTime)
    {
        if (layer != -1 && layer != 0)
        {
            Log::Warning(Describe() + ": Play on layer " + std::to_string(layer) + " ignored; animators have one layer (0)");
            return;
        }
        // Binding comes first, since a pending rebind done later would throw away the state chosen
        // here.
        const int state = EnsureController() ? _controller->FindState(stateHash) : -1;
        if (state < 0)
        {
            Log::Warning(Describe() + ": Play of unknown " + Named("state", stateHash, name) + " ignored");
            return;
        }
        // The time is stored unwrapped in seconds: 0.5 of a 2 s clip gives 1 s, and 1.5 gives 3 s.
        // Negative input becomes 0, and a state without a clip starts at 0 because its length is
        // 0.
        _current = {state, ClipLength(state) * std::max(0.0f, normalizedTime)};
        _previous = {};
        _fadeDuration = 0.0f;
        _fadeElapsed = 0.0f;
        _entered = true;
        ++_generation;
        // An inactive animator only records the new state; its pose is written by the first step
        // after it becomes active.
        if (IsActiveAndEnabled())
        {
            if (!_targetsResolved)
                ResolveTargets();
            WritePose();
        }
    }

    // During a cross-fade this describes the state being entered, because Enter makes that one
    // current as soon as the transition is taken.
    AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const
    {
        if ((layer != -1 && layer != 0) || !_controller || _boundVersion != _controller->Version() || _current.State < 0)
            return {};
        const AnimatorController::State& state = _controller->CompiledStates()[static_cast<std::size_t>(_current.State)];
        const double length = ClipLength(_current.State);
        // Time is not wrapped, so 3 s into a looping 2 s clip reads 1.5. Without a clip, or with
        // one of length 0, the state reads 1, as if its first pass had ended.
        return {state.Hash, length > 0.0 ? static_cast<float>(_current.Time / length) : 1.0f, static_cast<float>(length),
                state.Loop};
    }

    int Animator::AddEventListener(std::string name, EventHandler handler, const Object* owner)
    {
        // Ids count upwards and are not taken from list positions, so removing one listener leaves
        // the ids of the others valid.
        const int id = _nextListenerId++;
        _listeners.push_back({id, std::move(name), std::move(handler), owner ? owner->Life() : nullptr});
        return id;
    }

    // Deliver walks a separate list of ids and looks each one up again, so a handler may call this
    // while events are being delivered.
    void Animator::RemoveEventListener(int id)
    {
        std::erase_if(_listeners, [id](const Listener& l) { return l.Id == id; });
    }

    void Animator::Step(float scaledDelta, float unscaledDelta)
    {
        // The order matters: a disabled animator does not rebind, and the state index is read only
        // once the controller is known to be bound.
        if (!IsActiveAndEnabled() || !EnsureController() || _current.State < 0)
            return;
        // Event handlers may destroy this animator's object; its memory stays until we return.
        HookScope scope;
        if (!_targetsResolved)
            ResolveTargets();
        const float delta =
            (UpdateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDelta : scaledDelta) * std::max(Speed, 0.0f);
        // Runs before time advances, so exit times are judged by the time the last step reached,
        // and a newly entered state receives this step's whole delta. The start time is read
        // afterwards because it must belong to the state whose events are fired.
        TakeTransition();
        const double from = _current.Time;
        // Copied and cleared before events fire: a handler that calls Play sets the flag again,
        // and that must last until the next step.
        const bool fromIncluded = _entered;
        _entered = false;
        Advance(delta);
        WritePose();
        // Comes last so that handlers see this step's transforms, and because a handler may change
        // the state or destroy the object, after which nothing here may rely on the old playback.
        FireEvents(_controller->CompiledStates()[static_cast<std::size_t>(_current.State)], from, _current.Time, fromIncluded);
    }

    double Animator::ClipLength(int state) const
    {
        const int clip = _controller->CompiledStates()[static_cast<std::size_t>(state)].Clip;
        return clip >= 0 ? _controller->CompiledClips()[static_cast<std::size_t>(clip)].Length : 0.0;
    }

    // Tries the transitions from any state first, then those of the current state, each in
    // authored order. The first that holds is taken and ends the search.
    void Animator::TakeTransition()
    {
        const auto take = [this](const AnimatorController::Transition& t)
        {
            // Only the triggers this transition tested are cleared; others stay set for a later
            // step.
            for (const AnimatorController::Condition& c : t.Conditions)
                if (c.Mode == ConditionMode::Trigger)
                    _values[static_cast<std::size_t>(c.Parameter)] = 0.0f;
            Enter(t.To, t.Duration);
        };
        // Without the self test, a lasting condition such as a bool left true would restart the
        // target state at every step.
        for (const AnimatorController::Transition& t : _controller->AnyStateTransitions())
            if ((t.To != _current.State || t.CanTransitionToSelf) && Holds(t))
                return take(t);
        for (const AnimatorController::Transition& t : _controller->TransitionsFrom(_current.State))
            if (Holds(t))
                return take(t);
    }

    bool Animator::Holds(const AnimatorController::Transition& transition) const
    {
        // A negative exit time means there is none. The normalised time is not wrapped, so an exit
        // time of 0.9 on a looping clip also holds at 1.3. A state without a clip counts as 1,
        // which meets exit times up to 1 at once.
        if (transition.ExitTime >= 0.0f)
        {
            const double length = ClipLength(_current.State);
            const double normalized = length > 0.0 ? _current.Time / length : 1.0;
            if (normalized < transition.ExitTime - ExitTimeTolerance)
                return false;
        }
        for (const AnimatorController::Condition& c : transition.Conditions)
        {
            const float value = _values[static_cast<std::size_t>(c.Parameter)];
            // True and Trigger share the last arm, as both ask for a non-zero value. Greater and
            // Less are strict, so a value equal to the threshold satisfies neither.
            const bool holds = c.Mode == ConditionMode::False     ? value == 0.0f
                               : c.Mode == ConditionMode::Greater ? value > c.Threshold
                               : c.Mode == ConditionMode::Less    ? value < c.Threshold
                                                                  : value != 0.0f;
            if (!holds)
                return false;
        }
        return true;
    }

    // Makes the new state current at time 0 and, for a positive duration, keeps the old playback
    // as the side to fade from.
    void Animator::Enter(int state, float fadeDuration)
    {
        if (fadeDuration > 0.0f)
        {
            // Only one outgoing state is kept. A transition taken during a fade goes on from the
            // state that was being entered and drops the older one.
            _previous = _current;
            _fadeElapsed = 0.0f;
            _fadeDuration = fadeDuration;
        }
        else
        {
            _previous = {};
            _fadeDuration = 0.0f;
        }
        _current = {state, 0.0};
        _entered = true;
        ++_generation;
    }

    void Animator::Advance(float delta)
    {
        const auto& states = _controller->CompiledStates();
        _current.Time += static_cast<double>(delta) * states[static_cast<std::size_t>(_current.State)].Speed;
        // A duration of 0 marks that no fade is running. _previous.State is then -1 and must not
        // be used as an index.
        if (_fadeDuration <= 0.0f)
            return;
        // The outgoing state keeps playing during the fade, at its own state's speed.
        _previous.Time += static_cast<double>(delta) * states[static_cast<std::size_t>(_previous.State)].Speed;
        // Fade time follows the animator's Speed but not the states' speeds: with Speed 2, a 0.2 s
        // fade lasts 0.1 s of clock time.
        _fadeElapsed += delta;
        if (_fadeElapsed >= _fadeDuration)
        {
            _previous = {};
            _fadeDuration = 0.0f;
            _fadeElapsed = 0.0f;
        }
    }

    void Animator::FireEvents(const AnimatorController::State& state, double from, double to, bool fromIncluded)
    {
        if (state.Clip < 0)
            return;
        const AnimatorController::Clip& clip = _controller->CompiledClips()[static_cast<std::size_t>(state.Clip)];
        const double length = clip.Length;
        // An event fires when playback passes it within (from, to], or [from, to] right after
        // the state was entered; at most once a step, in the order of those passages. An
        // event at a looping clip's end fires as each pass ends, one at its start as each
        // pass begins.
        struct Due
        {
            double At;
            float EventTime;
            const std::string* Name;
        };
        std::vector<Due> due;
        for (const AnimationEvent& e : *clip.Events)
        {
            if (e.Name.empty() || e.Time < 0.0f || e.Time > length)
                continue;
            double at = e.Time;
            if (state.Loop && length > 0.0)
            {
                // Finds the first passage after the start time. With a 1 s loop, an event at 0.25
                // and a step from 1.9 to 2.3, passes is 1.65, which gives 2 whole passes and a
                // passage at 2.25, so it fires.
                const double passes = (from - e.Time) / length;
                // Ceil lets an event exactly at the start count on entry. The lower bound of 0 is
                // for an event at the clip's end: entering at 0 gives -1 passes, which would
                // otherwise place it at time 0 instead of at the end of the first pass.
                at += length * std::max(0.0, fromIncluded ? std::ceil(passes) : std::floor(passes) + 1.0);
            }
            if ((at > from || (fromIncluded && at == from)) && at <= to)
                due.push_back({at, e.Time, &e.Name});
        }
        // At a loop boundary the end of the finished pass comes before the start of the next.
        std::stable_sort(due.begin(), due.end(),
                         [](const Due& a, const Due& b) { return a.At < b.At || (a.At == b.At && a.EventTime > b.EventTime); });
        // Compares a counter and not the state index, so that a handler replaying the same state
        // is noticed as well.
        const unsigned generation = _generation;
        for (const Due& d : due)
        {
            Deliver(*d.Name);
            // A handler that changed the state or destroyed the animator ends this walk.
            if (!IsAlive() || _generation != generation)
                return;
        }
    }

    void Animator::Deliver(const std::string& eventName)
    {
        // Listeners of destroyed owners are removed here, at the next delivery, and not at the
        // moment the owner dies.
        std::erase_if(_listeners, [](const Listener& l) { return l.Owner && !l.Owner->Alive; });
        // All matching is done before the first handler runs. The name may live in the controller,
        // which a handler can replace, so it is not read again afterwards. Listeners added
        // meanwhile wait for the next delivery.
        std::vector<int> ids;
        for (const Listener& l : _listeners)
            if (l.Name == eventName)
                ids.push_back(l.Id);
        for (const int id : ids)
        {
            // Looked up afresh for each id, because an earlier handler may have removed this
            // listener, destroyed its owner or made the vector move its elements.
            const auto it = std::find_if(_listeners.begin(), _listeners.end(), [id](const Listener& l) { return l.Id == id; });
            if (it == _listeners.end() || (it->Owner && !it->Owner->Alive))
                continue;
            // A copy: the handler may remove itself or add listeners.
            const EventHandler handler = it->Handler;
            handler();
            // The HookScope in Step keeps the memory in place, but a destroyed animator must call
            // no more handlers.
            if (!IsAlive())
                return;
        }
    }

    void Animator::SamplePose(const Playback& playback, std::vector<glm::vec3>& out) const
    {
        // Starting from the rest values gives properties the clip does not key their rest pose,
        // and a state without a clip the whole of it. The output must already have as many
        // elements as _rests.
        std::copy(_rests.begin(), _rests.end(), out.begin());
        const AnimatorController::State& state = _controller->CompiledStates()[static_cast<std::size_t>(playback.State)];
        if (state.Clip < 0)
            return;
        const AnimatorController::Clip& clip = _controller->CompiledClips()[static_cast<std::size_t>(state.Clip)];
        const double length = clip.Length;
        // A looping clip wraps, so 2.3 s into a 1 s clip samples at 0.3. Other clips hold their
        // last moment.
        const double t = state.Loop && length > 0.0 ? std::fmod(playback.Time, length) : std::min(playback.Time, length);
        for (const AnimatorController::Curve& curve : clip.Curves)
            out[static_cast<std::size_t>(curve.Binding)] = curve.Source->Sample(static_cast<float>(t));
    }

    void Animator::WritePose()
    {
        // The pose depends on nothing else: animators at the same point share one sampling.
        const bool fading = _fadeDuration > 0.0f;
        // Without a fade, the fade fields get fixed values so that leftovers cannot split equal
        // poses. The version keeps poses from before a new Prepare from matching.
        const AnimatorPoseCache::Key key(_current.State, _current.Time, fading ? _previous.State : -1, fading ? _previous.Time : 0.0,
                                         fading ? _fadeElapsed : 0.0f, fading ? _fadeDuration : 0.0f, _controller->Version());
        const auto& bindings = _controller->Bindings();
        AnimatorPoseCache& poses = _controller->Poses();
        // The rest values are part of the lookup because unkeyed properties take their value from
        // them: two animators at the same time but with different rests need different poses.
        const AnimatorPoseCache::Pose* pose = poses.Find(key, _rests);
        if (!pose)
        {
            AnimatorPoseCache::Pose& fresh = poses.Store(key, _rests);
            SamplePose(_current, fresh.Values);
            if (fading)
            {
                SamplePose(_previous, _fadePose);
                // The weight belongs to the state being entered: 0.05 s into a 0.2 s fade gives
                // 0.25, a quarter of the new pose and three quarters of the old.
                const float w = std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f);
                for (std::size_t i = 0; i < fresh.Values.size(); ++i)
                    fresh.Values[i] = glm::mix(_fadePose[i], fresh.Values[i], w);
            }
            // Rotations are made after mixing, since the fade blends the angles themselves, and
            // they are stored with the pose so that other animators sharing it need no conversion.
            for (std::size_t i = 0; i < bindings.size(); ++i)
                if (bindings[i].Property == AnimatedProperty::LocalEulerAngles)
                    fresh.Rotations[i] = EulerToQuat(fresh.Values[i]);
            pose = &fresh;
        }
        // An object that was not found or has since been destroyed gives null here and is skipped,
        // while its index stays in use.
        for (std::size_t i = 0; i < _targets.size(); ++i)
            if (GameObject* object = _targets[i].Object.Get())
                Write(_targets[i], object->GetTransform(), bindings[i].Property, pose->Values[i], pose->Rotations[i]);
    }

    void Animator::Write(Target& target, Transform& t, AnimatedProperty property, const glm::vec3& value,
                         const glm::quat& rotation)
    {
        // Held poses and unkeyed properties repeat their values every step; an angle write
        // is skipped while the angles and the rotation they gave both stand.
        switch (property)
        {
        case AnimatedProperty::LocalPosition:
            t.LocalPosition = value;
            return;
        case AnimatedProperty::LocalEulerAngles:
            // Also compares the transform's present rotation, so that a rotation changed by other
            // code since the last write is overwritten again.
            if (target.Written && SameBits(target.WrittenAngles, value) && SameBits(target.WrittenRotation, t.LocalRotation))
                return;
            // What SetLocalEulerAngles(value) sets, made once for every animator at this pose.
            t.LocalRotation = rotation;
            target.Written = true;
            target.WrittenAngles = value;
            target.WrittenRotation = t.LocalRotation;
            return;
        case AnimatedProperty::LocalScale:
            t.LocalScale = value;
            return;
        }
    }
}
