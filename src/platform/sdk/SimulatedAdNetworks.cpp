/*
 * Plays the part of two ad networks inside the game, without any network traffic. Both share one
 * Simulation, which decides how a load ends, completes it on a timer and holds the display that
 * shows the ads. Callbacks to the game are posted to an outbox and delivered at the start of a
 * later step. SimulatedAdNetworks owns the simulation and drives it from input(). Ads of the first
 * network hold the simulation weakly and turn into no-ops once it is gone; the second network uses
 * a plain reference and reloads its placements by itself.
 */
#include "sdk/SimulatedAdNetworks.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <vector>

#include "engine/core/Random.h"

namespace sdk {

namespace {
constexpr glm::vec4 kFirstAccent{0.13f, 0.47f, 0.71f, 1.0f};
constexpr glm::vec4 kSecondAccent{0.55f, 0.25f, 0.62f, 1.0f};
constexpr const char* kNoFill = "No fill: the network has no ad for this request";
constexpr const char* kNetworkError = "Network error: the ad request timed out";
// What the networks' dashboards would grant per rewarded ad.
const Reward kVideoReward{"coins", 10.0};
const Reward kInterstitialReward{"coins", 5.0};

// Decided when the load is requested and carried by the timer until it completes. The error stays
// empty for a filled load.
struct LoadOutcome {
    bool filled = false;
    std::string error;
    double latency = 0.0;
};
}  // namespace

// The clock, timers and callback queue both networks share, and the screen.
class Simulation {
public:
    // The random sequence depends on the seed alone, so the same seed with the same settings and
    // the same order of loads repeats the same outcomes.
    Simulation(engine::World& world, AdSettings settings, SimulationOptions options)
        : settings_(std::move(settings)), random_(options.seed * 0x9E3779B97F4A7C15ull + 0xAD5),
          display_(world, options.autoView) {}

    const AdSettings& settings() const { return settings_; }
    AdDisplay& display() { return display_; }

    // The delay counts from the clock of the last step. The order number settles ties, so timers
    // due at the same moment run in the order they were added.
    void after(double delay, std::function<void()> action) {
        timers_.push_back({now_ + delay, nextTimer_++, std::move(action)});
    }
    // The game hears of it in the next step, never inside the call.
    void post(std::function<void()> callback) { outbox_.push_back(std::move(callback)); }

    void step(double dt) {
        // The outbox is emptied before the callbacks run, because a callback may post again and
        // would otherwise grow the vector being walked. Whatever is posted from here on, by
        // callbacks, timers or the display, waits for the next step.
        auto callbacks = std::move(outbox_);
        outbox_.clear();
        for (auto& callback : callbacks) callback();
        // The clock moves after the callbacks, so a load that a callback starts with a latency of
        // 0 is already due in this step's timers.
        now_ += dt;
        runDueTimers();
        display_.step(dt);
    }

    LoadOutcome draw(AdKind kind) {
        LoadOutcome out;
        // A fixed latency takes no number from the generator, so setting one also shifts the rolls
        // that follow for the same seed.
        out.latency = settings_.latency ? *settings_.latency : random_.range(1.0f, 2.0f);
        Fill fill = settings_.of(kind).fill;
        if (settings_.field) {
            // Most requests fill; some find no ad, a few fail on the way.
            const float roll = random_.value();
            // The bounds are cumulative: 80% fill, 12% are empty and 8% fail. A roll of 0.85 is
            // Empty and one of 0.95 is Fail.
            fill = roll < 0.8f ? Fill::Fill : roll < 0.92f ? Fill::Empty : Fill::Fail;
        }
        out.filled = fill == Fill::Fill;
        if (fill == Fill::Empty) out.error = kNoFill;
        if (fill == Fill::Fail) out.error = kNetworkError;
        return out;
    }

    // In field mode a show never ends in Fail, skip or early close by setting; the per-kind
    // endings count only once kinds have been set.
    Ending endingOf(AdKind kind) const { return settings_.field ? Ending::Finish : settings_.of(kind).ending; }

private:
    struct Timer {
        double due;
        std::uint64_t order;
        std::function<void()> action;
    };

