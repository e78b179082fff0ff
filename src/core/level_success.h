#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/array_start_pos.h"
#include "platform/engine/world.h"
#include "platform/services/settings_store.h"
#include "platform/ui/text.h"

namespace bc {

// The results panel of a won mission: the level's goals beside the score and the coins
// earned; it also keeps the star strings up to date.
class level_success : public Behaviour {
    BC_BEHAVIOUR(level_success, Behaviour)

public:
    // The panel's entry effect has finished; cleared by the mission rules at a win.
    static inline bool is_effect_completed = true;
    // Real seconds the entry effect lasts; real time, so a paused game cannot hold it up.
    static constexpr float entry_effect_seconds = 1.0f;

    Ref<array_start_pos> env_meta_script;
    int req_score = 0;
    int more_ring = 0;
    int more_ring_no = 0;
    int add_bullets = 0;
    float time_of_star = 0.0f;
    int level_no = 0;
    ObjectRef sound_player;
    Ref<Text> score_req_text;
    Ref<Text> miss_bullets_text;
    Ref<Text> more_than_rings_text;
    Ref<Text> more_than_rings_no_text;
    Ref<Text> remaining_time;
    Ref<Text> coins;
    Ref<Text> total_scores;
    // The star row, lit one after another up to the stars earned.
    std::vector<Ref<Text>> star_icons;
    // "Yours" beside each goal (score, good shots, bonus bullets, time left), and the tick or
    // cross saying whether the goal was met.
    Ref<Text> your_score_text;
    Ref<Text> your_rings_text;
    Ref<Text> your_bullets_text;
    Ref<Text> your_time_text;
    Ref<Text> score_mark;
    Ref<Text> rings_mark;
    Ref<Text> bullets_mark;
    Ref<Text> time_mark;
    static constexpr const char* tick = "\u2713";
    static constexpr const char* cross = "\u2717";
    static const Colour lit_star;
    static const Colour unlit_star;

    void set_game_values(bool is_score_reached, bool is_more_rings_reached, bool is_add_bullets_reached,
                         bool is_time_saved, int total_score, int coins_earned);
    // The player's side of the goals, shown beside the level's; set before set_game_values.
    void show_player_values(int good_shots, int bonus_bullets, float time_left);
    // Keeps the better of the stored digit of `level_no` and `number_of_stars` (0 to 3).
    void set_stars(int number_of_stars);
    // The same as part of a larger update of the store.
    static void keep_best_stars(SettingsStore::Editor& progress, int level_no, int number_of_stars);
    // The stars the star strings hold for `level_no`; 0 for a level never won or no level.
    static int stored_stars(const SettingsStore& store, int level_no);
    // A won level earns one star and one more for each other goal met, three at most.
    static int count_stars(bool is_score_reached, bool is_more_rings_reached, bool is_add_bullets_reached,
                           bool is_time_saved);
    static std::string change_char_in_string(std::string string_to_change, char char_to_insert, int pos_of_char);

    void awake() override;
    void on_enable() override;

private:
    void copy_level_goals();
    void show_level_goals();
    void show_marks(bool is_score_reached, bool is_more_rings_reached, bool is_add_bullets_reached,
                    bool is_time_saved);
    void light_stars(int lit);
    void play_entry_effect();
    Task entry_effect();

    int star_counter = 0;
    int coins_earned_ = 0;
    std::shared_ptr<SequenceControl> entry_effect_sequence;
};
BC_MESSAGES(level_success)

}  // namespace bc
