#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/colour.h"

namespace bc {

enum class start_effects { random = 0, random_after = 1, public_seq = 2, seq = 3 };
enum class fog_checker { use_fog = 0, no_fog = 1 };

// The look of an environment when it starts: a sky and its ambient colour, picked at random
// or from a per-level sequence, and a fog density.
class env_start_meta : public Behaviour {
    BC_BEHAVIOUR(env_start_meta, Behaviour)

public:
    // Sky entries the front end draws.
    std::vector<std::string> skyboxes;
    // Ambient (and fog) colour of each sky, same indexing.
    std::vector<Colour> ambient_color;
    // Sky by level number; -1 keeps the random pick.
    std::vector<int> public_seq_array;
    // With random_after, the sequence is used up to this level number.
    int random_after_no = 0;
    start_effects start_effects_type = start_effects::random;
    fog_checker fog_value = fog_checker::use_fog;

    // With use_fog, a new random fog density in the range.
    void fog_settings();

    void start() override;

private:
    int pick_sky();
    void apply_look(int sky);
    bool level_keeps_lowest_fog() const;

    float fog_intial_value = 0.00025f;
    float fog_final_value = 0.0008f;
};
BC_MESSAGES(env_start_meta, BC_HANDLER(env_start_meta, fog_settings))

}  // namespace bc
