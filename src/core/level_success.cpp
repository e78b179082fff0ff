#include "core/level_success.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "platform/services/settings_store.h"

namespace bc {

namespace {

// The star strings' layout, as the level selection reads them: 30 levels per mission, one
// digit per level from position 1; character 0 is never used.
constexpr int levels_per_mission = 30;
constexpr std::size_t star_string_length = 101;
constexpr int max_stars = 3;

const char* star_key(int mission) {
    if (mission == 0) return "stars_value1";
    if (mission == 1) return "stars_value2";
    return "stars_value3";
}

// A won level earns one star and one more for each other goal met, three at most.
int count_stars(bool is_score_reached, bool is_more_rings_reached, bool is_add_bullets_reached, bool is_time_saved) {
    if (!is_score_reached) return 0;
    const int extra = int(is_more_rings_reached) + int(is_add_bullets_reached) + int(is_time_saved);
    return std::min(max_stars, 1 + extra);
}

// Minutes and seconds as the mission clock shows them: 75 s reads "01:15".
std::string clock_text(float seconds) {
    const long minutes = std::lround(std::floor(seconds / 60.0f));
    const long rest = std::lround(std::fmod(seconds, 60.0f));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, rest);
    return text;
}

void show(const Ref<Text>& widget, const std::string& value) {
    if (Text* text = widget.get()) text->text = value;
}

}  // namespace

void level_success::awake() {
    if (Object* sound = world().find_with_tag("interactive_sound")) sound_player = sound->ref();
}

void level_success::on_enable() { play_entry_effect(); }

void level_success::set_game_values(bool is_score_reached, bool is_more_rings_reached, bool is_add_bullets_reached,
                                    bool is_time_saved, int total_score, int coins_earned) {
    level_no = GameManager::level_no;
    copy_level_goals();
    show_level_goals();
    show(coins, std::to_string(coins_earned));
    show(total_scores, std::to_string(total_score));
    star_counter = count_stars(is_score_reached, is_more_rings_reached, is_add_bullets_reached, is_time_saved);
    set_stars(star_counter);
    if (object().active_in_hierarchy()) play_entry_effect();
}

void level_success::copy_level_goals() {
    if (Object* env = world().find_with_tag("env")) {
        if (array_start_pos* record = env->get<array_start_pos>()) env_meta_script = record->ref<array_start_pos>();
    }
    const array_start_pos* record = env_meta_script.get();
    if (!record) {
        world().log().write("level_success: no level configuration (tag env) to show");
        return;
    }
    req_score = record->require_score;
    add_bullets = record->save_bullets;
    more_ring = record->more_than_rings;
    more_ring_no = record->more_than_value;
    time_of_star = record->star_time;
}

void level_success::show_level_goals() {
    show(score_req_text, std::to_string(req_score));
    show(miss_bullets_text, std::to_string(add_bullets));
    show(more_than_rings_text, std::to_string(more_ring));
    show(more_than_rings_no_text, std::to_string(more_ring_no));
    show(remaining_time, clock_text(time_of_star));
}

void level_success::set_stars(int number_of_stars) {
    if (level_no < 1) {
        world().log().write("level_success: no level number to store stars for");
        return;
    }
    SettingsStore* store = world().service<SettingsStore>();
    if (!store) {
        world().log().write("level_success: no settings store to keep stars in");
        return;
    }
    const int stars = std::clamp(number_of_stars, 0, max_stars);
    const int mission = (level_no - 1) / levels_per_mission;
    const int position = level_no - levels_per_mission * mission;
    const char* key = star_key(mission);

    std::string digits = store->get_string(key);
    if (digits.size() < star_string_length) digits.resize(star_string_length, '0');
    const char stored = digits[static_cast<std::size_t>(position)];
    const int stored_stars = (stored >= '0' && stored <= '9') ? stored - '0' : 0;
    if (stored_stars >= stars) return;
    store->set_string(key, change_char_in_string(digits, static_cast<char>('0' + stars), position));
}

std::string level_success::change_char_in_string(std::string string_to_change, char char_to_insert, int pos_of_char) {
    if (pos_of_char >= 0 && static_cast<std::size_t>(pos_of_char) < string_to_change.size()) {
        string_to_change[static_cast<std::size_t>(pos_of_char)] = char_to_insert;
    }
    return string_to_change;
}

void level_success::play_entry_effect() {
    stop_sequence(entry_effect_sequence);
    entry_effect_sequence = start_sequence(entry_effect());
}

Task level_success::entry_effect() {
    co_await wait_real_seconds{entry_effect_seconds};
    is_effect_completed = true;
}

}  // namespace bc
