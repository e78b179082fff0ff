/*
 * Builds the player's rig in code and checks that the gun holder, the rifles, the controller and
 * the two cameras act together. Constructing a Rig resets shared gun state, stores the chosen
 * rifle, creates the object tree and steps the world once, so a test starts with the rig already
 * running. Tests then send inputs to the player object as messages or call the holder directly,
 * step the world where an effect takes time, and read the result from the components' public
 * fields.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "content/rifle_templates.h"
#include "core/game_data.h"
#include "platform/media/camera.h"
#include "support/test_world.h"
#include "weapon/FPSController.h"
#include "weapon/FPSInputController.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/golden_effect_controller.h"

namespace bc {
namespace {

using test::TestWorld;

// The player's rig as the mission builds it: "Player" with the input, holder and controller,
// FPSmain under it with the view camera, a gun-view camera, and rifles 1..4 in `Guns` 1..4.
class Rig {
public:
    explicit Rig(int chosen_rifle = 3, int clip_size = 5, bool fill_guns = true) {
        // Statics are shared by every Rig in the process, and one test builds three of them, so a
        // zoom left over from one rig would otherwise carry into the next.
        Gun::Zooming = false;
        Gun::IndexZoom = 0;
        golden_effect_controller::is_golden_bullet = false;
        // The choice has to be in the store before the first step, where the rig picks the rifle
        // it starts with.
        t.store().set_int("weapon_sel_1", chosen_rifle);
        t.build([&](World& w) { make_rig(w, clip_size, fill_guns); });
        t.step();
    }

    // Numbers run from 1 to rifle_count. Slot 0 stays null and is dereferenced without a check, so
    // rifle(0) must not be called.
    Gun& rifle(int number) const { return *rifles[static_cast<std::size_t>(number)]; }
    int active_rifles() const {
        int n = 0;
        for (int i = 1; i <= rifle_count; ++i) n += rifle(i).object().active_self() ? 1 : 0;
        return n;
    }
    void press(const char* input) { t.world().send_message(*player, input); }
    // Pitch of FPSmain above the horizon, in degrees.
    float pitch_up() const {
        // The forward vector has length one, so its y is the sine of the pitch: y = 0.5 gives 30
        // degrees.
        const Vec3 f = fps_main->transform().forward();
        return glm::degrees(std::asin(f.y));
    }

    // The world owns the objects; the raw pointers below only refer into it and are valid as long
    // as it lives.
    TestWorld t;
    Object* player = nullptr;
    Object* fps_main = nullptr;
    Camera* view = nullptr;
    Camera* gun_view = nullptr;
    GunHanddle* holder = nullptr;
    FPSController* controller = nullptr;
    std::array<Gun*, rifle_count + 1> rifles{};

private:
    void make_rig(World& w, int clip_size, bool fill_guns) {
        register_rifle_templates(w);
        game_data::Instance(w).ist_clip_size = clip_size;
        player = &w.create("Player");
        player->set_tag("Player");
        player->add<FPSInputController>();
        holder = &player->add<GunHanddle>();
        controller = &player->add<FPSController>();
        fps_main = &w.create("FPSmain", player);
        Object& camera = w.create("view", fps_main);
        camera.set_tag("MainCamera");
        view = &camera.add<Camera>();
        gun_view = &w.create("gun_view", fps_main).add<Camera>();
        gun_view->depth = 1.0f;

        holder->FPScamera = view->ref<Camera>();
        // An empty entry at index 0 makes Guns[i] rifle number i. Without fill_guns the list stays
        // empty and the holder has to fill it itself.
        if (fill_guns) holder->Guns.emplace_back();
        for (int i = 1; i <= rifle_count; ++i) {
            Object& rifle = make_rifle(w, i);
            rifle.transform().set_parent(fps_main, false);
            rifles[static_cast<std::size_t>(i)] = rifle.get<Gun>();
            if (fill_guns) holder->Guns.push_back(rifle.get<Gun>()->ref<Gun>());
        }
        controller->FPSCamera = view->ref<Camera>();
        controller->FPSmain = fps_main->ref();
        controller->GunView = gun_view->ref<Camera>();
    }
};

TEST(Rig, StartsWithTheChosenRifleInHand) {
    Rig rig(3);
    EXPECT_EQ(rig.active_rifles(), 1);
    EXPECT_TRUE(rig.rifle(3).object().active_self());
    EXPECT_EQ(rig.holder->CurrentGun.get(), &rig.rifle(3));
    EXPECT_EQ(rig.holder->GunIndex, 3);
    // The rifles that are switched off are checked too: each must already have the view camera and
    // its field of view before it is ever taken in hand.
    for (int i = 1; i <= rifle_count; ++i) {
        EXPECT_EQ(rig.rifle(i).NormalCamera.get(), rig.view) << "rifle " << i;
        EXPECT_FLOAT_EQ(rig.rifle(i).fovTemp, rig.view->field_of_view);
    }
    EXPECT_EQ(rig.rifle(3).FPSmotor.get(), rig.controller);
}

TEST(Rig, AnEmptyGunsListIsFilledFromTheRigNumberedFromOne) {
    Rig rig(1, 5, false);
    ASSERT_EQ(rig.holder->Guns.size(), static_cast<std::size_t>(rifle_count + 1));
    EXPECT_FALSE(rig.holder->Guns[0]);
    EXPECT_EQ(rig.holder->CurrentGun.get(), &rig.rifle(1)) << "rifle number 1 is the first rifle";
    EXPECT_EQ(rig.active_rifles(), 1);
}

TEST(Rig, SwitchGunOutOfRangeLeavesEveryRifleOff) {
    // The list has indices 0 to 4: 0 is the empty entry, 5 is one past the last rifle and -1 lies
    // before the start.
    for (int index : {0, 5, -1}) {
        SCOPED_TRACE(index);
        Rig rig(3);
        rig.holder->SwitchGun(index);
        EXPECT_EQ(rig.active_rifles(), 0);
        EXPECT_FALSE(rig.holder->CurrentGun);
        rig.press("shoot_pressed");
        rig.press("zoom_pressed");
        EXPECT_FALSE(Gun::Zooming) << "no rifle in hand takes the inputs";
    }
}

TEST(Rig, SwitchGunDoesNothingWhileTheViewCameraIsOff) {
    Rig rig(3);
    rig.view->set_enabled(false);
    rig.t.world().send_message(*rig.player, "SwitchGun", 2);
    EXPECT_TRUE(rig.rifle(3).object().active_self());
    EXPECT_FALSE(rig.rifle(2).object().active_self());
    EXPECT_EQ(rig.holder->CurrentGun.get(), &rig.rifle(3));

    // The same message works once the camera is back on, which shows that the camera alone held it
    // back.
    rig.view->set_enabled(true);
    rig.t.world().send_message(*rig.player, "SwitchGun", 2);
    EXPECT_EQ(rig.active_rifles(), 1);
    EXPECT_TRUE(rig.rifle(2).object().active_self());
}

TEST(Rig, SwitchGunNextCyclesTheRiflesPastTheEmptyEntry) {
    Rig rig(3);
    // From rifle 3 the next is 4, then the cycle wraps over index 0 to 1, and then comes 2.
    for (int expected : {4, 1, 2}) {
        rig.t.world().send_message(*rig.player, "SwitchGunNext");
        EXPECT_EQ(rig.holder->CurrentGun.get(), &rig.rifle(expected));
        EXPECT_EQ(rig.active_rifles(), 1);
    }
}

TEST(Rig, InputsReachTheRifleAndItDrivesTheController) {
    Rig rig(2);
    Gun& gun = rig.rifle(2);
    rig.t.step(30);
    rig.press("zoom_pressed");
    rig.t.step();
    EXPECT_TRUE(Gun::Zooming);
    EXPECT_FALSE(rig.gun_view->enabled()) << "the rifle model is hidden in the scope";
    EXPECT_TRUE(rig.controller->Noise);
    EXPECT_FLOAT_EQ(rig.controller->sensitivityXMult, gun.MouseSensitiveZoom);

    rig.press("shoot_pressed");
    // There is no step between the press and these checks: the shot and its kick happen while the
    // message is being handled.
    EXPECT_EQ(gun.gunState, Gun::state_cooling);
    EXPECT_FLOAT_EQ(rig.controller->stunY, gun.KickPower);

    rig.press("zoom_pressed");
    rig.t.step();
    EXPECT_TRUE(rig.gun_view->enabled());
    EXPECT_FALSE(rig.controller->Noise);
    EXPECT_FLOAT_EQ(rig.controller->sensitivityYMult, gun.MouseSensitive);

    rig.t.world().send_message(*rig.player, "HoldBreath", 0);
    rig.t.step(10);
    EXPECT_FLOAT_EQ(rig.controller->breathHolderValtarget, 0.0f);
    // The value starts at 1 and closes a tenth of its distance to the target in each step, so ten
    // steps towards 0 leave 0.9^10, about 0.35.
    EXPECT_NEAR(rig.controller->breathHolderVal, std::pow(0.9f, 10.0f), 1e-4f);
}

TEST(Rig, KickPitchesFPSmainUpAndDecays) {
    Rig rig(1);
    const float kick = rig.rifle(1).KickPower;
    rig.t.step(30);
    rig.press("shoot_pressed");
    rig.t.step();
    // One step has already taken its share off the kick. With a kick of 10 and a decay of 0.1, for
    // example, the expected pitch would be 9 degrees.
    EXPECT_NEAR(rig.pitch_up(), kick * (1.0f - FPSController::kick_decay), 0.01f);
    rig.t.step(59);
    EXPECT_LT(rig.controller->stunY, 0.05f * kick);
    EXPECT_LT(rig.pitch_up(), 0.05f * kick);
}

TEST(Rig, BoltCycleRollsTheScopeAndRightsIt) {
    Rig rig(4, 1);
    Gun& gun = rig.rifle(4);
    rig.t.step(30);
    rig.press("zoom_pressed");
    rig.press("shoot_pressed");
    // The three waits follow the cycle in order: bolt state, bolt out, ready. Each gives up after
    // 200 steps, and the ASSERT then ends the test instead of reading the roll in the wrong phase.
    ASSERT_TRUE(rig.t.step_until([&] { return gun.gunState == Gun::state_bolt; }, 200));
    EXPECT_GT(rig.controller->localCameraRotationOffset.z, 15.0f);
    ASSERT_TRUE(rig.t.step_until([&] { return gun.boltout; }, 200));
    EXPECT_FLOAT_EQ(rig.controller->localCameraRotationOffset.z, -5.0f);
    ASSERT_TRUE(rig.t.step_until([&] { return gun.gunState == Gun::state_ready; }, 200));
    EXPECT_EQ(gun.AmmoIn, 1);
}

TEST(Rig, AtRestTheViewCameraSettlesAboveItsPlace) {
    Rig rig;
    rig.t.step_seconds(5.0f);
    // The rig sets no position on the view camera, so the 0.3 on y comes from the running
    // components.
    EXPECT_TRUE(math::approx(rig.view->transform().local_position(), Vec3(0.0f, 0.3f, 0.0f), 1e-3f));
}

}  // namespace
}  // namespace bc
