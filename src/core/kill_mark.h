#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace bc {

// Marks each kill on the heads-up display for about a second: a red cross and "KILL" ("KILL x2"
// for two kills while the mark is up). A kill is a soldier retagged "dead_soldier", whoever
// killed it; the mark watches the tags through the world rather than depending on the soldier,
// and looks again only in frames in which some tag changed.
class kill_mark : public Behaviour {
    BC_BEHAVIOUR(kill_mark, Behaviour)

public:
    static constexpr const char* dead_tag = "dead_soldier";
    static constexpr float show_seconds = 1.0f;

    // Shown while the mark is up: the cross and the label are inside it.
    ObjectRef mark;
    Ref<Text> kill_text;
    // Kills in this mission.
    int kills = 0;

    void start() override;
    void update() override;

private:
    // How many soldiers turned dead since the last look.
    int count_new_kills();
    void show(int new_kills);

    std::uint64_t seen_tag_changes_ = 0;
    // The dead soldiers already counted, until they are removed.
    std::vector<ObjectRef> counted_;
    bool showing_ = false;
    int shown_kills_ = 0;
    double hide_at_ = 0.0;
};
BC_MESSAGES(kill_mark)

}  // namespace bc
