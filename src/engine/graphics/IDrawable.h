// The hook for components that draw something other than a mesh renderer (particle
// systems, ground decals): the renderer calls Submit on every enabled component of an
// active object that implements it, once per frame and camera.
#pragma once

namespace Engine
{
    class Camera;
    class DrawList;

    class IDrawable
    {
    public:
        virtual ~IDrawable() = default;
        virtual void Submit(DrawList& list, const Camera& camera) const = 0;
    };
}
