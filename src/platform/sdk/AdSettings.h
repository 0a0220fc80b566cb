#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// What a tester asks of the simulated networks (`--ads`), kind by kind.
enum class AdKind {
    Banner,                // first.banner
    BigBanner,             // first.bigbanner
    Interstitial,          // first.interstitial
    RewardedInterstitial,  // first.rewardedinterstitial
    RewardedVideo,         // first.rewardedvideo
    Video,                 // second.video (the default placement)
    SecondRewardedVideo,   // second.rewardedVideo
};
inline constexpr std::size_t kAdKindCount = 7;

// How a load ends: with an ad, with no ad to give, or with an error.
enum class Fill { Fill, Empty, Fail };
// How a shown ad ends when nobody is there to watch it (headless runs): seen
// to the end, closed before the reward, skipped, or failing to show.
enum class Ending { Finish, Close, Skip, Fail };

struct KindSetting {
    Fill fill = Fill::Empty;
    Ending ending = Ending::Finish;
};

struct AdSettings {
    // True until a kind is named: each load is drawn as in the field.
    bool field = true;
    std::array<KindSetting, kAdKindCount> kinds{};
    // Seconds until a load completes; unset: one to two seconds, drawn.
    std::optional<double> latency;

    const KindSetting& of(AdKind kind) const { return kinds[static_cast<std::size_t>(kind)]; }
    KindSetting& of(AdKind kind) { return kinds[static_cast<std::size_t>(kind)]; }

    static AdSettings none();
    static AdSettings all();
    // "none", "all", "first.interstitial=fill", "second.rewardedVideo=fill:skip",
    // "latency=0.5", comma-separated. Kinds not named are empty once one is.
    // nullopt with `error` set when the text is wrong.
    static std::optional<AdSettings> parse(std::string_view text, std::string& error);
};

// "first.banner", "second.rewardedVideo": the name `--ads` uses.
std::string_view nameOf(AdKind kind);

}  // namespace sdk
