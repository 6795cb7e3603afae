// The graphics module's one registration entry point: its authored component and config
// types ("MeshRenderer", "Camera", "DirectionalLight"; "Material") join the type registry.
#pragma once

namespace Engine
{
    class TypeRegistry;

    void RegisterGraphicsTypes(TypeRegistry& types);
}
