// Collider and body types as templates name them.
#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine
{
    // Ties the four physics component classes to the names templates use, so changing a string
    // here breaks templates that still carry the old one.
    void RegisterPhysicsTypes(TypeRegistry& types)
    {
        types.RegisterComponent<BoxCollider>("BoxCollider");
        types.RegisterComponent<SphereCollider>("SphereCollider");
        types.RegisterComponent<CapsuleCollider>("CapsuleCollider");
        types.RegisterComponent<Rigidbody>("Rigidbody");
    }
}
