/*
 * Checks that coins, item counts, panels and the time scale stay in agreement when the player buys
 * something, in the menu shop, in the same shop over a mission and on the immediate-mode screens.
 * MenuShop assembles the menu scene with a purchase service that waits for an answer, while
 * MissionShop builds on the fixture for a shipped level. The tests set coins and counts in the
 * settings store, press widgets by name or label, step the world, and read the store back. Several
 * set the coins to one below the price and then to the exact price, to pin down both sides of the
 * limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/level_data.h"
#include "content/main_menu_scene.h"
#include "menus/main_menu_1.h"
#include "content/shop_panels.h"
#include "core/GameManager.h"
#include "menus/GameManager1.h"
#include "menus/in_app_purchases.h"
#include "menus/nec_selection.h"
#include "menus/purchase_meta.h"
#include "menus/store.h"
#include "menus/store1.h"
#include "menus/store_selection.h"
#include "platform/input/device.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui.h"
#include "mission_fixture.h"
#include "platform/services/local_purchase_service.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// The fourth value is the number of coins a pack credits; remove_ads credits none and is the one
// product with the last flag set.
std::vector<PurchaseProduct> packs() {
    return {{"coins_pack_1", "500 coins", "$0.99", 500, false}, {"coins_pack_2", "1200 coins", "$1.99", 1200, false},
            {"remove_ads", "No more ads", "$2.99", 0, true}};
}

// The menu scene of a returning player, with the catalogue object and a purchase service that
// asks the player, as in a window.
class MenuShop : public ::testing::Test {
protected:
    void SetUp() override {
        // A static outlives the test that set it, so it is put back before the menu is built.
        GameManager1::make_weapon_selection = false;
        // Both services are registered before the scene is loaded, so they are there for whatever
        // the menu looks up as it starts.
        t.world().set_service(&ads);
        t.world().set_service<PurchaseService>(&service);
        t.store().set_int("language_selected", 1);
        t.world().scenes().add("1", 1, [](World& w) { w.create("mission"); });
        LevelData levels;
        levels.levels.resize(90);
        register_main_menu_scene(t.world(), levels);
        add_ads_obj(t.world());
        t.world().load_scene_now("main_menu");
        t.step();
    }
    // Members are destroyed in reverse order, so the service goes before the world does. Taking it
    // out here keeps the world from holding a pointer to a destroyed object.
    void TearDown() override { t.world().set_service<PurchaseService>(nullptr); }

    // A name that is not found counts as not shown, so an expectation of false also passes for a
    // misspelt or renamed object.
    bool shown(const char* name) {
        const Object* o = t.world().find(name);
        return o && o->active_in_hierarchy();
    }
    Object& offer(int tab, int i) {
        // Tabs and offers count from 0: tab 1, offer 2 is store_panel_box/page_1/offer_2. The
        // result is dereferenced unchecked, so the offer must exist.
        return *t.named("store_panel").transform().find("store_panel_box/page_" + std::to_string(tab) + "/offer_" + std::to_string(i));
    }
    int price(int tab, int i) { return offer(tab, i).get<purchase_meta>()->price; }
    void open_shop() {
        ASSERT_TRUE(t.press("store_btn"));
        t.step();
    }
    // Joins every entry of the store into one string, so comparing two results catches a change to
    // any key, not just to the one a test has in mind.
    std::string keys() {
        std::string all;
        for (const auto& e : t.store().entries()) all += e.key + "=" + std::to_string(e.int_value) + e.string_value + ";";
        return all;
    }

    TestWorld t;
    AdMediation ads{t.store()};
    // With Answer::ask a purchase stays open until the test presses a button on the sheet, which
    // lets it look at the state before the answer.
    LocalPurchaseService service{t.store(), t.world().log(), packs(), LocalPurchaseService::Answer::ask};
};

TEST_F(MenuShop, ExactCoinsBuyAndLeaveNothingOneShortOpensTheCoinPacksAndChangesNoKey) {
    const struct {
        int tab;  // 0 armour, 1 medic packs, 2 air strikes
        int offer;
        const char* count_key;
    } cases[] = {{1, 0, "medic_pack_count"}, {1, 2, "medic_pack_count"}, {2, 1, "air_strike_count"}, {0, 0, "armour_selected"}};
    open_shop();
    EXPECT_TRUE(shown("page_1")) << "the second tab opens first";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count_key);
        const int cost = price(c.tab, c.offer);
        ASSERT_TRUE(t.press("tab_" + std::to_string(c.tab)));
        t.store().set_int("total_coins", cost - 1);
        // Taken after the coins are set, so any difference later can only come from the refused
        // purchase.
        const std::string before = keys();
        ASSERT_TRUE(t.press(offer(c.tab, c.offer)));
        EXPECT_TRUE(shown("nec_panel"));
        EXPECT_EQ(keys(), before);
        // The prompt is closed before the second try; left open, it would fail the check below
        // that a paid purchase shows no prompt.
        ASSERT_TRUE(t.press("nec_ok_btn"));

        t.store().set_int("total_coins", cost);
        // Read anew for each case, because the two medic pack cases add to the same key and the
        // second starts from what the first left.
        const int count = t.store().get_int(c.count_key);
        ASSERT_TRUE(t.press(offer(c.tab, c.offer)));
        EXPECT_EQ(t.store().get_int("total_coins"), 0);
        EXPECT_FALSE(shown("nec_panel"));
        // Armour is not counted: buying offer 0 stores its index as the selected armour and marks
        // it as equipped.
        if (c.tab == 0) {
            EXPECT_EQ(t.store().get_int("armour_selected"), 0);
            EXPECT_EQ(t.store().get_int("armour_equipped"), 1);
        } else {
            EXPECT_EQ(t.store().get_int(c.count_key), count + offer(c.tab, c.offer).get<purchase_meta>()->number_of_items);
        }
    }
}

// Counts and coins changed outside the shop while it is open (another process, a purchase)
// are what a purchase adds to and spends from.
TEST_F(MenuShop, APurchaseReadsTheCountAndTheCoinsAfresh) {
    t.store().set_int("total_coins", 1000);
    t.store().set_int("medic_pack_count", 2);
    open_shop();
    store_selection& shop = *t.named("store_panel").get<store_selection>();
    ASSERT_EQ(shop.total_medi_pack, 2);
    // A second store on the same file writes past both the shop's own total and the store object
    // the test uses.
    SettingsStore other(t.store().file());
    other.set_int("medic_pack_count", 7);
    other.set_int("total_coins", 2000);
    const int cost = price(1, 1);
    ASSERT_TRUE(t.press(offer(1, 1)));
    // 7 + 3 = 10. A purchase working from the total the shop held since it opened would give 2 + 3
    // = 5.
    EXPECT_EQ(t.store().get_int("medic_pack_count"), 10);
    EXPECT_EQ(t.store().get_int("total_coins"), 2000 - cost);
    EXPECT_EQ(shop.total_medi_pack, 10);
}

TEST_F(MenuShop, BackReturnsToTheRecordedPanelOrElseTheWeaponSelection) {
    open_shop();
    ASSERT_TRUE(t.press("store_back_btn"));
    EXPECT_FALSE(shown("store_panel"));
    EXPECT_TRUE(shown("main_menu_panel"));

    open_shop();
    // Hiding the panel after the shop has recorded it forces the fallback, which the first round
    // above does not reach.
    t.named("main_menu_panel").set_active(false);
    ASSERT_TRUE(t.press("store_back_btn"));
    EXPECT_TRUE(shown("Weapon_Selection")) << "the recorded panel is no longer shown";
}

// A coin pack or the removal of ads asks on the sheet; only Buy gives it.
TEST_F(MenuShop, TheSheetGivesWhatWasBoughtOnlyWhenBought) {
    t.store().set_int("total_coins", 10);
    ASSERT_TRUE(t.press("coins_btn"));
    EXPECT_EQ(t.named("nec_panel").get<nec_selection>()->pack_coins_text_fields[1]->text, "1200");
    int expected = 10;
    // The expected coins go 10, 10, 1210, 2410: cancelling adds nothing, and the same pack can be
    // bought twice in a row.
    for (const char* answer : {"Cancel", "Buy", "Buy"}) {
        ASSERT_TRUE(t.press("pack_2_btn"));
        t.step();
        ASSERT_NE(service.awaiting_answer(), nullptr);
        EXPECT_EQ(t.store().get_int("total_coins"), expected) << "nothing changes before the answer";
        t.press_gui(answer);
        t.step(2);
        EXPECT_EQ(service.awaiting_answer(), nullptr);
        if (std::string(answer) == "Buy") expected += 1200;
        EXPECT_EQ(t.store().get_int("total_coins"), expected);
    }
    EXPECT_TRUE(t.logged("pack two"));
    // The two completed purchases have two ledger entries; a missing third shows that the
    // cancelled one left no entry.
    EXPECT_EQ(t.store().get_string("purchase_ledger_2"), "credited coins_pack_2");
    EXPECT_FALSE(t.store().has_key("purchase_ledger_3"));

    ASSERT_TRUE(t.press("nec_ok_btn"));
    t.named("main_menu").send_message("remove_ads");
    t.step();
    ASSERT_NE(service.awaiting_answer(), nullptr);
    EXPECT_FALSE(ads.ads_removed());
    t.press_gui("Buy");
    t.step(2);
    EXPECT_TRUE(ads.ads_removed());
}

// Buying the removal takes the cross-promotion banner and the ad buttons off the menu the player
// is looking at, and a second tap on a No ads button still on screen is not sold again.
TEST_F(MenuShop, TheRemovalTakesTheAdsOffTheMenuAtOnceAndIsNeverSoldTwice) {
    t.world().system<Device>().development_build = true;
    // SetUp has already loaded the menu, so it is loaded again to be built with the development
    // flag set.
    t.world().load_scene_now("main_menu");
    t.step();
    ASSERT_TRUE(shown("custom_banner"));
    ASSERT_TRUE(shown("no_ads_btn"));
    ASSERT_TRUE(t.press("no_ads_btn"));
    t.step();
    t.press_gui("Buy");
    t.step(2);
    ASSERT_TRUE(ads.ads_removed());
    EXPECT_FALSE(shown("custom_banner"));
    EXPECT_FALSE(shown("no_ads_btn"));
    EXPECT_FALSE(shown("free_coins_offer"));

    // The button is hidden by now, so the message goes straight to the menu to act as the second
    // tap.
    t.named("main_menu").send_message("remove_ads");
    t.step();
    EXPECT_EQ(service.awaiting_answer(), nullptr) << "the removal is not offered again";
    EXPECT_FALSE(t.store().has_key("purchase_ledger_2"));
}

// The shop over a running mission stops its time while shown; closing it starts it again only
// when the shop was the one to stop it.
class MissionShop : public mission_test::ShippedLevelOne {
protected:
    Object& shop() { return t.named("store_panel"); }
    // The shop is activated before it is told which panel to go back to, and only then is that
    // panel hidden. After the step the tests expect the time to be stopped.
    void open_from(Object& panel) {
        shop().set_active(true);
        shop().send_message("set_prev_panel", panel.ref());
        panel.set_active(false);
        t.step();
    }
};

TEST_F(MissionShop, PausesARunningMissionAndResumesItOnlyIfItPausedIt) {
    // All cases run in the same mission, so their order matters: the ended case loses the mission
    // and must stay last, since nothing in the loop starts it again.
    const struct {
        const char* before;  // "running", "paused" or "ended"
        const char* close;
        float scale_after;
    } cases[] = {{"running", "store_back_btn", 1.0f}, {"running", "store_play_btn", 1.0f},
                 {"paused", "store_back_btn", 0.0f}, {"ended", "store_back_btn", 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " " + c.close);
        Object& hud = *t.named("ingamegui").get<InGameGUI>()->ingame_penel.get();
        t.set_time_scale(std::string(c.before) == "paused" ? 0.0f : 1.0f);
        open_from(hud);
        EXPECT_TRUE(shop().get<store_selection>()->is_game_play);
        EXPECT_EQ(t.world().time().scale, 0.0f);
        // Here the mission ends while the shop is open. The shop did stop the time itself, yet
        // closing it must not set a finished mission running.
        if (std::string(c.before) == "ended") {
            t.named("ingamegui").get<GameManager>()->game_lost_called();
            t.set_time_scale(0.0f);
        }
        ASSERT_TRUE(t.press(c.close));
        EXPECT_FALSE(shop().active_in_hierarchy());
        EXPECT_EQ(t.world().time().scale, c.scale_after);
        // After a lost mission nothing is required of the HUD, so its return is checked only for
        // the other cases.
        if (std::string(c.before) != "ended") {
            EXPECT_TRUE(hud.active_in_hierarchy()) << "the panel the shop was opened from is back";
        }
    }
}

TEST_F(MissionShop, AMissionPurchaseTellsTheMissionItemsToCountAgain) {
    t.store().set_int("total_coins", 1000);
    t.store().set_int("air_strike_count", 0);
    open_from(*t.named("ingamegui").get<InGameGUI>()->ingame_penel.get());
    ASSERT_TRUE(t.press("tab_2"));
    Object& offer = *shop().transform().find("store_panel_box/page_2/offer_0");
    ASSERT_TRUE(t.press(offer));
    EXPECT_EQ(t.store().get_int("air_strike_count"), 1);
    // The mission's own total must follow the stored count. The test takes no step of its own
    // after the press, so the purchase itself has to pass the news on.
    EXPECT_EQ(t.named("ingamegui").get<InGameGUI>()->total_air_strikes, 1);
}

bool gui_has(TestWorld& t, const std::string& label) {
    for (const GuiItem& item : t.ui().gui().items()) {
        if (item.label == label) return true;
    }
    return false;
}

// The immediate-mode screens: their own offer tables, the prompt on too few coins, the counts
// read afresh, and the pause kept by who made it.
TEST_F(MissionShop, TheImmediateScreensSellTheirOffersAndPauseOnlyARunningMission) {
    // The two screens ask different prices for the same three kits, 325 and 800, which shows that
    // each reads its own table. The third case repeats the first with the time already stopped.
    const struct {
        bool first;  // store, else store1
        int price_of_three_medic_kits;
        bool already_paused;
    } cases[] = {{true, 325, false}, {false, 800, false}, {true, 325, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first ? "store" : "store1");
        Object& screens = t.named("store_screens");
        // The two classes have no common type for the conditional operator to pick, so one side is
        // cast to the base and the other converts to it.
        store_screen& screen = c.first ? static_cast<store_screen&>(*screens.get<store>()) : *screens.get<store1>();
        t.set_time_scale(c.already_paused ? 0.0f : 1.0f);
        t.store().set_int("total_coins", c.price_of_three_medic_kits - 1);
        t.store().set_int("medic_pack_count", 1);
        // Setting this flag is what opens the screen; Back clears it again.
        screen.is_store_selected = true;
        t.step(2);
        EXPECT_EQ(t.world().time().scale, 0.0f);
        // Armour and More games are found on the first screen only, so their absence is checked on
        // the second.
        EXPECT_EQ(gui_has(t, "Armour"), c.first);
        EXPECT_EQ(gui_has(t, "More games"), c.first);
        t.press_gui("3 medic kits");
        t.step(2);
        EXPECT_TRUE(gui_has(t, "Not enough coins"));
        EXPECT_EQ(t.store().get_int("total_coins"), c.price_of_three_medic_kits - 1);
        EXPECT_EQ(t.store().get_int("medic_pack_count"), 1);
        t.press_gui("OK");
        t.step(2);

        t.store().set_int("total_coins", c.price_of_three_medic_kits);
        SettingsStore(t.store().file()).set_int("medic_pack_count", 4);  // changed behind the screen
        t.press_gui("3 medic kits");
        t.step(2);
        EXPECT_EQ(t.store().get_int("total_coins"), 0);
        // 4 + 3 = 7. Adding to the 1 that was stored when the screen opened would give 4.
        EXPECT_EQ(t.store().get_int("medic_pack_count"), 7);
        EXPECT_EQ(t.named("ingamegui").get<InGameGUI>()->total_medic_packs, 7) << "the mission counts again";
        t.press_gui("Back");
        t.step(2);
        EXPECT_FALSE(screen.is_store_selected);
        // Closing restarts the time only where the screen had stopped it; in the third case it
        // stays at 0.
        EXPECT_EQ(t.world().time().scale, c.already_paused ? 0.0f : 1.0f);
    }
}

}  // namespace
}  // namespace bc
