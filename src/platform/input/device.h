#pragma once

#include <functional>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/system.h"

namespace bc {

enum class Reachability { NotReachable, ViaCarrierNetwork, ViaLocalAreaNetwork };
enum class Orientation { LandscapeLeft, LandscapeRight, Portrait, AutoRotation };

// What the game may ask of the device it runs on. The program fills it from the window and
// the command line; tests set whatever they need.
class Device : public System {
public:
    explicit Device(World&) {}

    int screen_width = 1280;
    int screen_height = 720;
    // The network as last set; when `reachability_query` is set, the device is asked instead at
    // every check, so a network lost while the game runs is seen at once.
    Reachability reachability = Reachability::ViaLocalAreaNetwork;
    std::function<Reachability()> reachability_query;
    bool development_build = false;
    std::string platform = "Linux";
    std::string package_id = "com.brindlecrest.sniper";
    bool keep_awake = false;
    Orientation orientation = Orientation::LandscapeLeft;
    // The game asked to quit; the program ends the run after this frame.
    bool quit_requested = false;

    Vec2 screen_size() const { return {static_cast<float>(screen_width), static_cast<float>(screen_height)}; }
    Reachability current_reachability() const { return reachability_query ? reachability_query() : reachability; }
    bool network_reachable() const { return current_reachability() != Reachability::NotReachable; }
    // Several rules differ on phones (the opponent's aim drift among them).
    bool on_phone() const { return platform == "Android" || platform == "iOS"; }
};

}  // namespace bc
