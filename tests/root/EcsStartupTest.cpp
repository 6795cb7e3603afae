// The ECS root: build order, shared time, one-frame removal, rebuild and cleanup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "root/ecs/EcsStartup.h"

using Modules::Root::ECS::EcsStartup;
using Modules::Root::ECS::ProviderEntry;

namespace
{
    // Carries no data: the tests only count how many entities have it.
    struct PingSignal
    {
    };

    struct Log
    {
        std::vector<std::string> Lines;
    };

    // Writes one line for Init and one for each Run, so the order of the lines in the shared log
    // is the order in which the systems ran.
    class Recorder final : public Ecs::IInitSystem, public Ecs::IRunSystem
    {
    public:
        Recorder(Log& log, std::string name, bool emit) : _log(&log), _name(std::move(name)), _emit(emit) {}
        // Run uses these three pointers without a null check, so injection has to happen before
        // the first run.
        void Inject(Ecs::Injector& in) override { in(_time, _world, _pings); }
        void Init() override { _log->Lines.push_back("init " + _name); }
        void Run() override
        {
            // The count is written before this system adds its own signal, so an emitter does not
            // see the ping it makes in the same run.
            _log->Lines.push_back(_name + " t=" + std::to_string(_time->Time) + " pings=" +
                                  std::to_string(_pings->Count()));
            if (_emit)
                _world->NewEntity().Get<PingSignal>();
            // Makes the injected service visible to the test, which compares the addresses held by
            // different recorders.
            Time = _time;
        }
        Modules::Utils::TimeService* Time = nullptr;

    private:
        Log* _log;
        std::string _name;
        bool _emit;
        Modules::Utils::TimeService* _time = nullptr;
        Ecs::World* _world = nullptr;
        Ecs::Filter<Ecs::Inc<PingSignal>>* _pings = nullptr;
    };

    class TestProvider final : public Engine::ConfigAsset, public Modules::Root::ECS::ISystemsProvider
    {
    public:
        TestProvider(Log& log, std::string name, bool emit) : _log(&log), _name(std::move(name)), _emit(emit) {}
        // Builds a new group on each call and passes its ownership to the caller, so a rebuilt
        // root gets fresh systems.
        std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame, Ecs::Systems&) override
        {
            auto group = std::make_unique<Ecs::Systems>(world, _name);
            // Last doesn't own the recorder. It points into the newest group and is valid only
            // while that group exists.
            Last = &group->Add<Recorder>(*_log, _name, _emit);
            // The removal is registered in the end-of-frame group and not in this one, so systems
            // placed after the emitter still see the signal before it is removed.
            if (_emit)
                endFrame.OneFrame<PingSignal>();
            return group;
        }
        Recorder* Last = nullptr;

    private:
        Log* _log;
        std::string _name;
        bool _emit;
    };

    // A config asset that lacks the provider interface, for the case where a list entry has to be
    // skipped.
    struct NotAProvider final : Engine::ConfigAsset
    {
    };

    struct RootFixture : ::testing::Test
    {
        std::shared_ptr<Engine::Clock> Clock = std::make_shared<Engine::Clock>();
        Engine::Scene Scene{"test"};
        Log Journal;
        void SetUp() override { Engine::Clock::SetCurrent(Clock); }
        void TearDown() override { Engine::Clock::SetCurrent(nullptr); }

        // The object is switched off while the component is added, because the root builds its
        // systems as soon as it is enabled. Switching it on last lets the build see the provider
        // list, and the Init lines are in the journal when this returns.
        EcsStartup& MakeRoot(std::vector<ProviderEntry> main)
        {
            Engine::GameObject& object = Scene.CreateObject("root");
            object.SetActive(false);
            auto& root = object.AddComponent<EcsStartup>();
            root._systemProviders = std::move(main);
            object.SetActive(true);
            return root;
        }
        void Frame(EcsStartup& root)
        {
            // The clock moves first, so the run reads the new frame's time.
            Clock->BeginFrame(Engine::Clock::HeadlessFrameDelta);
            root.RunFrame();
        }
    };
}

