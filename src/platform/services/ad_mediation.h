#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object_ref.h"
#include "platform/services/ad_networks.h"
#include "platform/services/settings_store.h"

namespace bc {

class AdScreen;
class Behaviour;
class World;

// The ad mediation package as the game reaches it: our own local stand-in for a vendor SDK that
// drives the configured networks. Consent is kept in the settings store under "UserConsent"
// (1 given, 2 refused), as the package keeps it on phones; "RemoveAds" = 1 stops every ad.
//
// Until initialize() the package has no world to show its screens in and no network has loaded,
// so nothing is shown and no ad is ready. Once started, each network's ads are "ready" or not as
// drawn from its fill rate with the game's random generator: when the package starts, and for a
// network again after each ad it has shown. Ads are real screens of src/platform/ui widgets on an
// overlay object of the package's own that survives scene loads and stays over the scene's
// widgets; their countdowns run in real time, so they go on while the game is paused.
class AdMediation {
public:
    using RewardedCallback = std::function<void(bool completed, const std::string& network)>;

    explicit AdMediation(SettingsStore& store, AdNetworkSettings settings = {});
    // The overlay goes with the package, so its screens never call a package that is gone.
    virtual ~AdMediation();
    AdMediation(const AdMediation&) = delete;
    AdMediation& operator=(const AdMediation&) = delete;

    void set_user_consent(bool accepted) { store_.set_int("UserConsent", accepted ? 1 : 2); }
    bool user_consent_recorded() const { return store_.has_key("UserConsent"); }
    bool user_consent() const { return store_.get_int("UserConsent") == 1; }

    // Switches ads off for good: "RemoveAds" = 1, stored with `also` in one durable write; the
    // banner goes at once.
    bool remove_ads(const std::function<void(SettingsStore::Editor&)>& also = {});
    bool ads_removed() const { return !can_show_ads(); }
    // False exactly when "RemoveAds" is present and non-zero.
    bool can_show_ads() const;

    // Starts the package in `world`: the networks load their ads. A second call does nothing.
    virtual void initialize(World& world);
    bool initialized() const { return world_ != nullptr; }

    // An interstitial from the named network when it has one ready, else from the first network
    // in the mediation order that has. With no network ready and the internet reachable, the
    // request goes to the custom-interstitial hook instead, and nothing else happens. `closed`
    // is called once when the shown interstitial is closed; nothing is shown, and it is not
    // called, while ads are removed or another full-screen ad is up.
    void show_interstitial(std::string_view network = {}, std::function<void()> closed = {});
    // Calls the custom-interstitial hook (the game's own cross-promotion) directly.
    void show_custom_interstitial();
    int subscribe_custom_interstitial(std::function<void()> hook);
    void unsubscribe_custom_interstitial(int id);

    bool rewarded_video_ready() const;
    // Plays a rewarded video; `done` is called exactly once: completed only when the video was
    // watched to its end, not when skipped. With no video to play, or another full-screen ad
    // up, it is called at once, not completed, with no network.
    void show_rewarded_video(RewardedCallback done);

    // A network banner along the bottom, the full width of the screen, when network banners are
    // allowed and a network has one; otherwise no banner is on screen.
    void show_banner();
    void hide_banners();
    bool banner_on_screen() const { return !banner_network_.empty(); }

    const AdNetworkSettings& settings() const { return settings_; }

    // What the overlay shows, for the screens to draw and tests to read.
    enum class FullScreen { none, interstitial, rewarded_video };
    FullScreen full_screen() const { return screen_.kind; }
    // While a full-screen ad is up it takes the back key (Escape) for itself: it closes a
    // closable interstitial and skips a video, and nothing under it sees the key.
    static bool full_screen_up(const World& world);
    const std::string& full_screen_network() const { return screen_.network; }
    const std::string& banner_network() const { return banner_network_; }
    // Real time the full-screen ad appeared.
    double full_screen_since() const { return screen_.since; }

    // The screens' buttons and clock: the interstitial's close button, the video's skip button,
    // and the video run to its end.
    void close_interstitial();
    void skip_rewarded_video();
    void finish_rewarded_video();
    // Builds the overlay anew over whatever the scene has put above it.
    void raise_screens();

private:
    struct NetworkState {
        bool interstitial = false;
        bool video = false;
        bool banner = false;
    };
    struct Screen {
        FullScreen kind = FullScreen::none;
        std::string network;
        double since = 0.0;
        std::function<void()> closed;
        RewardedCallback rewarded;
    };

    bool draw_fill(float fill_rate);
    void load(std::size_t network);
    // The network of that name loads its next ads after showing one.
    void reload(const std::string& name);
    // The network to show from: `named` when it has one ready, else the first in the order that
    // has; the index, or the number of networks when none has.
    std::size_t pick(std::string_view named, bool NetworkState::*ready) const;
    bool internet_reachable() const;
    // The "unity" network's wrapper tells the ad counter of each ad just before it shows it.
    void report_unity_ad(std::size_t network, const char* kind);
    void end_rewarded_video(bool completed);
    void refresh_screens();

    SettingsStore& store_;
    AdNetworkSettings settings_;
    std::vector<NetworkState> loaded_;
    World* world_ = nullptr;
    Screen screen_;
    std::string banner_network_;
    std::vector<std::pair<int, std::function<void()>>> custom_hooks_;
    int next_hook_id_ = 1;
    ObjectRef ad_counter_;
    Handle<AdScreen, Behaviour> overlay_;
};

}  // namespace bc
