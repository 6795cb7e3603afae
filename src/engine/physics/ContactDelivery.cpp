// Delivery of trigger and collision hooks, safe against destruction from inside them.
#include "engine/physics/ContactDelivery.h"

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionReceiver.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/HookScope.h"

namespace Engine
{
    namespace
    {
        // Turns contact events into hook calls on the components of both sides. DeliverContacts
        // takes the events in order and delivers each one twice, first as A sees it and then as B
        // does, with the contact points flipped. DeliverSide collects the receiving objects, lists
        // their components and passes each enabled one to Call, which picks the hook. A hook can
        // destroy or disable anything, so both colliders must still be registered with this world
        // before each call.
        bool Registered(const Ptr<Collider>& collider, const PhysicsWorld& world)
        {
            const Collider* c = collider.Get();
            return c && c->World() == &world;
        }

        Collision RecordOf(const ContactSide& other, std::vector<ContactPoint> contacts)
        {
            Collision record;
            record.Collider = other.Collider;
            record.Rigidbody = other.Rigidbody;
            if (const Rigidbody* body = other.Rigidbody.Get())
                record.Object = body->Owner().Self();
            else if (const Collider* collider = other.Collider.Get())
                record.Object = collider->Owner().Self();
            record.Contacts = std::move(contacts);
            return record;
        }

        void Call(Component& receiver, const ContactEvent& event, Collider& other, const Collision& record)
        {
            if (event.Kind == ContactKind::Trigger)
            {
                if (event.Enter)
                    receiver.OnTriggerEnter(other);
                else
                    receiver.OnTriggerExit(other);
                return;
            }
            // A cross-cast: Component and CollisionReceiver are unrelated bases that meet only in
            // the receiving class.
            auto* listener = dynamic_cast<CollisionReceiver*>(&receiver);
            if (!listener)
                return;
            if (event.Enter)
                listener->OnCollisionEnter(record);
            else
                listener->OnCollisionExit(record);
        }

        // Kept across the sides of one delivery to spare allocations.
        struct Scratch
        {
            std::vector<Ptr<GameObject>> Receivers;
            std::vector<Ptr<Component>> Components;
        };

        void DeliverSide(const ContactEvent& event, const ContactSide& self, const ContactSide& other,
                         std::vector<ContactPoint> contacts, const PhysicsWorld& world, Scratch& scratch)
        {
            const Collider* mine = self.Collider.Get();
            if (!mine || !Registered(self.Collider, world) || !Registered(other.Collider, world))
                return;
            // Built once and shared by all receivers of this side; the trigger hooks take the
            // other collider instead, so their record stays empty.
            const Collision record = event.Kind == ContactKind::Collision ? RecordOf(other, std::move(contacts)) : Collision{};
            std::vector<Ptr<GameObject>>& receivers = scratch.Receivers;
            receivers.assign(1, mine->Owner().Self());
            // The body's object is added only when it differs from the collider's, or its
            // components would be called twice.
            if (const Rigidbody* body = self.Rigidbody.Get(); body && &body->Owner() != &mine->Owner())
                receivers.push_back(body->Owner().Self());

            std::vector<Ptr<Component>>& components = scratch.Components;
            for (const Ptr<GameObject>& object : receivers)
            {
                const GameObject* o = object.Get();
                if (!o)
                    continue;
                components.clear();
                // Hooks may change the object's component list, so the calls run over this copy. A
                // component added by a hook gets no call for this event from its own object.
                for (const auto& c : o->Components())
                    components.push_back(PtrOf(c.get()));
                for (const Ptr<Component>& c : components)
                {
                    // Any hook may have destroyed or disabled either side by now.
                    if (!Registered(self.Collider, world) || !Registered(other.Collider, world))
                        return;
                    Component* receiver = c.Get();
                    // Enabled is asked just before the call, so a component that an earlier hook
                    // switched off is skipped.
                    if (receiver && receiver->Enabled())
                        Call(*receiver, event, *other.Collider.Get(), record);
                }
            }
        }

        std::vector<ContactPoint> Flipped(std::vector<ContactPoint> contacts)
        {
            // A's view has points on B; B's view wants points on A: move each point along
            // the normal by the separation, and turn the normal round.
            for (ContactPoint& p : contacts)
            {
                // With Normal (0, 1, 0), a point at height 1 and Separation -0.2, the point moves
                // to height 0.8 and the normal becomes (0, -1, 0). Separation is the same from
                // both sides.
                p.Point += p.Normal * p.Separation;
                p.Normal = -p.Normal;
            }
            return contacts;
        }
    }

    void DeliverContacts(const std::vector<ContactEvent>& events, const PhysicsWorld& world)
    {
        // Objects destroyed by a hook stay in memory until every hook has returned.
        HookScope scope;
        Scratch scratch;
        for (const ContactEvent& event : events)
        {
            // The contacts are copied, not moved, because the second delivery still needs them.
            DeliverSide(event, event.A, event.B, event.Contacts, world, scratch);
            DeliverSide(event, event.B, event.A, Flipped(event.Contacts), world, scratch);
        }
    }
}
