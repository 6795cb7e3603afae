// Sorted-merge diff of the touching pairs; per-body pair counts make forgetting a body
// without pairs free.
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/PhysicsBody.h"

namespace Engine
{
    // Diffs the pairs touching in this step against the set kept from the last one, and keeps a
    // pair count on both bodies in line with that set. Update merges two lists sorted by key, so
    // the incoming list must be sorted. The kept pairs hold raw body pointers, so a body has to go
    // through Forget before it is destroyed.
    std::uint64_t PairKey(std::uint32_t lowId, std::uint32_t highId)
    {
        return (std::uint64_t(lowId) << 32) | highId;
    }

    namespace
    {
        void CountPair(const TouchingPair& pair, int delta)
        {
            pair.A->PairCount += delta;
            pair.B->PairCount += delta;
        }
    }

    void ContactTracker::Update(const std::vector<TouchingPair>& now, std::vector<TouchingPair>& parted,
                                std::vector<TouchingPair>& met)
    {
        parted.clear();
        met.clear();
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < _touching.size() || j < now.size())
        {
            // Kept keys 1, 3 against new keys 1, 2: 1 matches, 2 is met, and 3 parts once the new
            // list runs out.
            if (j == now.size() || (i < _touching.size() && _touching[i].Key < now[j].Key))
                parted.push_back(_touching[i++]);
            else if (i == _touching.size() || now[j].Key < _touching[i].Key)
                met.push_back(now[j++]);
            else
            {
                if (_touching[i].Kind != now[j].Kind)
                {
                    parted.push_back(_touching[i]);
                    met.push_back(now[j]);
                }
                ++i;
                ++j;
            }
        }
        for (const TouchingPair& pair : parted)
            CountPair(pair, -1);
        for (const TouchingPair& pair : met)
            CountPair(pair, +1);
        _next.assign(now.begin(), now.end());
        // Manifolds die at the next narrowphase, so the kept copies drop theirs; `met` still
        // carries them for the caller.
        for (TouchingPair& pair : _next)
            pair.Manifold = nullptr;
        std::swap(_touching, _next);
    }

    void ContactTracker::Forget(PhysicsBody& body)
    {
        if (body.PairCount == 0)
            return;
        std::erase_if(_touching, [&](const TouchingPair& pair) {
            if (pair.A != &body && pair.B != &body)
                return false;
            CountPair(pair, -1);
            return true;
        });
    }
}
