#pragma once

#include "core/InGameGUI.h"
#include "platform/engine/world.h"

namespace bc {

// The mission items the player owns: air strikes (an automatic guided shot at the nearest
// head, and on island levels the jet's fly-over), medic kits (a steady aim for the rest of
// the mission) and shields (shown only). The counts live in the settings store.
class store_item_controller : public Behaviour {
    BC_BEHAVIOUR(store_item_controller, Behaviour)

public:
    // The jet that an air strike on an island level sends over the field.
    static constexpr const char* jet_template = "air_strike_jet";

    ObjectRef player;
    Ref<InGameGUI> gui_script;
    int air_strike_count = 0;
    int medic_pack_count = 0;
    int shield_count = 0;

    void calculate_variable_values();
    void set_gui_values();
    void bombard_enemies();
    void consume_air_strike();
    void use_medic_kit();

    void awake() override;
    void on_enable() override;

private:
    void find_player();
    // Whether the guided shot would fire now: the mission is being played, no automatic shot
    // is under way, and there is a player, a guided-shot controller and a head to aim at. An
    // air strike that cannot fire is kept.
    bool guided_shot_ready() const;
    void send_jet();

    bool enabled_once_ = false;
};
BC_MESSAGES(store_item_controller, BC_HANDLER(store_item_controller, calculate_variable_values),
            BC_HANDLER(store_item_controller, set_gui_values), BC_HANDLER(store_item_controller, bombard_enemies),
            BC_HANDLER(store_item_controller, consume_air_strike), BC_HANDLER(store_item_controller, use_medic_kit))

}  // namespace bc