TEST_F(RootFixture, EmptyListsRunOnlyTheTimeSystemsAndEmptyEndFrames)
{
    EcsStartup& root = MakeRoot({});
    ASSERT_NE(root.MainSystems(), nullptr);
    const auto& main = root.MainSystems()->Members();
    // Two members even with no providers: the time system and then the end-of-frame group. This is
    // an assertion because the next line reads index 1.
    ASSERT_EQ(main.size(), 2u);
    // The cast gives null if the member is a single system and not a group.
    auto* endFrame = dynamic_cast<Ecs::Systems*>(main[1].get());
    ASSERT_NE(endFrame, nullptr);
    EXPECT_EQ(endFrame->Name(), "EndFrame");
    EXPECT_TRUE(endFrame->Members().empty());
    const auto& fixed = root.FixedSystems()->Members();
    ASSERT_EQ(fixed.size(), 2u);
    EXPECT_EQ(dynamic_cast<Ecs::Systems*>(fixed[1].get())->Name(), "FixedUpdateEndFrame");
    EXPECT_EQ(root.FixedSystems()->Name(), "FixedUpdateSystems");
    Frame(root);
    EXPECT_FLOAT_EQ(root.Time()->DeltaTime, 1.0f / 60.0f);
    root.RunFixedStep();
    // The fixed step has its own length of 0.02 s, whatever the 1/60 s of the frame before it.
    EXPECT_FLOAT_EQ(root.Time()->FixedDeltaTime, 0.02f);
}

TEST_F(RootFixture, ProvidersRunInListOrderSharingOneTimeAndSkippingNonProviders)
{
    auto early = std::make_shared<TestProvider>(Journal, "early", false);
    auto emitter = std::make_shared<TestProvider>(Journal, "emitter", true);
    auto late = std::make_shared<TestProvider>(Journal, "late", false);
    // The empty entry and the asset that is no provider are both skipped, and the three real
    // providers keep their order around them.
    EcsStartup& root = MakeRoot({ProviderEntry::FromAsset(early), ProviderEntry{},
                                 ProviderEntry::FromAsset(std::make_shared<NotAProvider>()),
                                 ProviderEntry::FromAsset(emitter), ProviderEntry::FromAsset(late)});
    EXPECT_EQ(Journal.Lines, (std::vector<std::string>{"init early", "init emitter", "init late"}));
    // Drops the Init lines so that indices count runs only. Each frame adds three lines: 0 to 2
    // are the first run and 3 to 5 the second.
    Journal.Lines.clear();
    Frame(root);
    Frame(root);
    const std::string t1 = std::to_string(Clock->Time());
    EXPECT_EQ(Journal.Lines[0], "early t=" + std::to_string(1.0f / 60.0f) + " pings=0");
    EXPECT_EQ(Journal.Lines[2], "late t=" + std::to_string(1.0f / 60.0f) + " pings=1")
        << "a signal is seen by later systems of the same run";
    EXPECT_EQ(Journal.Lines[3], "early t=" + t1 + " pings=0") << "and gone at the next run";
    // Compares addresses and not values: all the systems share the root's one time service.
    EXPECT_EQ(early->Last->Time, late->Last->Time);
    EXPECT_EQ(early->Last->Time, root.Time());
}

TEST_F(RootFixture, ReenablingBuildsAFreshWorldAndRunsInitAgain)
{
    auto provider = std::make_shared<TestProvider>(Journal, "p", false);
    EcsStartup& root = MakeRoot({ProviderEntry::FromAsset(provider)});
    // The handle is kept past the life of its world, to show that it then reports itself dead.
    Ecs::Entity kept = root.World()->NewEntity();
    kept.Get<PingSignal>();
    root.Owner().SetActive(false);
    EXPECT_EQ(root.World(), nullptr);
    EXPECT_FALSE(kept.IsAlive());
    root.Cleanup();  // a second cleanup changes nothing
    root.Owner().SetActive(true);
    ASSERT_NE(root.World(), nullptr);
    // A count of zero shows that the old entity was not carried over into the new world.
    EXPECT_EQ(root.World()->LiveEntityCount(), 0);
    // The second Init line comes from asking the same provider for its systems again.
    EXPECT_EQ(Journal.Lines, (std::vector<std::string>{"init p", "init p"}));
}

TEST_F(RootFixture, DestroyingTheRootObjectTearsDownOnce)
{
    EcsStartup& root = MakeRoot({});
    // A size of 1 also shows that no root from an earlier test is still listed.
    EXPECT_EQ(EcsStartup::Running().size(), 1u);
    Engine::Destroy(root.Owner().Self());
    // The root has left the list by the time Destroy returns, without a frame being run.
    EXPECT_TRUE(EcsStartup::Running().empty());
}
