// A count of the scene-tree changes that can bring a started component into the frame
// step's walk or free one it holds: activations, enables, moves between parents or scenes,
// and destruction. The frame step reuses its walk for late updates while the count stands.
#pragma once

#include <cstdint>

namespace Engine::SceneChanges
{
    void Note();
    [[nodiscard]] std::uint64_t Count();
}
