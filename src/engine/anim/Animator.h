// The animator component: plays an AnimatorController on its object's transform tree.
// Parameters (bool, float, trigger) are addressed by the hash of their name; each step
// takes at most one transition, advances the state, fires the animation events it passes
// and writes the pose of every transform the controller's clips key.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ptr.h"

namespace Engine
{
    class FieldVisitor;
    class GameObject;

    enum class AnimatorUpdateMode
    {
        Normal,      // game time: follows the time scale
        UnscaledTime // real time: runs on while the game is paused
    };

    class Animator final : public Component
    {
    public:
        using EventHandler = std::function<void()>;

        ~Animator() override;

        // Multiplies every state's speed. @warning Negative is taken as 0.
        float Speed = 1.0f;
        AnimatorUpdateMode UpdateMode = AnimatorUpdateMode::Normal;

        [[nodiscard]] static constexpr int StringToHash(std::string_view name) { return AnimatorHash(name); }

        // Resets the parameters to the controller's defaults and enters its default state.
        // A null controller stops the animator writing poses.
        void SetController(std::shared_ptr<AnimatorController> controller);
        [[nodiscard]] const std::shared_ptr<AnimatorController>& Controller() const { return _controller; }

        // Setting a parameter the controller does not declare, or one of another kind, is
        // logged once per parameter and ignored; reading one gives false or 0.
        void SetBool(int hash, bool value) { SetValue(hash, {}, AnimatorParameterKind::Bool, value ? 1.0f : 0.0f, "SetBool"); }
        void SetBool(std::string_view name, bool value)
        {
            SetValue(StringToHash(name), name, AnimatorParameterKind::Bool, value ? 1.0f : 0.0f, "SetBool");
        }
        void SetFloat(int hash, float value) { SetValue(hash, {}, AnimatorParameterKind::Float, value, "SetFloat"); }
        void SetFloat(std::string_view name, float value)
        {
            SetValue(StringToHash(name), name, AnimatorParameterKind::Float, value, "SetFloat");
        }
        // A trigger stays set until a transition that tests it is taken, or until reset.
        void SetTrigger(int hash) { SetValue(hash, {}, AnimatorParameterKind::Trigger, 1.0f, "SetTrigger"); }
        void SetTrigger(std::string_view name)
        {
            SetValue(StringToHash(name), name, AnimatorParameterKind::Trigger, 1.0f, "SetTrigger");
        }
        void ResetTrigger(int hash) { SetValue(hash, {}, AnimatorParameterKind::Trigger, 0.0f, "ResetTrigger"); }
        void ResetTrigger(std::string_view name)
        {
            SetValue(StringToHash(name), name, AnimatorParameterKind::Trigger, 0.0f, "ResetTrigger");
        }
        [[nodiscard]] bool GetBool(int hash) const { return GetFloat(hash) != 0.0f; }
        [[nodiscard]] bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
        [[nodiscard]] float GetFloat(int hash) const;
        [[nodiscard]] float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
        // Whether a trigger is set and not yet consumed.
        [[nodiscard]] bool GetTrigger(int hash) const { return GetBool(hash); }
        [[nodiscard]] bool GetTrigger(std::string_view name) const { return GetBool(StringToHash(name)); }

        // Jumps to a state at a normalised time (0 its start, 1 the end of its first pass),
        // cancelling any cross-fade; the pose is written at once when the animator is active.
        // Events between the old and the new time are not fired; one at the new time fires at
        // the next step.
        // @warning There is one layer: `layer` must be -1 or 0 (others are logged and ignored);
        // an unknown state is logged and ignored.
        void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f) { PlayState(stateHash, {}, layer, normalizedTime); }
        void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f)
        {
            PlayState(StringToHash(stateName), stateName, layer, normalizedTime);
        }
        [[nodiscard]] AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
        [[nodiscard]] bool IsInTransition() const { return _fadeDuration > 0.0f; }

        // Calls `handler` whenever playback passes an event of this name. With an owner, the
        // handler is dropped once the owner is destroyed. Returns an id for removal.
        int AddEventListener(std::string name, EventHandler handler, const Object* owner = nullptr);
        void RemoveEventListener(int id);

        // One animator step: uses the unscaled delta in UnscaledTime mode, else the scaled one.
        // Does nothing while the animator is disabled or its object inactive (the pose stays
        // and so do the state, time and parameters). Animators::Step calls it for all of them.
        void Step(float scaledDelta, float unscaledDelta);

        // Finds the animated transforms again and takes their current values as the rest pose
        // (written for properties the playing clip does not key). Done by itself at the first
        // step; call it after adding or renaming children of an animated object.
        void Rebind();

        void Created() override;
        void OnEnable() override;
        void OnDisable() override;
        void Fields(FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "Animator"; }

    private:
        struct Playback
        {
            int State = -1;
            double Time = 0.0; // seconds into the state, not wrapped
        };
        struct Target
        {
            Ptr<GameObject> Object;
            glm::vec3 Rest{0.0f};
            // The last angles written and the rotation they gave: while both stand, writing
            // the same angles again would change nothing.
            bool Written = false;
            glm::vec3 WrittenAngles{0.0f};
            glm::quat WrittenRotation{1.0f, 0.0f, 0.0f, 0.0f};
        };
        struct Listener
        {
            int Id;
            std::string Name;
            EventHandler Handler;
            std::shared_ptr<Lifetime> Owner; // null: no owner
        };

        // Parameters and state for the controller's current version; false without a controller.
        bool EnsureController();
        void ResolveTargets();
        // `name` is "" when the caller gave only the hash; it names the parameter in messages.
        void SetValue(int hash, std::string_view name, AnimatorParameterKind kind, float value, const char* operation);
        void PlayState(int hash, std::string_view name, int layer, float normalizedTime);
        void TakeTransition();
        [[nodiscard]] bool Holds(const AnimatorController::Transition& transition) const;
        void Enter(int state, float fadeDuration);
        void Advance(float delta);
        void FireEvents(const AnimatorController::State& state, double from, double to, bool fromIncluded);
        void Deliver(const std::string& eventName);
        void WritePose();
        static void Write(Target& target, Transform& t, AnimatedProperty property, const glm::vec3& value,
                          const glm::quat& rotation);
        void SamplePose(const Playback& playback, std::vector<glm::vec3>& out) const;
        [[nodiscard]] double ClipLength(int state) const;
        [[nodiscard]] std::string Describe() const;

        std::shared_ptr<AnimatorController> _controller;
        unsigned _boundVersion = 0;
        bool _targetsResolved = false;
        std::vector<float> _values;
        std::vector<Target> _targets;
        Playback _current;
        Playback _previous;
        float _fadeElapsed = 0.0f;
        float _fadeDuration = 0.0f;
        // Bumped whenever the state changes, so that event delivery notices a handler's Play.
        unsigned _generation = 0;
        // The state was entered (or played) and has not stepped since: an event at its
        // current time still fires.
        bool _entered = false;
        std::vector<glm::vec3> _rests;  // the targets' rest values, in binding order
        std::vector<glm::vec3> _fadePose;
        std::vector<Listener> _listeners;
        int _nextListenerId = 1;
        std::vector<int> _warned;
    };
}
