/*
 * Follows the wind from its draw on the rifle to the read-out on the HUD, first in small
 * hand-built scenes and then in a shipped mission. On a windy level WindManager has the rifle
 * receive UpdateWind once, in the second frame. The rifle's Wind then draws a direction and an
 * intensity, keeps them in _gameWind and calls the listeners in onWindUpdate, through which the
 * display hears of it. Wind::instance is static, so both scene structs clear it before they build
 * a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "core/GameManager.h"
#include "core/array_start_pos.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/test_world.h"
#include "weapon/Wind.h"
#include "weapon/WindManager.h"
#include "weapon/wind_display.h"
#include "mission_fixture.h"

namespace bc {
namespace {

using test::TestWorld;

// Stands in for the rifle: counts the draws it is asked for.
class WindReceiver : public Behaviour {
    BC_BEHAVIOUR(WindReceiver, Behaviour)

public:
    int draws = 0;
    void UpdateWind() { ++draws; }
};
// Makes UpdateWind reachable as a message by name, which is how the manager's request gets to this
// class.
BC_MESSAGES(WindReceiver, BC_HANDLER(WindReceiver, UpdateWind))

struct WindParts {
    Wind* wind;
    WindManager* manager;
};

// A mission scene as far as the wind goes: the level record, the rifle with the real Wind and
// the wind manager. What `equip` adds to the rifle comes before its Wind.
WindParts make_wind_scene(World& w, bool is_wind, const std::function<void(Object& rifle)>& equip = {}) {
    Object& env = w.create("env");
    env.set_tag("env");
    env.add<array_start_pos>().is_wind = is_wind;
    Object& gun = w.create("rifle");
    gun.set_tag("gun");
    // The default is an empty function, and calling one would throw std::bad_function_call.
    if (equip) equip(gun);
    Wind& wind = gun.add<Wind>();
    WindManager& manager = w.create("wind_manager").add<WindManager>();
    return {&wind, &manager};
}

// The wind scene with a fake receiver on the rifle.
struct WindScene {
    TestWorld t;
    WindReceiver* receiver = nullptr;
    Wind* wind = nullptr;
    WindManager* manager = nullptr;

    explicit WindScene(bool is_wind) {
        // Cleared first, so that a Wind from an earlier test's world cannot pass for one of this
        // scene.
        Wind::instance = {};
        t.build([&](World& w) {
            const WindParts parts =
                make_wind_scene(w, is_wind, [&](Object& rifle) { receiver = &rifle.add<WindReceiver>(); });
            wind = parts.wind;
            manager = parts.manager;
        });
    }
};

TEST(Wind, WindyLevelDrawsExactlyOnceAFrameAfterTheStart) {
    WindScene s(true);
    std::vector<ShootingWind> heard;
    // Subscribed before the first frame, so that no draw can be missed.
    s.wind->onWindUpdate.push_back([&](Vec3 direction, float intensity) { heard.push_back({direction, intensity}); });

    s.t.step();
    EXPECT_EQ(s.receiver->draws, 0);
    s.t.step();
    EXPECT_EQ(s.receiver->draws, 1);
    // Sixty more frames without another draw show that the wind is settled once for the whole
    // level.
    s.t.step(60);
    EXPECT_EQ(s.receiver->draws, 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(s.manager->min_wind_x, -50.0f);
    EXPECT_EQ(s.manager->max_wind_y, 50.0f);

    const ShootingWind& drawn = heard.front();
    // The direction is a unit vector in the plane of the screen, so the strength lies in the
    // intensity alone.
    EXPECT_NEAR(glm::length(drawn.direction), 1.0f, 1e-5f);
    EXPECT_EQ(drawn.direction.z, 0.0f);
    EXPECT_GE(drawn.intensity, s.wind->minWindIntensity);
    EXPECT_LE(drawn.intensity, s.wind->maxWindIntensity);
    ASSERT_TRUE(s.wind->_gameWind.has_value());
    EXPECT_EQ(s.wind->_gameWind->direction, drawn.direction);
    EXPECT_EQ(s.wind->_gameWind->intensity, drawn.intensity);
}

TEST(Wind, CalmLevelNeverDraws) {
    WindScene s(false);
    s.t.step(120);
    EXPECT_EQ(s.receiver->draws, 0);
    EXPECT_FALSE(s.wind->_gameWind.has_value());
    EXPECT_FALSE(s.t.logged("has no receiver"));
}

TEST(Wind, WindUpdateGivesTheLargerNormalisedComponent) {
    WindScene s(true);
    s.t.step();
    struct Case {
        float x, y, strength;
    };
    // The strength is the larger of the two sizes divided by the bound of 50, whatever the signs.
    // For 5 and -40 that is the larger of 0.1 and 0.8, so 0.8.
    for (const Case& c : {Case{50.0f, -20.0f, 1.0f}, Case{0.0f, 0.0f, 0.0f}, Case{-25.0f, 10.0f, 0.5f},
                          Case{5.0f, -40.0f, 0.8f}}) {
        s.manager->WindUpdate(c.x, c.y);
        EXPECT_NEAR(s.manager->windIntensity, c.strength, 1e-6f) << c.x << ", " << c.y;
    }
}

TEST(Wind, SwitchedOffWindDrawsNothingAndTellsNoOne) {
    WindScene s(true);
    s.wind->haveWind = false;
    int heard = 0;
    s.wind->onWindUpdate.push_back([&](Vec3, float) { ++heard; });
    s.t.step(3);
    // The manager does not look at haveWind, so the message still goes out and the receiver beside
    // the Wind counts it. It is the Wind itself that holds back the draw and the listeners.
    EXPECT_EQ(s.receiver->draws, 1);
    EXPECT_EQ(heard, 0);
}

TEST(Wind, InstanceIsTheLastWindAndEmptiesWhenItGoes) {
    WindScene s(true);
    EXPECT_EQ(Wind::instance.get(), s.wind);
    // The instance is held through a reference that follows the object's life, so once the rifle
    // has gone it reads as null and not as a stale pointer.
    s.t.world().destroy(s.wind->object());
    s.t.step();
    EXPECT_EQ(Wind::instance.get(), nullptr);
}

// The HUD read-out beside the wind scene, shown from the start or on a HUD that stays hidden
// until the player taps start.
struct DisplayScene {
    TestWorld t;
    Wind* wind = nullptr;
    Object* hud = nullptr;
    Object* display_obj = nullptr;
    wind_display* display = nullptr;
    Text* text = nullptr;

    explicit DisplayScene(bool is_wind, bool hud_shown = true) {
        Wind::instance = {};
        t.build([&](World& w) {
            wind = make_wind_scene(w, is_wind).wind;
            hud = &w.create("hud");
            // Switched before the display is created under it, so with a hidden HUD the display
            // does not start until the HUD is shown.
            hud->set_active(hud_shown);
            display_obj = &w.create("wind_display", hud);
            display = &display_obj->add<wind_display>();
            Object& arrow = w.create("arrow", display_obj);
            Object& label = w.create("strength", display_obj);
            display->arrow = arrow.add<Image>().ref<Image>();
            text = &label.add<Text>();
            display->strength_text = text->ref<Text>();
        });
    }
};

TEST(Wind, DisplayShowsTheDrawnWind) {
    DisplayScene s(true);
    // The draw takes its numbers in the order x, y, intensity. Here x is 0 and y is 1, which
    // points the arrow up at 90 degrees, and 36.6 is shown rounded as 37.
    s.t.world().random().feed({0.0, 1.0, 36.6});
    s.t.step();
    // After the first frame there is no wind to show yet, so the display has switched its own
    // object off. The draw in the second frame brings it back.
    EXPECT_FALSE(s.display_obj->active_self());
    s.t.step();
    EXPECT_TRUE(s.display_obj->active_self());
    EXPECT_NEAR(s.display->arrow_angle, 90.0f, 1e-4f);
    EXPECT_EQ(s.text->text, "Wind 37");

    struct Case {
        Vec3 direction;
        float angle;
    };
    // The angle runs counter-clockwise from the positive x axis, and downwards is -90, not 270.
    // Equal x and y give 45.
    for (const Case& c : {Case{{1.0f, 0.0f, 0.0f}, 0.0f}, Case{{-1.0f, 0.0f, 0.0f}, 180.0f},
                          Case{{0.0f, -1.0f, 0.0f}, -90.0f}, Case{{0.7071f, 0.7071f, 0.0f}, 45.0f}}) {
        s.display->show_wind(c.direction, 10.2f);
        EXPECT_NEAR(s.display->arrow_angle, c.angle, 1e-3f);
    }
    EXPECT_EQ(s.text->text, "Wind 10");
}

TEST(Wind, DisplayOnAHudShownAfterTheDrawShowsTheWindDrawnBefore) {
    DisplayScene s(true, false);
    s.t.world().random().feed({-1.0, 0.0, 20.2});
    // Both frames pass with the HUD hidden, so the draw is over before the display starts. It can
    // no longer hear of it and has to take the wind that the rifle kept.
    s.t.step(2);
    s.hud->set_active(true);
    s.t.step();
    EXPECT_TRUE(s.display_obj->active_self());
    EXPECT_NEAR(s.display->arrow_angle, 180.0f, 1e-4f);
    EXPECT_EQ(s.text->text, "Wind 20");
    s.t.step(600);
    EXPECT_TRUE(s.display_obj->active_self()) << "for the whole mission";
}

TEST(Wind, DisplayStaysHiddenOnACalmLevel) {
    DisplayScene s(false);
    s.t.step(60);
    EXPECT_FALSE(s.display_obj->active_self());
    EXPECT_EQ(s.text->text, "");
}

TEST(Wind, DisplayHearsTheRifleChosenAfterItStarted) {
    DisplayScene s(true);
    Object* spare = nullptr;
    s.t.world().begin_build();
    spare = &s.t.world().create("spare_rifle");
    spare->set_tag("gun");
    Wind& spare_wind = spare->add<Wind>();
    s.t.world().end_build();
    // The display starts in this frame, while both rifles are active and nothing has been drawn.
    // By the second frame only the spare is active, so a display that listened to the first rifle
    // alone would stay hidden.
    s.t.step();
    // The holder switches to the spare rifle before the draw.
    s.wind->object().set_active(false);
    s.t.step();
    EXPECT_TRUE(spare_wind._gameWind.has_value());
    EXPECT_FALSE(s.wind->_gameWind.has_value());
    EXPECT_TRUE(s.display_obj->active_self());
}

TEST(Wind, RemovedDisplayIsNotCalled) {
    DisplayScene s(true);
    s.t.step();
    s.t.world().destroy(*s.display_obj);
    s.t.step(2);
    // The listener stays in the list after its display is destroyed, so the listener itself has to
    // notice that the display has gone before touching it.
    EXPECT_EQ(s.wind->onWindUpdate.size(), 1u);
    EXPECT_TRUE(s.wind->_gameWind.has_value());
}

// The first windy level of the shipped levels in the real mission scene.
class WindyShippedLevel : public mission_test::ShippedLevelOne {
protected:
    // Without a windy level the number stays 0, which the first assertion of the test reports.
    void prepare() override {
        for (const LevelRecord& level : load_level_data(default_level_file()).levels) {
            if (level.is_wind) {
                windy_level = level.level;
                break;
            }
        }
        GameManager::level_no = windy_level;
    }
    int windy_level = 0;
};

TEST_F(WindyShippedLevel, TheWindPanelShowsTheLevelsWindFromTheStartTapOn) {
    ASSERT_GT(windy_level, 0) << "no shipped level has wind";
    Object& panel = t.named("wind_display");
    ASSERT_TRUE(t.press("tap_to_start"));
    t.step();
    const Wind* drawn = nullptr;
    // More than one rifle in the scene can carry a Wind. The one that has drawn is told by its
    // filled _gameWind.
    for (const Wind* wind : t.world().find_all<Wind>()) {
        if (wind->_gameWind) drawn = wind;
    }
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(panel.active_in_hierarchy());
    // Rounds to the nearest whole number as the display does, so 36.6 would be expected as 37.
    const std::string strength = "Wind " + std::to_string(std::lround(drawn->_gameWind->intensity));
    EXPECT_EQ(t.named("wind_strength").get<Text>()->text, strength);
    t.step_seconds(30.0f);
    EXPECT_TRUE(panel.active_in_hierarchy());
}

}  // namespace
}  // namespace bc
