// Particle systems and ground decals as the draw list's quads: each live particle a soft
// disc facing the camera, each shown decal a disc lying on the ground.
#pragma once

namespace Engine
{
    class Camera;
    class DrawList;
    class ParticleSystems;
}

namespace Render
{
    void CollectEffects(const Engine::ParticleSystems& effects, const Engine::Camera& camera, Engine::DrawList& out);
}
