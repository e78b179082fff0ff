#include "menus/in_app_purchases.h"

#include "ads/ad_policy.h"
#include "ads/can_enable.h"

#include "menus/nec_selection.h"
#include "menus/purchase_succeeded.h"
#include "platform/services/ad_mediation.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui.h"

namespace bc {

namespace {

const Colour sheet_colour{0.10f, 0.12f, 0.16f, 0.97f};
const Colour shade_colour{0.0f, 0.0f, 0.0f, 0.6f};

}  // namespace

PurchaseService* in_app_purchases::service() const { return world().service<PurchaseService>(); }

void in_app_purchases::awake() {
    if (PurchaseService* s = service()) s->set_delivery(this);
}

void in_app_purchases::on_destroy() {
    if (PurchaseService* s = service()) s->set_delivery(nullptr);
}

void in_app_purchases::get_callback_gameobject(Object* panel) { callback_gameobject = panel ? panel->ref() : ObjectRef{}; }

void in_app_purchases::buy(const std::string& product_id) {
    if (PurchaseService* s = service()) s->request(product_id);
}

// The removal is for good: a player who has it is never asked to pay for it again.
void in_app_purchases::buy_remove_ads() {
    const AdMediation* ads = world().service<AdMediation>();
    if (ads && ads->ads_removed()) {
        world().log().write("Ads are already removed; the removal is not sold again");
        return;
    }
    buy("remove_ads");
}

void in_app_purchases::get_values_of_coins() {
    PurchaseService* s = service();
    Object* panel = callback_gameobject.get();
    nec_selection* packs = panel ? panel->get<nec_selection>() : nullptr;
    if (!s || !packs) return;
    for (int n = 1; n <= nec_selection::packs; ++n) {
        for (const PurchaseProduct& p : s->products()) {
            if (p.id == "coins_pack_" + std::to_string(n)) packs->set_pack(n, p.coins, p.price);
        }
    }
    packs->show_pack_values();
}

void in_app_purchases::deliver_coins(int coins, const LedgerMark& mark) {
    // Without its receiver the purchase stays confirmed in the ledger and a later start credits it.
    if (purchase_succeeded* receiver = object().get<purchase_succeeded>()) {
        receiver->credit_coins(coins, mark);
    } else {
        world().log().write("purchase_succeeded not found beside the purchase service");
    }
}

void in_app_purchases::deliver_remove_ads(const LedgerMark& mark) {
    if (AdMediation* ads = world().service<AdMediation>()) {
        ads->remove_ads(mark);
        // The package takes its own banner away; the cross-promotion banner and the buttons
        // that go with ads (No ads, Free coins) go at once too, not at the next scene.
        ad_policy::hide_banner(world());
        for (can_enable* button : world().find_all<can_enable>()) button->disable_obj();
    } else {
        world().log().write("No ad mediation to remove the ads");
    }
}

// The confirmation sheet. The shade over the whole design space is a button that does nothing,
// so a tap beside the sheet reaches no widget under it.
void in_app_purchases::on_gui() {
    PurchaseService* s = service();
    const PurchaseProduct* product = s ? s->awaiting_answer() : nullptr;
    if (!product) return;
    Gui& gui = world().system<Ui>().gui();
    gui.colour = shade_colour;
    gui.button({0, 0, 1280, 800}, "");
    gui.colour = sheet_colour;
    gui.box({340, 230, 600, 340}, "");
    gui.colour = Colour{1.0f};
    gui.label({370, 250, 540, 60}, "Confirm your purchase");
    gui.label({370, 320, 540, 60}, product->title);
    gui.label({370, 380, 540, 60}, product->price);
    if (gui.button({380, 470, 240, 76}, "Buy")) {
        s->answer(true);
    } else if (gui.button({660, 470, 240, 76}, "Cancel")) {
        s->answer(false);
    }
}

}  // namespace bc
