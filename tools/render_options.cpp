#include "tools/render_options.h"

#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <string_view>

namespace vx {

namespace {

// A whole decimal number in [low, high], nothing before or after it.
bool parseNumber(std::string_view text, long long low, long long high, long long& out) {
    if (text.empty() || text.size() > 20) return false;
    const std::string copy(text);
    const char first = copy[0];
    if (!(first == '-' || (first >= '0' && first <= '9'))) return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), &end, 10);
    if (errno != 0 || end == copy.c_str() || *end != '\0') return false;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// "AxB" (separator 'x') or "A,B" (separator ','), both parts in [low, high].
bool parsePair(std::string_view text, char separator, long long low, long long high, int16& first,
               int16& second) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return false;
    long long a = 0;
    long long b = 0;
    if (!parseNumber(text.substr(0, at), low, high, a) || !parseNumber(text.substr(at + 1), low, high, b)) {
        return false;
    }
    first = static_cast<int16>(a);
    second = static_cast<int16>(b);
    return true;
}

bool parseSite(std::string_view text, AllocationSite& site) {
    struct Named {
        const char* name;
        AllocationSite site;
    };
    static constexpr Named sites[] = {
        {"window-bitmap", AllocationSite::WindowBitmapObject},
        {"canvas-bitmap", AllocationSite::CanvasBitmap},
        {"window-surface", AllocationSite::WindowSurface},
        {"ribbon", AllocationSite::RibbonArray},
        {"ladder", AllocationSite::LadderArray},
    };
    for (const Named& named : sites) {
        if (text == named.name) {
            site = named.site;
            return true;
        }
    }
    return false;
}

}  // namespace

const char* renderUsage() {
    return "Usage: volutrix-render [options]\n"
           "Runs Volutrix without a display: its start-up, input handling and idle\n"
           "cycles, then writes what was asked for. The options take effect in this\n"
           "order, whatever their order on the command line:\n"
           "\n"
           "  --client WxH      client area of the window in pixels (default 640x480)\n"
           "  --screen WxH      screen size, which is also the canvas size (default 1920x1080)\n"
           "  --dpi X,Y         logical pixels per inch along x and y (default 96,96)\n"
           "  --keys STRING     types each character of STRING into the window\n"
           "  --command ID      chooses the menu command with identifier ID\n"
           "                    (--keys and --command may be repeated; they are\n"
           "                    delivered in the order given)\n"
           "  --seed N          the calendar time, in seconds, that the Random family's\n"
           "                    clock reads (default: the real clock)\n"
           "  --cycles N        idle cycles to run after the input (default 1)\n"
           "  --png FILE        the client area as the last frame left it, as a PNG\n"
           "  --csv FILE        the ribbon: a header line i,px,py,pz,ex,ey,ez,bx,by,bz,\n"
           "                    one line per sample, then the lines mean,x,y,z and\n"
           "                    radius,r of the last build (with --cycles 0 nothing is\n"
           "                    built: no samples, and mean and radius 0)\n"
           "  --obj FILE        the ribbon as a Wavefront OBJ mesh: each sample's point\n"
           "                    and edge as vertices, the binormals as normals, a quad per rung\n"
           "  --params          prints the text of File > Show Current Params\n"
           "  --fail-allocation SITE\n"
           "                    testing aid: every allocation at SITE fails (window-bitmap,\n"
           "                    canvas-bitmap, window-surface, ribbon, ladder)\n"
           "  --help            shows this text\n"
           "\n"
           "FILE may be - for standard output. Numbers in the outputs are printed with\n"
           "%.17g, so the same inputs give byte-identical files. Message boxes are\n"
           "printed to standard error.\n"
           "\n"
           "Exit status: 0 on success; 1 when the program reported a failure (a\n"
           "\"Memory Problems!\" box) or an output could not be written; 2 for a bad\n"
           "option or value.\n";
}

