// Systems, system groups and injection.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "ecs/Filter.h"
#include "ecs/World.h"

namespace Ecs
{
    class Injector;

    class ISystem
    {
    public:
        virtual ~ISystem() = default;
        // Declares the members to fill before any init runs: `in(_world, _filter, _time);`.
        virtual void Inject(Injector&) {}
    };

    class IInitSystem : public virtual ISystem
    {
    public:
        virtual void Init() = 0;
    };

    class IRunSystem : public virtual ISystem
    {
    public:
        virtual void Run() = 0;
    };

    // Fills declared members: the world, the filter of the member's type, or the object
    // injected under exactly the member's type. Members with nothing to receive stay as built.
    class Injector
    {
    public:
        using Objects = std::unordered_map<std::type_index, void*>;
        Injector(World& world, const Objects& objects) : _world(&world), _objects(&objects) {}

        template <typename... Ts>
        void operator()(Ts*&... members)
        {
            (Fill(members), ...);
        }

    private:
        template <typename T>
        void Fill(T*& member)
        {
            if constexpr (std::is_same_v<T, World>)
                member = _world;
            else if constexpr (std::is_base_of_v<FilterBase, T>)
                member = &_world->GetFilter<T>();
            else if (auto it = _objects->find(std::type_index(typeid(T))); it != _objects->end())
                member = static_cast<T*>(it->second);
        }
        World* _world;
        const Objects* _objects;
    };

    // An ordered, optionally named list of systems and nested groups.
    class Systems final : public IInitSystem, public IRunSystem
    {
    public:
        explicit Systems(World& world, std::string name = {});
        Systems(const Systems&) = delete;
        Systems& operator=(const Systems&) = delete;
        ~Systems() override;

        [[nodiscard]] const std::string& Name() const { return _name; }
        [[nodiscard]] World& GetWorld() const { return *_world; }

        // Appends a system or a nested group; the group owns it.
        Systems& Add(std::unique_ptr<ISystem> system);
        template <typename T, typename... Args>
        T& Add(Args&&... args)
        {
            auto system = std::make_unique<T>(std::forward<Args>(args)...);
            T& ref = *system;
            Add(std::move(system));
            return ref;
        }

        // Appends, at the current end, a step that deletes every T (entities left empty die).
        template <typename T>
        Systems& OneFrame();

        // Shares an object with every system of this group and of its nested groups.
        // @warning The object must outlive the group.
        template <typename T>
        Systems& Inject(T& object)
        {
            _injected[std::type_index(typeid(T))] = &object;
            return *this;
        }

        // Injection over the whole tree first, then every init system in order.
        void Init() override;
        void Run() override;
        // Drops every member; the world is left alone.
        void Destroy();

        [[nodiscard]] const std::vector<std::unique_ptr<ISystem>>& Members() const { return _members; }

    private:
        void InjectTree(const Injector::Objects& inherited);
        void InitTree();

        World* _world;
        std::string _name;
        std::vector<std::unique_ptr<ISystem>> _members;
        std::vector<IRunSystem*> _runners;
        Injector::Objects _injected;
    };

    // The removal step that Systems::OneFrame appends.
    template <typename T>
    class RemoveOneFrame final : public IRunSystem
    {
    public:
        explicit RemoveOneFrame(World& world) : _world(&world), _filter(&world.GetFilter<Filter<Inc<T>>>()) {}
        void Run() override
        {
            // From the back: each removal takes the last member, so nothing moves under us.
            for (int i = _filter->Count() - 1; i >= 0; --i)
                _world->Del<T>(_filter->GetEntity(i));
        }

    private:
        World* _world;
        Filter<Inc<T>>* _filter;
    };

    template <typename T>
    Systems& Systems::OneFrame()
    {
        return Add(std::make_unique<RemoveOneFrame<T>>(*_world));
    }
}
