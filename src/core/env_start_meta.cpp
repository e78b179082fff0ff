/*
 * Chooses a sky index, then writes the matching sky, ambient colour and fog into the render
 * settings held by Media. Choosing and applying are separate steps, and the second tolerates an
 * index that fits neither list. With the seq type nothing is applied at start, though fog_settings
 * can still draw a new density later.
 */
#include "core/env_start_meta.h"

#include "core/GameManager.h"
#include "core/array_start_pos.h"
#include "platform/media/media.h"

namespace bc {

namespace {

bool in_range(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace

void env_start_meta::start() {
    if (start_effects_type == start_effects::seq) return;
    apply_look(pick_sky());
}

int env_start_meta::pick_sky() {
    const int random_pick = world().random().range(0, static_cast<int>(skyboxes.size()));
    const int level = GameManager::level_no;
    const bool listed = in_range(level, public_seq_array.size());
    switch (start_effects_type) {
        case start_effects::random_after:
            // The limit is inclusive: with random_after_no 5, level 5 takes its listed entry and
            // level 6 the random pick.
            if (random_after_no >= level && listed) return public_seq_array[static_cast<std::size_t>(level)];
            return random_pick;
        case start_effects::public_seq:
            if (listed && public_seq_array[static_cast<std::size_t>(level)] != -1) {
                return public_seq_array[static_cast<std::size_t>(level)];
            }
            return random_pick;
        default:
            return random_pick;
    }
}

void env_start_meta::apply_look(int sky) {
    RenderSettings& look = world().system<Media>().render_settings;
    const bool has_colour = in_range(sky, ambient_color.size());
    // An index out of range or an empty entry leaves the current sky in place. The colour is
    // checked apart because the two lists may differ in length.
    if (in_range(sky, skyboxes.size()) && !skyboxes[static_cast<std::size_t>(sky)].empty()) {
        look.sky = skyboxes[static_cast<std::size_t>(sky)];
    }
    if (has_colour) look.ambient_light = ambient_color[static_cast<std::size_t>(sky)];
    if (fog_value != fog_checker::use_fog) return;
    if (has_colour) look.fog_color = ambient_color[static_cast<std::size_t>(sky)];
    look.fog = true;
    look.fog_density = world().random().range(fog_intial_value, fog_final_value);
    const bool checks_level = start_effects_type == start_effects::random || start_effects_type == start_effects::random_after;
    // Replaces the density just drawn, and only for the two random types.
    if (checks_level && level_keeps_lowest_fog()) look.fog_density = fog_intial_value;
}

bool env_start_meta::level_keeps_lowest_fog() const {
    const array_start_pos* record = array_start_pos::in_scene(world());
    return record && record->should_not_fog;
}

void env_start_meta::fog_settings() {
    if (fog_value != fog_checker::use_fog) return;
    world().system<Media>().render_settings.fog_density = world().random().range(fog_intial_value, fog_final_value);
}

}  // namespace bc
