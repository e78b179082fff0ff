/*
 * Turns a mission's result flags into stars, shows them beside the level's goals and keeps the
 * best count per level in the settings store. set_game_values drives this: it takes the level
 * number and goals first, because the texts and the stored stars depend on them, then counts,
 * stores and animates. The entry effect reads its values from members, so it can start when the
 * panel is enabled or when values reach a panel already active. Stars are kept as digits in
 * strings, and a lower result never replaces a higher one.
 */
#include "core/level_success.h"

#include <algorithm>
#include <utility>

#include "core/GameManager.h"
#include "core/time_controller.h"
#include "platform/services/settings_store.h"

namespace bc {

namespace {

// The star strings' layout, as the level selection reads them: 30 levels per mission, one
// digit per level from position 1; character 0 is never used.
constexpr int levels_per_mission = 30;
constexpr std::size_t star_string_length = 101;
constexpr int max_stars = 3;

// Subtracting 1 first keeps the last level of a mission in it: level 30 gives 29 / 30 = 0, level
// 31 gives 30 / 30 = 1.
int mission_of(int level_no) { return (level_no - 1) / levels_per_mission; }

const char* star_key(int level_no) {
    const int mission = mission_of(level_no);
    if (mission == 0) return "stars_value1";
    if (mission == 1) return "stars_value2";
    return "stars_value3";
}

// Positions restart at 1 in each mission: level 31 gives 31 - 30 = 1 and level 60 gives 60 - 30 =
// 30.
std::size_t star_position(int level_no) {
    return static_cast<std::size_t>(level_no - levels_per_mission * mission_of(level_no));
}

// The stars a digit of a star string stands for; anything but a digit, or no character, is none.
int stars_at(const std::string& digits, std::size_t position) {
    if (position >= digits.size()) return 0;
    const char stored = digits[position];
    return (stored >= '0' && stored <= '9') ? stored - '0' : 0;
}

}  // namespace

int level_success::count_stars(bool is_score_reached, bool is_more_rings_reached, bool is_add_bullets_reached,
                               bool is_time_saved) {
    // Missing the score voids the other goals. Reaching it is worth one star and each extra goal
    // one more, up to the cap: two extras already give 3, and the third adds nothing.
    if (!is_score_reached) return 0;
    const int extra = int(is_more_rings_reached) + int(is_add_bullets_reached) + int(is_time_saved);
    return std::min(max_stars, 1 + extra);
}

const Colour level_success::lit_star{1.0f, 0.80f, 0.15f, 1.0f};
const Colour level_success::unlit_star{0.35f, 0.37f, 0.42f, 1.0f};

void level_success::awake() {
    if (Object* sound = world().find_with_tag("interactive_sound")) sound_player = sound->ref();
}

void level_success::on_enable() { play_entry_effect(); }

void level_success::set_game_values(bool is_score_reached, bool is_more_rings_reached, bool is_add_bullets_reached,
                                    bool is_time_saved, int total_score, int coins_earned) {
    // Must precede set_stars, which files the result under this number.
    level_no = GameManager::level_no;
    copy_level_goals();
    show_level_goals();
    coins_earned_ = coins_earned;
    set_text(coins, std::to_string(coins_earned));
    set_text(total_scores, std::to_string(total_score));
    set_text(your_score_text, std::to_string(total_score));
    show_marks(is_score_reached, is_more_rings_reached, is_add_bullets_reached, is_time_saved);
    star_counter = count_stars(is_score_reached, is_more_rings_reached, is_add_bullets_reached, is_time_saved);
    set_stars(star_counter);
    // An active panel had its on_enable before these values arrived, so the effect is restarted
    // with them. An inactive one plays it when it is enabled.
    if (object().active_in_hierarchy()) play_entry_effect();
}

void level_success::show_player_values(int good_shots, int bonus_bullets, float time_left) {
    set_text(your_rings_text, std::to_string(good_shots));
    set_text(your_bullets_text, std::to_string(bonus_bullets));
    set_text(your_time_text, clock_text(time_left));
}

void level_success::show_marks(bool is_score_reached, bool is_more_rings_reached, bool is_add_bullets_reached,
                               bool is_time_saved) {
    const Colour green{0.30f, 0.85f, 0.35f, 1.0f};
    const Colour red{1.0f, 0.30f, 0.25f, 1.0f};
    // Pairs each mark with its flag by pointer, so the loop works on the members themselves; a
    // mark that is not set is skipped.
    const std::pair<Ref<Text>*, bool> marks[] = {{&score_mark, is_score_reached},
                                                 {&rings_mark, is_more_rings_reached},
                                                 {&bullets_mark, is_add_bullets_reached},
                                                 {&time_mark, is_time_saved}};
    for (const auto& [mark, met] : marks) {
        if (Text* t = mark->get()) {
            t->text = met ? tick : cross;
            t->colour = met ? green : red;
        }
    }
}

void level_success::light_stars(int lit) {
    for (std::size_t i = 0; i < star_icons.size(); ++i) {
        // Icons light from the front: with lit at 2, indices 0 and 1 are lit and the rest unlit.
        if (Text* star = star_icons[i].get()) star->colour = static_cast<int>(i) < lit ? lit_star : unlit_star;
    }
}

void level_success::copy_level_goals() {
    // When no record is in the scene, the reference from an earlier call is kept and tried. If
    // that is empty too, the goals keep their previous values.
    if (array_start_pos* record = array_start_pos::in_scene(world())) env_meta_script = record->ref<array_start_pos>();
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
    set_text(score_req_text, std::to_string(req_score));
    set_text(miss_bullets_text, std::to_string(add_bullets));
    set_text(more_than_rings_text, std::to_string(more_ring));
    set_text(more_than_rings_no_text, std::to_string(more_ring_no));
    set_text(remaining_time, clock_text(time_of_star));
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
    // Skips the store update when there is nothing to gain. A count of 0 or less always ends here,
    // since the stored value is at least 0.
    if (stored_stars(*store, level_no) >= std::clamp(number_of_stars, 0, max_stars)) return;
    store->update([&](SettingsStore::Editor& progress) { keep_best_stars(progress, level_no, number_of_stars); });
}

// Works on an open edit, so it can be part of a larger update, and checks the best count again
// against the edit's own data. For level 35 with 2 stars it takes "stars_value2", position 35 - 30
// = 5, and writes '2' there unless the digit is already 2 or more.
void level_success::keep_best_stars(SettingsStore::Editor& progress, int level_no, int number_of_stars) {
    if (level_no < 1) return;
    const int stars = std::clamp(number_of_stars, 0, max_stars);
    const std::size_t position = star_position(level_no);
    const char* key = star_key(level_no);

    std::string digits = progress.get_string(key);
    // A missing or short string is padded with '0', meaning no stars, so the position exists
    // before it is written; a longer one is left as it is.
    if (digits.size() < star_string_length) digits.resize(star_string_length, '0');
    if (stars_at(digits, position) >= stars) return;
    progress.set_string(key, change_char_in_string(digits, static_cast<char>('0' + stars), static_cast<int>(position)));
}

int level_success::stored_stars(const SettingsStore& store, int level_no) {
    // Level 0 or below has no position in the strings and reads as no stars.
    if (level_no < 1) return 0;
    return stars_at(store.get_string(star_key(level_no)), star_position(level_no));
}

std::string level_success::change_char_in_string(std::string string_to_change, char char_to_insert, int pos_of_char) {
    // A position outside the string returns it unchanged instead of growing it.
    if (pos_of_char >= 0 && static_cast<std::size_t>(pos_of_char) < string_to_change.size()) {
        string_to_change[static_cast<std::size_t>(pos_of_char)] = char_to_insert;
    }
    return string_to_change;
}

void level_success::play_entry_effect() {
    // Two runs at once would both write the same stars and coin text, so the old one is stopped
    // first.
    stop_sequence(entry_effect_sequence);
    entry_effect_sequence = start_sequence(entry_effect());
}

// The coins count up from 0 while the stars earned light one after another; in real time,
// so a slowed or paused game cannot hold the results up.
Task level_success::entry_effect() {
    light_stars(0);
    set_text(coins, "0");
    // The time is split into max_stars + 1 = 4 equal steps, one more than there are stars, so the
    // coins still climb after the third star.
    const float step = entry_effect_seconds / static_cast<float>(max_stars + 1);
    for (int i = 1; i <= max_stars + 1; ++i) {
        co_await wait_real_seconds{step};
        light_stars(std::min(i, star_counter));
        // Multiplies before dividing, and in long long so that a large sum cannot overflow. 10
        // coins show as 2, 5, 7 and 10: the last step is 10 * 4 / 4, so rounding never loses a
        // coin.
        const long long shown = static_cast<long long>(coins_earned_) * i / (max_stars + 1);
        set_text(coins, std::to_string(shown));
    }
    // Reached only by a run that plays to its end, not by one stopped for a restart.
    is_effect_completed = true;
}

}  // namespace bc
