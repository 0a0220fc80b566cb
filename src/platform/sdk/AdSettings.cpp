/*
 * Turns the comma-separated ad settings text into one fill and one ending per ad kind, plus an
 * optional latency. parse() walks the items from left to right and applies each to the same
 * settings, handing kind items to applyKind(), so a later item overrides an earlier one. The first
 * wrong item stops it with an error text and no settings.
 */
#include "sdk/AdSettings.h"

#include <charconv>
#include <cmath>

#include "engine/core/Numbers.h"

namespace sdk {

namespace {
// Listed in AdKind's order, since kindNamed() and nameOf() convert between index and enum value by
// cast: index 5 is second.video and AdKind::Video.
constexpr std::array<std::string_view, kAdKindCount> kNames = {
    "first.banner",       "first.bigbanner", "first.interstitial",   "first.rewardedinterstitial",
    "first.rewardedvideo", "second.video",   "second.rewardedVideo",
};
// Used only in the error text; a new kind has to be added here as well as in kNames.
constexpr std::string_view kKindList =
    "first.banner, first.bigbanner, first.interstitial, first.rewardedinterstitial, first.rewardedvideo, "
    "second.video, second.rewardedVideo";

std::optional<AdKind> kindNamed(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<AdKind>(i);
    return std::nullopt;
}

bool isBanner(AdKind kind) { return kind == AdKind::Banner || kind == AdKind::BigBanner; }

std::optional<Fill> fillNamed(std::string_view name) {
    if (name == "fill") return Fill::Fill;
    if (name == "empty") return Fill::Empty;
    if (name == "fail") return Fill::Fail;
    return std::nullopt;
}

std::optional<Ending> endingNamed(std::string_view name) {
    if (name == "finish") return Ending::Finish;
    if (name == "close") return Ending::Close;
    if (name == "skip") return Ending::Skip;
    if (name == "fail") return Ending::Fail;
    return std::nullopt;
}

AdSettings every(Fill fill) {
    AdSettings s;
    s.field = false;
    for (auto& k : s.kinds) k.fill = fill;
    return s;
}

// Takes 0 to 3600 inclusive and leaves out untouched on failure.
bool parseSeconds(std::string_view text, double& out) {
    double value = 0.0;
    if (!engine::parseFiniteNumber(text, value) || value < 0.0 || value > 3600.0) return false;
    out = value;
    return true;
}

// One "KIND=FILL[:ENDING]" item into `s`; false with `error` set.
bool applyKind(AdSettings& s, std::string_view item, std::string& error) {
    // Without '=' the whole item is the name and the value below is empty, so "first.banner" alone
    // fails for its missing fill.
    const auto eq = item.find('=');
    const std::string_view name = item.substr(0, eq);
    const auto kind = kindNamed(name);
    if (!kind) {
        error = "unknown ad kind '" + std::string(name) + "' (kinds: " + std::string(kKindList) + ")";
        return false;
    }
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1);
    const auto colon = value.find(':');
    const auto fill = fillNamed(value.substr(0, colon));
    if (!fill) {
        error = "'" + std::string(item) + "' needs =fill, =empty or =fail";
        return false;
    }
    KindSetting setting{*fill, Ending::Finish};
    if (colon != std::string_view::npos) {
        const auto ending = endingNamed(value.substr(colon + 1));
        if (!ending) {
            error = "'" + std::string(item) + "': a video ends with finish, close, skip or fail";
            return false;
        }
        if (isBanner(*kind)) {
            error = "'" + std::string(item) + "': banners take no ending";
            return false;
        }
        setting.ending = *ending;
    }
    // The first named kind ends the field mix by emptying all kinds; none() would also drop a
    // latency given earlier, so that is carried over. "latency=0.5,second.video=fill" gives 0.5 s,
    // one filled kind and six empty. After "all" this is skipped, so "all,first.banner=fail"
    // changes just the banner.
    if (s.field) {
        const auto latency = s.latency;
        s = AdSettings::none();
        s.latency = latency;
    }
    s.of(*kind) = setting;
    return true;
}
}  // namespace

std::string_view nameOf(AdKind kind) { return kNames[static_cast<std::size_t>(kind)]; }

AdSettings AdSettings::none() { return every(Fill::Empty); }
AdSettings AdSettings::all() { return every(Fill::Fill); }

std::optional<AdSettings> AdSettings::parse(std::string_view text, std::string& error) {
    AdSettings s;
    if (text.empty()) {
        error = "no ad settings given";
        return std::nullopt;
    }
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const auto comma = text.find(',', begin);
        const std::string_view item = text.substr(begin, comma == std::string_view::npos ? text.npos : comma - begin);
        // One past the end stops the loop, while a trailing comma leaves begin at the end: "all,"
        // yields one more, empty item and fails.
        begin = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
        if (item == "none" || item == "all") {
            // Both words replace every kind set so far but keep the latency.
            const auto latency = s.latency;
            s = item == "none" ? none() : all();
            s.latency = latency;
        } else if (item.starts_with("latency=")) {
            double seconds = 0.0;
            if (!parseSeconds(item.substr(8), seconds)) {
                error = "'" + std::string(item) + "' needs a number of seconds from 0 to 3600";
                return std::nullopt;
            }
            s.latency = seconds;
        } else if (item.empty()) {
            error = "an empty item in '" + std::string(text) + "'";
            return std::nullopt;
        } else if (!applyKind(s, item, error)) {
            return std::nullopt;
        }
    }
    return s;
}

}  // namespace sdk
