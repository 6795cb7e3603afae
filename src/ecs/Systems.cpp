// System group: ordered init and run, injection passed down to nested groups.
#include "ecs/Systems.h"

namespace Ecs
{
    // Keeps systems in the order they were added and drives them, nested groups included. Init
    // walks the whole tree twice, first filling injected members and then calling the init
    // systems, so an Init may rely on systems later in the order having been injected already.
    Systems::Systems(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

    Systems::~Systems() = default;

    Systems& Systems::Add(std::unique_ptr<ISystem> system)
    {
        // A borrowed pointer, taken before the move below; _members keeps the system alive.
        if (auto* runner = dynamic_cast<IRunSystem*>(system.get()))
            _runners.push_back(runner);
        _members.push_back(std::move(system));
        return *this;
    }

    void Systems::Init()
    {
        InjectTree({});
        InitTree();
    }

    void Systems::InjectTree(const Injector::Objects& inherited)
    {
        Injector::Objects objects = inherited;
        // The group's own object replaces an inherited one of the same type, for this group and
        // those below it.
        for (const auto& [type, object] : _injected)
            objects[type] = object;
        Injector injector(*_world, objects);
        for (auto& member : _members)
        {
            if (auto* group = dynamic_cast<Systems*>(member.get()))
                group->InjectTree(objects);
            else
                member->Inject(injector);
        }
    }

    void Systems::InitTree()
    {
        for (auto& member : _members)
        {
            // Groups are tested first because they are init systems too, and their Init would
            // repeat the injection pass.
            if (auto* group = dynamic_cast<Systems*>(member.get()))
                group->InitTree();
            else if (auto* init = dynamic_cast<IInitSystem*>(member.get()))
                init->Init();
        }
    }

    void Systems::Run()
    {
        for (IRunSystem* runner : _runners)
            runner->Run();
    }

    void Systems::Destroy()
    {
        // Cleared first, since the runners point into the members.
        _runners.clear();
        _members.clear();
        _injected.clear();
    }
}