ParseResult parseRenderOptions(int argc, const char* const* argv, RenderOptions& options,
                               std::string& error) {
    options = RenderOptions{};
    bool seen[16] = {};
    auto once = [&](int slot, const char* name) {
        if (seen[slot]) {
            error = std::string(name) + " given more than once";
            return false;
        }
        seen[slot] = true;
        return true;
    };

    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") return ParseResult::Help;
        if (option == "--params") {
            options.params = true;
            continue;
        }

        static constexpr const char* withValue[] = {"--client", "--screen", "--dpi",  "--keys",
                                                    "--command", "--seed",  "--cycles", "--png",
                                                    "--csv",    "--obj",    "--fail-allocation"};
        int slot = -1;
        for (int k = 0; k < static_cast<int>(std::size(withValue)); ++k) {
            if (option == withValue[k]) slot = k;
        }
        if (slot < 0) {
            error = "unknown option " + std::string(option) + " (see --help)";
            return ParseResult::Error;
        }
        if (i + 1 >= argc) {
            error = std::string(option) + " needs a value";
            return ParseResult::Error;
        }
        const std::string_view value = argv[++i];
        const std::string bad = "bad value for " + std::string(option) + ": '" + std::string(value) + "'";
        long long number = 0;

        switch (slot) {
            case 0:
                if (!once(slot, "--client")) return ParseResult::Error;
                if (!parsePair(value, 'x', 1, 32767, options.clientWidth, options.clientHeight)) {
                    error = bad + " (want WxH, each 1 to 32767)";
                    return ParseResult::Error;
                }
                break;
            case 1:
                if (!once(slot, "--screen")) return ParseResult::Error;
                if (!parsePair(value, 'x', 1, 32767, options.screenWidth, options.screenHeight)) {
                    error = bad + " (want WxH, each 1 to 32767)";
                    return ParseResult::Error;
                }
                break;
            case 2:
                if (!once(slot, "--dpi")) return ParseResult::Error;
                if (!parsePair(value, ',', 1, 32767, options.dpiX, options.dpiY)) {
                    error = bad + " (want X,Y, each 1 to 32767)";
                    return ParseResult::Error;
                }
                break;
            case 3: options.inputs.push_back(RenderInput{RenderInput::Kind::Keys, std::string(value), 0}); break;
            case 4:
                if (!parseNumber(value, 0, 65535, number)) {
                    error = bad + " (want a command identifier, 0 to 65535)";
                    return ParseResult::Error;
                }
                options.inputs.push_back(RenderInput{RenderInput::Kind::Command, {}, static_cast<uint16>(number)});
                break;
            case 5:
                if (!once(slot, "--seed")) return ParseResult::Error;
                if (!parseNumber(value, 0, 4294967295LL, number)) {
                    error = bad + " (want seconds, 0 to 4294967295)";
                    return ParseResult::Error;
                }
                options.seed = static_cast<std::uint32_t>(number);
                break;
            case 6:
                if (!once(slot, "--cycles")) return ParseResult::Error;
                if (!parseNumber(value, 0, 100000000, number)) {
                    error = bad + " (want 0 to 100000000)";
                    return ParseResult::Error;
                }
                options.cycles = static_cast<long>(number);
                break;
            case 7:
            case 8:
            case 9: {
                if (!once(slot, withValue[slot])) return ParseResult::Error;
                if (value.empty()) {
                    error = bad + " (want a file name, or - for standard output)";
                    return ParseResult::Error;
                }
                std::string& file = slot == 7 ? options.pngFile : slot == 8 ? options.csvFile : options.objFile;
                file = value;
                break;
            }
            case 10: {
                if (!once(slot, "--fail-allocation")) return ParseResult::Error;
                AllocationSite site{};
                if (!parseSite(value, site)) {
                    error = bad + " (want window-bitmap, canvas-bitmap, window-surface, ribbon or ladder)";
                    return ParseResult::Error;
                }
                options.failingSite = site;
                break;
            }
            default: break;
        }
    }
    return ParseResult::Run;
}

}  // namespace vx
