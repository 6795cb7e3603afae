// The command-line parser: the input is the argument list, NUL-separated. A command line it
// accepts must give a frame budget that a headless run can count to.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size && args.size() <= 64; ++i)
    {
        if (data[i] == '\0')
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    const App::ParseResult parsed = App::ParseOptions(args);
    if (!parsed.Error.empty())
        return 0;
    const App::Options& o = parsed.Values;
    const long frames = App::FrameBudget(o);
    const double most = App::MaxSeconds / App::MinFrameDelta + 1.0;
    if (frames < 0 || (!o.Frames && static_cast<double>(frames) > most) || !(o.FrameDelta >= App::MinFrameDelta))
        std::abort();
    return 0;
}
