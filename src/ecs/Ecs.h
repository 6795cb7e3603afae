// The entity-component-system framework, in one include.
//
//   Ecs::World world;
//   Ecs::Entity e = world.NewEntity();
//   e.Get<Position>().X = 1;            // get-or-add, written in place
//   e.Has<Velocity>(); e.Del<Velocity>(); // deleting the last component destroys the entity
//   e.Destroy(); e.IsAlive();            // a stale handle is never alive
//   Ecs::SetErrorHandler(fn);            // where misuse made harmless is reported (stderr)
//
//   class MoveSystem final : public Ecs::IRunSystem {
//       Ecs::Filter<Ecs::Inc<Position, Velocity>, Ecs::Exc<Frozen>>* _filter = nullptr;
//       Modules::Utils::TimeService* _time = nullptr;
//   public:
//       void Inject(Ecs::Injector& in) override { in(_filter, _time); }
//       void Run() override {
//           for (int i : *_filter) {          // walk: changes are deferred until it ends
//               auto& p = _filter->Get1(i);
//               p.X += _filter->Get2(i).X * _time->DeltaTime;
//           }
//       }
//   };
//
//   Ecs::Systems systems(world);
//   systems.Add<MoveSystem>().OneFrame<HitSignal>().Inject(time);
//   systems.Init();   // injection over the whole tree, then init systems in order
//   systems.Run();    // every frame
//
// Rules the game relies on:
// - Types without fields are tags: presence only. A type with `void AutoReset()` has it called
//   whenever the component is removed (delete, entity destroyed, world destroyed), and the value
//   stays in that reset state for its next use.
// - Filters include 1-4 types and exclude 0-2. An entity joins at the end; a leaver's index is
//   filled by the last member. During a walk (range-for over the filter), joins and leaves are
//   recorded and applied in order when the outermost walk of that filter ends; the walk visits
//   the count it started with; destroyed entities stay listed (not alive) until then, and their
//   slots are reused only after every walk in the world has ended.
// - One filter instance per include/exclude type; made after entities exist, it starts with all
//   current members.
// - A handle that is not alive touches no entity: Get hands out a fresh scratch value and
//   reports the misuse once per world and type; Has is false; Del and Destroy do nothing.
//   GetEntity on a member destroyed during the walk gives that member's own dead handle.
// - Component references stay valid until the next add of the same type grows its pool, or
//   until the world compacts between frames (`world.Compact()`, which the root calls after each
//   run of a pipeline: hold no component reference or pointer across a frame).
// - Walks read the leading members that sit in consecutive storage slots (all of them until a
//   member leaves from the middle, and again once the world compacts) as a plain array; `Each`
//   does so for every such run.
// - Everything runs on one thread.
#pragma once

#include "ecs/ComponentType.h"
#include "ecs/Entity.h"
#include "ecs/Errors.h"
#include "ecs/Filter.h"
#include "ecs/Pool.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
