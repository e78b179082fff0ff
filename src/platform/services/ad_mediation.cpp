/*
 * Decides which ad network fills a request and tracks what is on screen. Loading is a random draw
 * against a network's fill rate. Showing a full-screen ad picks a loaded network, uses up its ad,
 * records it in screen_ and refreshes the AdScreen overlay; ending it clears screen_, reloads that
 * network, refreshes again and only then runs the caller's callback. initialize() has to come
 * first, since it supplies the world whose clock and random numbers are used here.
 */
#include "platform/services/ad_mediation.h"

#include <utility>

#include "platform/engine/world.h"
#include "platform/input/device.h"
#include "platform/services/ad_screen.h"

namespace bc {

// loaded_ runs parallel to settings_.networks: one index serves both.
AdMediation::AdMediation(SettingsStore& store, AdNetworkSettings settings)
    : store_(store), settings_(std::move(settings)), loaded_(settings_.networks.size()) {}

AdMediation::~AdMediation() {
    // The screen was created with a reference to this object, so it must retire before the object
    // is gone.
    if (AdScreen* screen = overlay_.get()) screen->retire();
}

bool AdMediation::full_screen_up(const World& world) {
    const AdMediation* ads = world.service<AdMediation>();
    return ads && ads->full_screen() != FullScreen::none;
}

bool AdMediation::can_show_ads() const { return store_.get_int("RemoveAds") == 0; }

bool AdMediation::remove_ads(const std::function<void(SettingsStore::Editor&)>& also) {
    const bool stored = store_.update([&](SettingsStore::Editor& e) {
        e.set_int("RemoveAds", 1);
        // Lets the caller write more settings in the same update as the flag.
        if (also) also(e);
    });
    hide_banners();
    return stored;
}

void AdMediation::initialize(World& world) {
    if (world_) return;
    world_ = &world;
    // world_ must be set by now, because the draws take their random numbers from it.
    for (std::size_t i = 0; i < loaded_.size(); ++i) load(i);
    overlay_ = AdScreen::create(world, *this).ref<AdScreen>();
}

bool AdMediation::draw_fill(float fill_rate) {
    if (fill_rate <= 0.0f) return false;
    if (fill_rate >= 1.0f) return true;
    // A fill rate of 0.3 succeeds on a draw of 0.29 and fails on 0.3. Rates of 0 and 1 are settled
    // above without using up a random number.
    return world_->random().value() < fill_rate;
}

// A network loads all its kinds of ad at once, as the SDKs do when they start or refill.
void AdMediation::load(std::size_t network) {
    const float fill = settings_.networks[network].fill_rate;
    NetworkState& state = loaded_[network];
    state.interstitial = draw_fill(fill);
    state.video = draw_fill(fill);
    state.banner = settings_.network_banners && draw_fill(fill);
}

// Redraws every kind of ad for the network, so an unused video may be lost when its interstitial
// closes.
void AdMediation::reload(const std::string& name) {
    for (std::size_t i = 0; i < loaded_.size(); ++i) {
        if (settings_.networks[i].name == name) load(i);
    }
}

// Prefers the named network, then takes the first ready one in settings order; the number of
// networks means none. With a, b and c where only b and c are ready, asking for c gives 2 and
// asking for a gives 1; with none ready the result is 3.
std::size_t AdMediation::pick(std::string_view named, bool NetworkState::*ready) const {
    for (std::size_t i = 0; i < loaded_.size(); ++i) {
        if (settings_.networks[i].name == named && loaded_[i].*ready) return i;
    }
    for (std::size_t i = 0; i < loaded_.size(); ++i) {
        if (loaded_[i].*ready) return i;
    }
    return loaded_.size();
}

bool AdMediation::internet_reachable() const {
    const Device* device = world_->find_system<Device>();
    return device && device->network_reachable();
}

void AdMediation::report_unity_ad(std::size_t network, const char* kind) {
    if (settings_.networks[network].name != "unity") return;
    if (!ad_counter_) {
        // Looked up on first need; if nothing is found, the next report searches again.
        if (Object* found = world_->find_with_tag("ads_obj")) ad_counter_ = found->ref();
    }
    if (Object* counter = ad_counter_.get()) world_->send_message(*counter, "Push_Ad_Data"_msg, std::string(kind), false);
}

void AdMediation::show_interstitial(std::string_view network, std::function<void()> closed) {
    if (!can_show_ads() || !world_) return;
    const std::size_t chosen = pick(network, &NetworkState::interstitial);
    if (chosen == loaded_.size()) {
        // With no network ad to show, the custom hooks get their turn, but only while online.
        if (internet_reachable()) show_custom_interstitial();
        return;
    }
    if (screen_.kind != FullScreen::none) {
        world_->log().write("ad mediation: an interstitial was asked for while another ad is on screen");
        return;
    }
    report_unity_ad(chosen, "unity");
    loaded_[chosen].interstitial = false;
    screen_ = {FullScreen::interstitial, settings_.networks[chosen].name, world_->time().real_now, std::move(closed), {}};
    refresh_screens();
}

void AdMediation::show_custom_interstitial() {
    if (!can_show_ads()) return;
    // A hook may subscribe or unsubscribe while the hooks are called.
    const auto hooks = custom_hooks_;
    for (const auto& [id, hook] : hooks) hook();
}

int AdMediation::subscribe_custom_interstitial(std::function<void()> hook) {
    custom_hooks_.emplace_back(next_hook_id_, std::move(hook));
    return next_hook_id_++;
}

// A hook removed while the hooks are running is still called in that round, from the copy.
void AdMediation::unsubscribe_custom_interstitial(int id) {
    std::erase_if(custom_hooks_, [id](const auto& entry) { return entry.first == id; });
}

bool AdMediation::rewarded_video_ready() const {
    return can_show_ads() && world_ && pick({}, &NetworkState::video) != loaded_.size();
}

void AdMediation::show_rewarded_video(RewardedCallback done) {
    if (!rewarded_video_ready() || screen_.kind != FullScreen::none) {
        // A refusal is answered at once with an empty network name, whereas a skipped video
        // reports the network that showed it.
        if (done) done(false, std::string());
        return;
    }
    const std::size_t chosen = pick({}, &NetworkState::video);
    report_unity_ad(chosen, "reward");
    loaded_[chosen].video = false;
    screen_ = {FullScreen::rewarded_video, settings_.networks[chosen].name, world_->time().real_now, {}, std::move(done)};
    refresh_screens();
}

void AdMediation::show_banner() {
    if (!can_show_ads() || !world_ || banner_on_screen()) return;
    const std::size_t chosen = pick({}, &NetworkState::banner);
    if (chosen == loaded_.size()) return;
    banner_network_ = settings_.networks[chosen].name;
    refresh_screens();
}

void AdMediation::hide_banners() {
    if (!banner_on_screen()) return;
    // The name is cleared before the reload and the refresh, so the screen is refreshed with the
    // banner already gone.
    reload(std::exchange(banner_network_, {}));
    refresh_screens();
}

void AdMediation::close_interstitial() {
    if (screen_.kind != FullScreen::interstitial) return;
    const double shown_for = world_->time().real_now - screen_.since;
    // Closing too early is ignored and the ad stays up: with a limit of 5 seconds, a call at 4.9
    // does nothing.
    if (shown_for < settings_.interstitial_close_seconds) return;
    // The state is moved out before the callback runs, so the callback can ask for another ad
    // without finding this one still on screen.
    Screen closed = std::exchange(screen_, {});
    reload(closed.network);
    refresh_screens();
    if (closed.closed) closed.closed();
}

// Skipping has no minimum time, unlike finishing.
void AdMediation::skip_rewarded_video() { end_rewarded_video(false); }

void AdMediation::finish_rewarded_video() {
    if (screen_.kind != FullScreen::rewarded_video) return;
    if (world_->time().real_now - screen_.since < settings_.rewarded_video_seconds) return;
    end_rewarded_video(true);
}

void AdMediation::end_rewarded_video(bool completed) {
    if (screen_.kind != FullScreen::rewarded_video) return;
    Screen ended = std::exchange(screen_, {});
    reload(ended.network);
    refresh_screens();
    if (ended.rewarded) ended.rewarded(completed, ended.network);
}

void AdMediation::refresh_screens() {
    if (!world_) return;
    if (AdScreen* screen = overlay_.get()) {
        screen->refresh();
    } else {
        // The overlay reference gives null once its screen is gone, so a new screen takes its
        // place.
        overlay_ = AdScreen::create(*world_, *this).ref<AdScreen>();
    }
}

// Replaces the screen even if it still exists, where refresh_screens() would keep it. Needs
// initialize() to have run.
void AdMediation::raise_screens() {
    if (AdScreen* old = overlay_.get()) old->retire();
    overlay_ = AdScreen::create(*world_, *this).ref<AdScreen>();
}

}  // namespace bc
