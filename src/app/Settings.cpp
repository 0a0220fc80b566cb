/*
 * Turns the command line into settings, or into one line saying what is wrong with it. Arguments
 * are read left to right in a single pass that ends at the first fault, and rules that tie options
 * together are checked only after that pass, since options may come in any order. The help text
 * does double duty: the names suggested for a mistyped option are read back out of it, so its line
 * layout matters to the code as well as to the reader.
 */
#include "app/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "engine/core/Numbers.h"
#include "promo/PromoService.h"

namespace game {

namespace {
bool parseNumber(const std::string& text, double& out) { return engine::parseFiniteNumber(text, out); }

// Reads plain decimal digits only. A minus sign, an empty text, trailing letters and values beyond
// 64 bits are all refused, the last through the error code.
bool parseNumber(const std::string& text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parseMission(const std::string& text, std::optional<int>& out) {
    int n = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // `out` is written only after every check has passed, so a refused mission number leaves the
    // setting as it was.
    if (ec != std::errc() || ptr != end || n < kFirstMission || n > kLastMission) return false;
    out = n;
    return true;
}

// Edits (insert, delete, replace a letter) that turn one word into the other.
std::size_t editDistance(std::string_view a, std::string_view b) {
    // One row of the usual edit table is enough: row[j] holds the distance from the letters of `a`
    // read so far to the first j letters of `b`. It starts as 0, 1, 2 and so on, the cost of
    // building `b` from nothing.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // At this point row[j] is still the value from the row above, row[j - 1] is already
            // the new one, and `diagonal` is the old value to the left, saved before it was
            // overwritten. They stand for deleting, inserting, and keeping or replacing a letter.
            // "--windowd" against "--windowed" comes to 1, for the one inserted "e".
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The options that --help lists, read from its lines ("  --size WxH ...",
// "  --help, --version"), so that a new option is suggested once it is listed.
std::vector<std::string> listedOptions() {
    std::vector<std::string> names;
    std::istringstream lines(usage());
    for (std::string line; std::getline(lines, line);) {
        // Only lines with exactly two spaces before the dashes name options. Continuation lines
        // are indented further, so an option mentioned in a description is not picked up.
        std::size_t at = line.rfind("  --", 0) == 0 ? 2 : std::string::npos;
        // Goes on while the next word also starts with dashes. In "  --help, --version" the first
        // name runs from 2 to 8 and the next starts at 10, so both are taken; in "  --size WxH"
        // the loop stops at the "W".
        while (at != std::string::npos && line.compare(at, 2, "--") == 0) {
            const std::size_t end = std::min(line.find_first_of(" ,", at), line.size());
            names.push_back(line.substr(at, end - at));
            at = line.find_first_not_of(" ,", end);
        }
    }
    return names;
}

// "unknown option '--windowd' (did you mean --windowed?)": the nearest listed
// option when it is a slip of a letter or two away.
std::string unknownOption(const std::string& given) {
    std::string message = "unknown option '" + given + "'";
    std::string nearest;
    // Starts at the largest possible value so that the first name is taken. With equal distances
    // the option listed first stays.
    std::size_t best = std::string::npos;
    for (const std::string& name : listedOptions()) {
        const std::size_t d = editDistance(given, name);
        if (d < best) {
            best = d;
            nearest = name;
        }
    }
    // The allowance grows with the length of what was typed, dashes included: up to 11 characters
    // allow 2 edits, 12 allow 3 and 16 allow 4. Anything further off gets no suggestion, since the
    // nearest name would be a poor guess.
    if (best <= std::max<std::size_t>(2, given.size() / 4)) message += " (did you mean " + nearest + "?)";
    return message;
}

// "1280x720", each side 1..16384.
bool parseSize(const std::string& text, WindowSize& out) {
    const char* end = text.data() + text.size();
    auto [afterWidth, ec] = std::from_chars(text.data(), end, out.width);
    // The end test must come before the "x" test, because a text such as "1280" leaves the pointer
    // at the end, where there is no character to read.
    if (ec != std::errc() || afterWidth == end || *afterWidth != 'x') return false;
    auto [afterHeight, ec2] = std::from_chars(afterWidth + 1, end, out.height);
    const auto fits = [](int n) { return n >= 1 && n <= 16384; };
    // from_chars accepts a minus sign for an int, so the range check is what refuses "-5x720" and
    // zero sides. Text after the height, as in "1280x720px", fails the end test. `out` may hold
    // part of a refused size.
    return ec2 == std::errc() && afterHeight == end && fits(out.width) && fits(out.height);
}
}  // namespace

std::string usage() {
    // listedOptions() reads these lines. A new option needs its own line, starting with two spaces
    // and the dashes, to be suggested for typing slips; further lines of its description must be
    // indented more.
    return std::string(kGameTitle) +
           "\n\n"
           "usage: game [options]\n"
           "  --headless          run without a window, with a fixed 1/60 s frame time\n"
           "  --windowed          open a window instead of going fullscreen\n"
           "  --size WxH          window size, or the headless screenshot's (default 1280x720)\n"
           "  --screenshot PATH   write a PNG of the last frame when the run ends\n"
           "  --gles              draw with OpenGL ES 3.0, as on phones, instead of OpenGL 3.3 core\n"
           "  --scene NAME        start in this scene instead of the start-up scene\n"
           "  --seconds T         stop after T seconds of play (headless: of simulated time)\n"
           "  --seed N            seed of the game's random source (default 1)\n"
           "  --prefs PATH        saved progress file (default under $XDG_DATA_HOME)\n"
           "  --content DIR       content folder (default: the one the game was built with)\n"
           "  --mission N         play mission N (1 to 20) when the mission scene opens\n"
           "  --autoplay          a bot plays: with --mission that mission (exit 0 on victory, 1 on failure\n"
           "                      or when --seconds stops it first), else the whole game from launch,\n"
           "                      one line per scene and mission result\n"
           "  --missions K        with --autoplay and no --mission: end after K missions, exit 0 when all were won\n"
           "  --pace PACE         with --autoplay: how fast the bot plays the missions, full (default) or human\n"
           "                      (a person's reaction time, input changes, aim and turning)\n"
           "  --input FILE        replay timed inputs, one a line: '1.5 click Canvas/Shop/Buy',\n"
           "                      '2.0 key e down', '2.2 key e up', '3.0 stick 0.0 1.0', '4.0 quit'\n"
           "                      (seconds of run time; headless without --seconds ends after the last line)\n"
           "  --dump FILE         write the scene as JSON when the run ends: objects, components, fields\n"
           "  --mouse-look MODE   held (default): the mouse looks while the right button is held;\n"
           "                      always: every mouse move looks\n"
           "  --ads SETTINGS      what the simulated ad networks serve, comma-separated:\n"
           "                      NETWORK.KIND=fill|empty|fail[:ENDING], latency=SECONDS, none, all\n"
           "                      first: banner bigbanner interstitial rewardedinterstitial rewardedvideo\n"
           "                      second: video rewardedVideo; ENDING (headless): finish close skip fail\n"
           "                      kinds not named are empty; default: most loads fill after 1-2 s, some fail\n"
           "  --catalog BASE      promotion catalog service, scheme://host[:port] (path /games/getjson)\n"
           "  --fallback BASE     fallback promotion list, scheme://host[:port] (path /things/bJK7.json)\n"
           "  --offline           run as if there were no network: reachability says none, web requests fail\n"
           "  --ca-file PATH      trust the CA certificates (PEM) in PATH for HTTPS instead of the system's\n"
           "  --developer         show the test tools: AD TEST in the main menu's settings, ERASE ALL PROGRESS\n"
           "                      and OPEN NEXT MISSION in the mission selection's\n"
           "  --types             write every component type (base, fields with type and default, methods)\n"
           "                      as JSON and exit; tools/types.json is this list\n"
           "  --help, --version\n"
           "\n"
           "keys: F11 fullscreen on/off, F12 screenshot (to $XDG_PICTURES_DIR or ~/Pictures), F3 frame time\n";
}

// A fault leaves its message in `error`, beside the settings read up to then, so callers must look
// at `error` before using them. When an option is repeated, the later value replaces the earlier
// one.
ParseResult parseSettings(const std::vector<std::string>& args) {
    ParseResult result;
    Settings& s = result.settings;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's index past the value, so the value is not read again as an option. The
        // next word is taken whatever it looks like, which is how "--seconds -1" reaches the range
        // check and its clearer message.
        auto next = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string value;
        if (a == "--headless") {
            s.headless = true;
        } else if (a == "--windowed") {
            s.windowed = true;
        } else if (a == "--size") {
            if (!next(value)) return result;
            // Parsed into a local first, because parseSize can fill in the width and then fail on
            // the height.
            WindowSize size;
            if (!parseSize(value, size)) {
                result.error = "--size needs WIDTHxHEIGHT such as 1280x720, not '" + value + "'";
                return result;
            }
            s.size = size;
        } else if (a == "--screenshot") {
            if (!next(value)) return result;
            s.screenshot = value;
        } else if (a == "--help" || a == "-h") {
            // Reading goes on after this, so a fault in a later argument is still reported.
            s.showHelp = true;
        } else if (a == "--version") {
            s.showVersion = true;
        } else if (a == "--types") {
            s.showTypes = true;
        } else if (a == "--scene") {
            if (!next(value)) return result;
            s.scene = value;
        } else if (a == "--seconds") {
            if (!next(value)) return result;
            // The upper limit is the same constant that bounds the times in an input script.
            if (!parseNumber(value, s.seconds) || s.seconds < 0 || s.seconds > kMaxRunSeconds) {
                result.error = "--seconds needs a number of seconds from 0 to " +
                               std::to_string(static_cast<long>(kMaxRunSeconds)) + ", not '" + value + "'";
                return result;
            }
        } else if (a == "--seed") {
            if (!next(value)) return result;
            if (!parseNumber(value, s.seed)) {
                result.error = "--seed needs a whole number, not '" + value + "'";
                return result;
            }
        } else if (a == "--prefs") {
            if (!next(value)) return result;
            // Told apart from a missing value: the argument is there but empty, as when a shell
            // variable in quotes is unset.
            if (value.empty()) {
                result.error = "--prefs needs a file path, not ''";
                return result;
            }
            s.prefs = value;
        } else if (a == "--autoplay") {
            s.autoplay = true;
        } else if (a == "--mission") {
            if (!next(value)) return result;
            if (!parseMission(value, s.mission)) {
                result.error = "--mission needs a mission number from " + std::to_string(kFirstMission) + " to " +
                               std::to_string(kLastMission) + ", not '" + value + "'";
                return result;
            }
        } else if (a == "--input") {
            if (!next(value)) return result;
            s.input = value;
        } else if (a == "--dump") {
            if (!next(value)) return result;
            s.dump = value;
        } else if (a == "--missions") {
            if (!next(value)) return result;
            std::uint64_t count = 0;
            // The upper bound is checked while the count is still 64 bits wide, so the cast to int
            // below cannot change it.
            if (!parseNumber(value, count) || count < 1 || count > 10000) {
                result.error = "--missions needs a number of missions from 1, not '" + value + "'";
                return result;
            }
            s.missions = static_cast<int>(count);
        } else if (a == "--pace") {
            if (!next(value)) return result;
            if (value != "full" && value != "human") {
                result.error = "--pace needs 'full' or 'human', not '" + value + "'";
                return result;
            }
            // The value is already known to be one of the two words, so whatever is not "human" is
            // "full".
            s.pace = value == "human" ? Pace::Human : Pace::Full;
        } else if (a == "--ads") {
            if (!next(value)) return result;
            std::string error;
            auto ads = sdk::AdSettings::parse(value, error);
            if (!ads) {
                result.error = "--ads: " + error;
                return result;
            }
            s.ads = *ads;
        } else if (a == "--catalog" || a == "--fallback") {
            if (!next(value)) return result;
            // Both service addresses go through the same check here, so a malformed one ends the
            // parse with a message and never reaches the settings.
            if (!promo::isServiceBase(value)) {
                result.error = a + " needs http:// or https://, a host and an optional port, such as "
                                   "http://127.0.0.1:8080, not '" + value + "'";
                return result;
            }
            (a == "--catalog" ? s.catalogBase : s.fallbackBase) = value;
        } else if (a == "--offline") {
            s.offline = true;
        } else if (a == "--developer") {
            s.developer = true;
        } else if (a == "--gles") {
            s.gles = true;
        } else if (a == "--ca-file") {
            if (!next(value)) return result;
            s.caFile = value;
        } else if (a == "--content") {
            if (!next(value)) return result;
            s.content = value;
        } else if (a == "--mouse-look") {
            if (!next(value)) return result;
            if (value != "held" && value != "always") {
                result.error = "--mouse-look needs 'held' or 'always', not '" + value + "'";
                return result;
            }
            s.mouseLookAlways = value == "always";
        } else {
            result.error = unknownOption(a);
            return result;
        }
    }
    // Checked after the loop so that "--missions 3 --autoplay" works as well as the other order.
    // Zero is refused above, so a count over zero means that the option was given.
    if (s.missions > 0 && (!s.autoplay || s.mission)) result.error = "--missions goes with --autoplay, without --mission";
    // Only a pace other than full needs the bot, so "--pace full" passes without it. If both of
    // these rules are broken, this message is the one reported.
    if (s.pace != Pace::Full && !s.autoplay) result.error = "--pace goes with --autoplay";
    return result;
}

}  // namespace game
