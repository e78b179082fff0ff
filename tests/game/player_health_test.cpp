/*
 * Sends damage messages to a player and checks what the health component adds up, reports and
 * shows. A hit goes through the world's message system; the component drops it or adds it to the
 * total, lights the red flash and sends the new total to the object standing in for the mission
 * rules. Level and stored armour are set before the world is built, because they decide the
 * starting total and the length of the window in which light hits are ignored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "combat/player_damage_controller.h"
#include "core/GameManager.h"
#include "platform/ui/image.h"
#include "platform/services/settings_store.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// Stands in for the mission rules: keeps the damage the display is sent, and the deaths.
class health_display : public Behaviour {
    BC_BEHAVIOUR(health_display, Behaviour)
public:
    std::vector<int> damage;
    int deaths = 0;
    void health_changes(int overall) { damage.push_back(overall); }
    void player_dead() { ++deaths; }
};
// Registers both methods as message handlers, so that the display can be reached by name.
BC_MESSAGES(health_display, BC_HANDLER(health_display, health_changes), BC_HANDLER(health_display, player_dead))

const Colour flash_red{0.9f, 0.1f, 0.05f, 1.0f};

// Stores -1, the value for no armour, so a scene starts at damage 0 unless a test asks for more.
void no_armour(SettingsStore& store) { store.set_int("armour_selected", -1); }

// The player with its health, the red flash and a display, on menu level `level`, started
// with what `shelf` puts in the store.
struct PlayerScene {
    explicit PlayerScene(int level = 1, const std::function<void(SettingsStore&)>& shelf = no_armour) {
        GameManager::level_no = level;
        shelf(t.store());
        t.build([&](World& w) {
            Object& rules = w.create("rules");
            rules.set_tag("ingamegui");
            display = &rules.add<health_display>();
            flash = &w.create("flash").add<Image>();
            flash->colour = flash_red;
            Object& player = w.create("player");
            player.set_tag("Player");
            health = &player.add<player_damage_controller>();
            health->damage_shower_texture = flash->ref<Image>();
        });
        // The first frame starts the component, which already reports its starting damage. That is
        // why the expected lists below begin with 0 or -100.
        t.step();
    }

    void hit(float amount) { t.world().send_message(health->object(), "make_damage", amount); }

    TestWorld t;
    health_display* display = nullptr;
    Image* flash = nullptr;
    player_damage_controller* health = nullptr;
};

struct ArmourCase {
    std::optional<int> armour_selected;
    int shields_before;
    float damage_at_start;
    int shields_after;
};

// Armour is a negative start: 100 plus 20 for each level, so level 2 begins at -140. Starting uses
// up one shield of that level and clears the selection. With no shields left the count stays at 0,
// though the armour still counts. A missing or negative selection means no armour and leaves the
// shields alone.
TEST(PlayerHealth, ArmourAbsorbsAHundredAndTwentyALevelAndServesOneMission) {
    for (const ArmourCase& c : {ArmourCase{-1, 3, 0.0f, 3}, ArmourCase{std::nullopt, 3, 0.0f, 3},
                                ArmourCase{-7, 3, 0.0f, 3},
                                ArmourCase{0, 4, -100.0f, 3}, ArmourCase{0, 0, -100.0f, 0},
                                ArmourCase{2, 3, -140.0f, 2}}) {
        // Cases without armour watch shield_0, to show that it is not spent.
        const int level = std::max(c.armour_selected.value_or(0), 0);
        SCOPED_TRACE("armour " + std::to_string(c.armour_selected.value_or(99)));
        PlayerScene s(1, [&](SettingsStore& store) {
            store.set_int("shield_" + std::to_string(level), c.shields_before);
            // The empty case leaves the key unwritten, which differs from storing -1.
            if (c.armour_selected) store.set_int("armour_selected", *c.armour_selected);
        });
        EXPECT_FLOAT_EQ(s.health->overall_damage, c.damage_at_start);
        EXPECT_EQ(s.t.store().get_int("shield_" + std::to_string(level)), c.shields_after);
        EXPECT_EQ(s.t.store().get_int("armour_selected", -1), -1);
        EXPECT_EQ(s.display->damage, std::vector<int>{static_cast<int>(c.damage_at_start)});
    }
}

// Hits below 12 are light and those of 12 or more are heavy. The heavy hit at 0.6 s moves the end
// of the window from 1.15 s to 1.75 s, so the total goes 2, 14, 16.
TEST(PlayerHealth, ALightHitInsideTheWindowIsIgnoredAHeavyOneCountsAndRestartsIt) {
    PlayerScene s(1);  // a window of 1.15 s
    EXPECT_FLOAT_EQ(s.health->healed_time, 1.15f);
    s.hit(2.0f);
    s.t.step_seconds(0.5f);
    s.hit(2.0f);      // in the window: ignored, and not kept for later
    s.hit(11.9f);     // still light
    s.t.step_seconds(0.1f);
    s.hit(12.0f);     // heavy: counted, and the window starts again at 0.6 s
    s.t.step_seconds(0.7f);
    s.hit(2.0f);      // 1.3 s: the first window would be over, the second is not
    s.t.step_seconds(0.5f);
    s.hit(2.0f);      // 1.8 s: after the second window
    EXPECT_EQ(s.display->damage, (std::vector<int>{0, 2, 14, 16}));
    EXPECT_FLOAT_EQ(s.health->overall_damage, 16.0f);
}

struct WindowCase {
    int level;
    float window;
};

// The window is 1.2 s less 0.05 s a level, never under 0.3 s: level 10 gives 0.7, level 18 reaches
// the floor, and level 90 would be negative without it.
TEST(PlayerHealth, TheWindowShortensWithTheLevelDownToAThirdOfASecond) {
    for (const WindowCase& c : {WindowCase{0, 1.2f}, WindowCase{1, 1.15f}, WindowCase{10, 0.7f},
                                WindowCase{18, 0.3f}, WindowCase{90, 0.3f}}) {
        EXPECT_FLOAT_EQ(player_damage_controller::healed_time_for(c.level), c.window) << "level " << c.level;
    }
}

// -99.5 is sent as -99 and 1.7 as 1. Rounding down would give -100 for the first, and rounding to
// nearest 2 for the second.
TEST(PlayerHealth, TheDisplayIsSentTheDamageTruncatedTowardZero) {
    PlayerScene s(1, [](SettingsStore& store) { store.set_int("armour_selected", 0); });
    s.hit(0.5f);  // -99.5
    s.t.step_seconds(1.2f);
    s.hit(101.2f);  // 1.7
    EXPECT_EQ(s.display->damage, (std::vector<int>{-100, -99, 1}));
}

TEST(PlayerHealth, DeathIsReportedOnceAndEndsTheCounting) {
    PlayerScene s(1);
    s.hit(60.0f);
    s.t.step_seconds(1.2f);
    // 60 + 40 makes exactly 100, which is already enough to die.
    s.hit(40.0f);
    EXPECT_TRUE(s.health->is_player_dead);
    EXPECT_EQ(s.display->deaths, 1);
    s.hit(50.0f);  // heavy hits are never ignored, but the dead take none
    s.t.step_seconds(1.2f);
    s.hit(5.0f);
    EXPECT_EQ(s.display->deaths, 1);
    EXPECT_EQ(s.display->damage, (std::vector<int>{0, 60, 100}));
}

TEST(PlayerHealth, TheFlashShowsOnAHitFadesOverTheWindowAndClearsWhilePaused) {
    PlayerScene s(1);
    EXPECT_FALSE(s.flash->enabled());
    s.hit(2.0f);
    EXPECT_TRUE(s.flash->enabled());
    s.t.step(10);
    // Alpha is multiplied by 0.95 each frame, about 0.6 after ten, while the colour itself stays.
    EXPECT_NEAR(s.flash->colour.a, std::pow(0.95f, 10.0f), 1e-3f);
    EXPECT_FLOAT_EQ(s.flash->colour.r, flash_red.r);
    s.t.step_seconds(1.2f);
    EXPECT_FALSE(s.flash->enabled());
    // Alpha is restored when the flash is hidden, so the next hit starts at full strength.
    EXPECT_FLOAT_EQ(s.flash->colour.a, 1.0f);

    s.hit(2.0f);
    s.t.set_time_scale(0.0f);
    s.t.step();
    EXPECT_FLOAT_EQ(s.flash->colour.a, 0.0f);
}

}  // namespace
}  // namespace bc
