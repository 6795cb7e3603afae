// Build context logging, the copying compressor and the polygon-flag pass.
#include "engine/nav/NavBuildHooks.h"

#include <cstring>
#include <string>

#include <DetourNavMeshBuilder.h>

#include "engine/core/Log.h"

namespace Engine
{
    void NavBuildContext::doLog(const rcLogCategory category, const char* message, const int length)
    {
        // Only progress messages are dropped; recoverable warnings and errors both reach the log,
        // at warning level.
        if (category == RC_LOG_PROGRESS)
            return;
        Log::Warning("Navigation: mesh build reported \"" + std::string(message, static_cast<std::size_t>(length)) + "\"");
    }

    dtStatus NavCopyCompressor::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                                         const int maxCompressedSize, int* compressedSize)
    {
        // Checked before anything is written, so on failure the output and its size stay
        // untouched. A buffer sized by maxCompressedSize() fits, since that returns the input
        // size.
        if (bufferSize > maxCompressedSize)
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }

    dtStatus NavCopyCompressor::decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                                           const int maxBufferSize, int* bufferSize)
    {
        // The stored size is also the unpacked size, so it can be compared with the target
        // directly.
        if (compressedSize > maxBufferSize)
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }

    void NavPolyFlagsProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags)
    {
        // Every polygon's flags are assigned, not merged, so nothing from an earlier build
        // remains. Null-area polygons get 0, which Detour's default filter rejects.
        for (int i = 0; i < params->polyCount; ++i)
            polyFlags[i] = polyAreas[i] != DT_TILECACHE_NULL_AREA ? NavPolyWalk : 0;
    }
}
