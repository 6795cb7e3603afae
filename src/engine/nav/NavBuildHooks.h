// Callbacks the Recast and Detour builders need: a build context that reports to the
// engine log, a tile-cache compressor that copies bytes, and the polygon-flag pass.
#pragma once

#include <Recast.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

namespace Engine
{
    // Polygon flags of the built mesh. Detour's default filter rejects polygons whose
    // flags are 0, so every walkable polygon must carry Walk.
    enum NavPolyFlags : unsigned short
    {
        NavPolyWalk = 1
    };

    // Recast warnings and errors go to the log; timers are not kept.
    class NavBuildContext final : public rcContext
    {
    public:
        NavBuildContext() : rcContext(true) {}

    protected:
        void doLog(const rcLogCategory category, const char* message, const int length) override;
    };

    // Tiles are small and rebuilt often; copying is faster than compressing them.
    struct NavCopyCompressor final : dtTileCacheCompressor
    {
        int maxCompressedSize(const int bufferSize) override { return bufferSize; }
        dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                          const int maxCompressedSize, int* compressedSize) override;
        dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                            const int maxBufferSize, int* bufferSize) override;
    };

    // Marks walkable polygons with NavPolyWalk as tiles are (re)built.
    struct NavPolyFlagsProcess final : dtTileCacheMeshProcess
    {
        void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
    };
}