    // Due timers are moved to a local list before any action runs, since an action may call
    // after() and so change timers_. A timer added that way waits for the next step, even with no
    // delay. When one long step covers several timers they still run by due time: from 0 to 2
    // seconds, the one due at 0.5 goes before the one due at 1.0.
    void runDueTimers() {
        std::vector<Timer> due;
        auto split = std::stable_partition(timers_.begin(), timers_.end(),
                                           [&](const Timer& t) { return t.due > now_ + engine::Time::epsilon; });
        std::move(split, timers_.end(), std::back_inserter(due));
        timers_.erase(split, timers_.end());
        std::sort(due.begin(), due.end(),
                  [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
        for (auto& t : due) t.action();
    }

    AdSettings settings_;
    engine::Random random_;
    AdDisplay display_;
    double now_ = 0.0;
    std::uint64_t nextTimer_ = 0;
    std::vector<Timer> timers_;
    std::vector<std::function<void()>> outbox_;
};

namespace {

// The look shared by the first network's full-screen ads; callers add the length, ending and hooks
// for their own kind.
FullScreenShow firstNetworkShow(std::string title, std::string detail) {
    FullScreenShow show;
    show.network = SimulatedAdNetworks::kFirstNetworkName;
    show.title = std::move(title);
    show.detail = std::move(detail);
    show.accent = kFirstAccent;
    return show;
}

// A banner has to be owned by a shared_ptr, because load() uses shared_from_this() to keep it
// alive until its timer has run. The timer lives in the simulation and the banner points back
// weakly, so the two do not form an ownership cycle.
class SimulatedBanner final : public Banner, public std::enable_shared_from_this<SimulatedBanner> {
public:
    SimulatedBanner(std::weak_ptr<Simulation> sim, std::string adUnitId, AdSize size, AdPosition position)
        : sim_(std::move(sim)), look_{SimulatedAdNetworks::kFirstNetworkName, std::move(adUnitId), size, position,
                                      kFirstAccent} {}

    void load(const AdRequest&) override {
        auto sim = sim_.lock();
        if (!sim || destroyed_) return;
        // A newer load makes older ones stale. If load 1 takes 2 seconds and load 2, started right
        // after, takes 1, the late result of load 1 no longer matches generation 2 and is dropped.
        const int generation = ++generation_;
        const LoadOutcome outcome = sim->draw(kind());
        sim->after(outcome.latency, [self = shared_from_this(), generation, filled = outcome.filled] {
            self->loadEnded(generation, filled);
        });
    }

    void destroy() override {
        // Final: later calls to load() and loads still under way check this flag and do nothing,
        // so a destroyed banner cannot come back.
        destroyed_ = true;
        if (auto sim = sim_.lock(); sim && shownId_) sim->display().removeBanner(shownId_);
        shownId_ = 0;
    }

private:
    // The size alone picks which setting applies: a medium rectangle follows "first.bigbanner",
    // other sizes follow "first.banner".
    AdKind kind() const { return look_.size == AdSize::mediumRectangle() ? AdKind::BigBanner : AdKind::Banner; }

    void loadEnded(int generation, bool filled) {
        auto sim = sim_.lock();
        // A banner that did not fill keeps what it showed before, if anything.
        if (!sim || destroyed_ || generation != generation_ || !filled) return;
        // A refill takes the old banner off before adding the new one, so one object has at most
        // one banner on the display. An id of 0 means none.
        if (shownId_) sim->display().removeBanner(shownId_);
        shownId_ = sim->display().addBanner(look_);
    }

    std::weak_ptr<Simulation> sim_;
    BannerShow look_;
    int generation_ = 0;
    int shownId_ = 0;
    bool destroyed_ = false;
};

class SimulatedInterstitial final : public Interstitial, public std::enable_shared_from_this<SimulatedInterstitial> {
public:
    SimulatedInterstitial(std::weak_ptr<Simulation> sim, std::string adUnitId)
        : sim_(std::move(sim)), adUnitId_(std::move(adUnitId)) {}

    void load(const AdRequest&) override {
        auto sim = sim_.lock();
        // A second load while one is running is ignored, so there is one timer and one outcome at
        // a time.
        if (!sim || loading_) return;
        loading_ = true;
        const LoadOutcome outcome = sim->draw(AdKind::Interstitial);
        sim->after(outcome.latency, [self = shared_from_this(), filled = outcome.filled] {
            self->loading_ = false;
            self->loaded_ = filled;
        });
    }

    bool isLoaded() const override { return loaded_; }

    void show() override {
        auto sim = sim_.lock();
        if (!sim || !loaded_) return;
        // One show per loaded ad.
        loaded_ = false;
        // The ad is already spent here, so a failing show puts nothing on the display and the game
        // has to load again.
        if (sim->endingOf(AdKind::Interstitial) == Ending::Fail) return;
        auto show = firstNetworkShow("Interstitial", "Ad unit " + adUnitId_);
        show.learnMore = true;
        show.ending = sim->endingOf(AdKind::Interstitial);
        sim->display().present(std::move(show));
    }

private:
    std::weak_ptr<Simulation> sim_;
    std::string adUnitId_;
    bool loading_ = false;
    bool loaded_ = false;
};

// Exists only for a filled load: loadRewardedInterstitial() creates it, so it needs no loading
// state, just a mark that it has been used.
class SimulatedRewardedInterstitial final : public RewardedInterstitial {
public:
    SimulatedRewardedInterstitial(std::weak_ptr<Simulation> sim, std::string adUnitId)
        : sim_(std::move(sim)), adUnitId_(std::move(adUnitId)) {}

    void show(std::function<void(const Reward&)> earned) override {
        auto sim = sim_.lock();
        // An ad that was shown once cannot be shown again.
        if (!sim || used_) return;
        used_ = true;
        const Ending ending = sim->endingOf(AdKind::RewardedInterstitial);
        if (ending == Ending::Fail) return;
        auto show = firstNetworkShow("Rewarded interstitial", "Ad unit " + adUnitId_);
        show.video = true;
        show.rewarded = true;
        show.learnMore = true;
        show.length = SimulatedAdNetworks::kRewardedInterstitialLength;
        show.ending = ending;
        // Holds the simulation and the callback rather than the ad, so the game may let go of the
        // ad while it is on screen and still get the reward. An empty callback is allowed and is
        // skipped. The reward is posted, so it arrives in a later step.
        show.completed = [weak = sim_, earned = std::move(earned)] {
            if (auto s = weak.lock(); s && earned) s->post([earned] { earned(kInterstitialReward); });
        };
        sim->display().present(std::move(show));
    }

private:
    std::weak_ptr<Simulation> sim_;
    std::string adUnitId_;
    bool used_ = false;
};

// One reusable ad that goes from Idle to Loading, Loaded, Showing and back to Idle. A load that
// does not fill returns straight to Idle. The state changes at once while the matching event is
// posted, so a handler already sees the new state.
class SimulatedRewardedVideo final : public RewardedVideoAd, public std::enable_shared_from_this<SimulatedRewardedVideo> {
public:
    explicit SimulatedRewardedVideo(std::weak_ptr<Simulation> sim) : sim_(std::move(sim)) {}

    void load(const AdRequest&, const std::string& adUnitId) override {
        auto sim = sim_.lock();
        // Refused while loading or showing. A load on a ready ad is accepted and gives that ad up:
        // the state goes back to Loading and isLoaded() is false until the new outcome is in.
        if (!sim || state_ == State::Loading || state_ == State::Showing) return;
        state_ = State::Loading;
        adUnitId_ = adUnitId;
        const LoadOutcome outcome = sim->draw(AdKind::RewardedVideo);
        sim->after(outcome.latency, [self = shared_from_this(), outcome] { self->loadEnded(outcome); });
    }

    bool isLoaded() const override { return state_ == State::Loaded; }

    void show() override {
        auto sim = sim_.lock();
        if (!sim || state_ != State::Loaded) return;
        const Ending ending = sim->endingOf(AdKind::RewardedVideo);
        if (ending == Ending::Fail) {
            // It opens and closes again without playing.
            state_ = State::Idle;
            // Posted in this order, and the outbox keeps it. There is no started event and no
            // reward in this case.
            notify(opening);
            notify(closed);
            return;
        }
        auto show = firstNetworkShow("Rewarded video", "Ad unit " + adUnitId_);
        show.video = true;
        show.rewarded = true;
        show.learnMore = true;
        show.length = SimulatedAdNetworks::kRewardedVideoLength;
        show.ending = ending;
        show.completed = [self = shared_from_this()] {
            if (auto s = self->sim_.lock())
                s->post([self] { self->rewarded.invoke(*self, kVideoReward); });
        };
        // The state is Idle before the closed event reaches the game, so a handler can call load()
        // for the next ad right away.
        show.closed = [self = shared_from_this()](bool) {
            self->state_ = State::Idle;
            self->notify(self->closed);
        };
        show.leftApplication = [self = shared_from_this()] { self->notify(self->leftApplication); };
        // If the display does not take the show, the ad stays Loaded and no event is sent, so
        // show() can be tried again.
        if (!sim->display().present(std::move(show))) return;
        state_ = State::Showing;
        notify(opening);
        notify(started);
    }

private:
    enum class State { Idle, Loading, Loaded, Showing };

    // The event is captured by reference. It has to be a member of this ad, which the captured
    // self keeps alive until the post is delivered.
    void notify(engine::Event<RewardedVideoAd&>& event) {
        if (auto sim = sim_.lock()) sim->post([self = shared_from_this(), &event] { event.invoke(*self); });
    }

    void loadEnded(const LoadOutcome& outcome) {
        auto sim = sim_.lock();
        if (!sim || state_ != State::Loading) return;
        state_ = outcome.filled ? State::Loaded : State::Idle;
        if (outcome.filled) {
            notify(loaded);
            return;
        }
        // This event carries a message as well as the ad, so it cannot go through notify().
        sim->post([self = shared_from_this(), message = outcome.error] { self->failedToLoad.invoke(*self, message); });
    }

    std::weak_ptr<Simulation> sim_;
    std::string adUnitId_;
    State state_ = State::Idle;
};

}  // namespace

class SimulatedMobileAdNetwork final : public MobileAdNetwork {
public:
    // The rewarded video is created once with the network, and rewardedVideo() hands out that same
    // object each time. Event handlers and loading state are therefore shared by all who ask for
    // it.
    explicit SimulatedMobileAdNetwork(std::weak_ptr<Simulation> sim)
        : sim_(sim), rewardedVideo_(std::make_shared<SimulatedRewardedVideo>(sim)) {}

    // The simulation needs no identifier; requests work before it as well.
    void initialize(const std::string&) override {}
    void initialize(std::function<void()> completed) override {
        // Completion is reported in a later step, never inside the call. An empty callback is
        // skipped.
        if (auto sim = sim_.lock(); sim && completed) sim->post(std::move(completed));
    }

    std::shared_ptr<Banner> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override {
        return std::make_shared<SimulatedBanner>(sim_, adUnitId, size, position);
    }
    std::shared_ptr<Interstitial> createInterstitial(const std::string& adUnitId) override {
        return std::make_shared<SimulatedInterstitial>(sim_, adUnitId);
    }

    void loadRewardedInterstitial(const std::string& adUnitId, const AdRequest&,
                                  RewardedInterstitialLoaded completed) override {
        auto sim = sim_.lock();
        if (!sim || !completed) return;
        const LoadOutcome outcome = sim->draw(AdKind::RewardedInterstitial);
        // The ad is created when the latency has passed, and the game hears of it one step later.
        // The callback gets either an ad with no error or a null ad with the error text.
        sim->after(outcome.latency, [weak = sim_, adUnitId, outcome, completed = std::move(completed)] {
            auto s = weak.lock();
            if (!s) return;
            std::shared_ptr<RewardedInterstitial> ad;
            std::optional<std::string> error;
            if (outcome.filled) ad = std::make_shared<SimulatedRewardedInterstitial>(weak, adUnitId);
            else error = outcome.error;
            s->post([completed, ad, error] { completed(ad, error); });
        });
    }

    std::shared_ptr<RewardedVideoAd> rewardedVideo() override { return rewardedVideo_; }

private:
    std::weak_ptr<Simulation> sim_;
    std::shared_ptr<SimulatedRewardedVideo> rewardedVideo_;
};

// Keeps a fixed set of placements that load by themselves: initialize() starts them all, and each
// is loaded again after it has been shown. Its timers and show hooks capture a bare `this`, so the
// network must exist for as long as the simulation is stepped.
class SimulatedVideoAdNetwork final : public VideoAdNetwork {
public:
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    explicit SimulatedVideoAdNetwork(Simulation& sim) : sim_(sim) {
        // The empty id is the default placement. Ids outside these two are never ready, and show()
        // reports Failed for them.
        placements_[""] = {AdKind::Video};
        placements_[kRewardedPlacement] = {AdKind::SecondRewardedVideo};
    }

    void initialize(const std::string& gameId, bool testMode) override {
        // The first call wins: a later one changes neither the game id nor the test mode and does
        // not restart the loads.
        if (initialized_) return;
        initialized_ = true;
        gameId_ = gameId;
        testMode_ = testMode;
        for (auto& [id, placement] : placements_) startLoad(id);
    }

    bool isReady(std::string_view placementId) const override {
        auto it = placements_.find(placementId);
        return initialized_ && it != placements_.end() && it->second.ready;
    }

    void show(std::string_view placementId, ShowOptions options) override {
        auto it = placements_.find(placementId);
        auto result = std::move(options.resultCallback);
        // isReady() also covers an unknown id, so `it` is valid past this line. When another
        // full-screen ad is up the placement keeps its ready ad for a later try.
        if (!isReady(placementId) || sim_.display().fullScreenUp()) return report(result, ShowResult::Failed);
        Placement& placement = it->second;
        placement.ready = false;
        // A copy, because the closed hook runs long after the caller's string_view may have ended.
        const std::string id(placementId);
        const Ending ending = sim_.endingOf(placement.kind);
        if (ending == Ending::Fail) {
            // The ad counts as used, so the placement loads again just as it does after a normal
            // show.
            report(result, ShowResult::Failed);
            return startLoad(id);
        }
        FullScreenShow show;
        show.network = SimulatedAdNetworks::kSecondNetworkName;
        show.title = placement.kind == AdKind::Video ? "Video" : "Rewarded video";
        show.detail = "Placement " + (id.empty() ? std::string("(default)") : id) + " · game " + gameId_;
        show.accent = kSecondAccent;
        show.video = true;
        show.skippable = true;
        show.rewarded = placement.kind == AdKind::SecondRewardedVideo;
        show.testAd = testMode_;
        show.length = placement.kind == AdKind::Video ? SimulatedAdNetworks::kVideoLength
                                                      : SimulatedAdNetworks::kRewardedPlacementLength;
        show.ending = ending;
        // The result is posted first and the reload starts at once, so its latency is already
        // running when the game hears how the show ended.
        show.closed = [this, id, result](bool completed) {
            report(result, completed ? ShowResult::Finished : ShowResult::Skipped);
            startLoad(id);
        };
        sim_.display().present(std::move(show));
    }

private:
    struct Placement {
        AdKind kind = AdKind::Video;
        bool ready = false;
        int generation = 0;
    };

    void report(const std::function<void(ShowResult)>& result, ShowResult value) {
        if (result) sim_.post([result, value] { result(value); });
    }

    // The id must be one of the known placements, since at() throws otherwise. The generation lets
    // only the latest load set the ready flag.
    void startLoad(const std::string& id) {
        Placement& placement = placements_.at(id);
        const int generation = ++placement.generation;
        const LoadOutcome outcome = sim_.draw(placement.kind);
        sim_.after(outcome.latency, [this, id, generation, filled = outcome.filled] {
            Placement& p = placements_.at(id);
            if (p.generation != generation) return;
            p.ready = filled;
            // A retry makes sense only in field mode, where the next draw may come out
            // differently; with fixed settings the fill would be the same again. The retry checks
            // the ready flag first, so it does not replace an ad that has arrived meanwhile.
            if (!filled && sim_.settings().field) sim_.after(SimulatedAdNetworks::kPlacementRetry, [this, id] {
                if (!placements_.at(id).ready) startLoad(id);
            });
        });
    }

    Simulation& sim_;
    std::map<std::string, Placement, std::less<>> placements_;
    std::string gameId_;
    bool initialized_ = false;
    bool testMode_ = false;
};

// Both networks are built from sim_, so it has to be declared before them in the class. The first
// network gets a shared_ptr that it keeps weakly, since the game may hold its ads longer than this
// object exists; the second is not handed out piece by piece and takes a reference.
SimulatedAdNetworks::SimulatedAdNetworks(engine::World& world, AdSettings settings, SimulationOptions options)
    : world_(world),
      sim_(std::make_shared<Simulation>(world, std::move(settings), options)),
      first_(std::make_unique<SimulatedMobileAdNetwork>(sim_)),
      second_(std::make_unique<SimulatedVideoAdNetwork>(*sim_)) {}

// Defaulted here, where Simulation and the two network classes are complete types.
SimulatedAdNetworks::~SimulatedAdNetworks() = default;

MobileAdNetwork& SimulatedAdNetworks::first() { return *first_; }
VideoAdNetwork& SimulatedAdNetworks::second() { return *second_; }
AdDisplay& SimulatedAdNetworks::display() { return sim_->display(); }
const AdSettings& SimulatedAdNetworks::settings() const { return sim_->settings(); }

// Unscaled time lets loads complete and ads play on while the game is paused.
void SimulatedAdNetworks::input() { sim_->step(world_.time().unscaledDeltaTime); }

SimulatedAdNetworks& installSimulatedAdNetworks(engine::World& world, AdSettings settings,
                                                SimulationOptions options) {
    // The lookup is by the AdNetworks interface, so an implementation other than this one also
    // counts as installed.
    assert(!world.system<AdNetworks>() && "the ad networks are installed once per world");
    return world.addSystem<SimulatedAdNetworks>(world, std::move(settings), options);
}

AdNetworks& adNetworks(engine::World& world) {
    if (auto* networks = world.system<AdNetworks>()) return *networks;
    // With nothing installed the game still gets working networks, but each load comes back empty
    // after one to two seconds. To choose other settings, install the networks before the first
    // call to this function.
    return installSimulatedAdNetworks(world, AdSettings::none(), {true, 1});
}

}  // namespace sdk
