#pragma once

#include <string>

#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace bc {

class SettingsStore;

// Tells the player when progress is not safe: what opening the store ran into, until the player
// dismisses it, and a save the disk refused, for as long as that change waits to be saved.
// Every scene builds one last, so it lies over every panel.
class progress_notice : public Behaviour {
    BC_BEHAVIOUR(progress_notice, Behaviour)

public:
    // The open problem the player dismissed; it stays dismissed in every later scene of the run.
    static inline std::string dismissed_open_problem;

    ObjectRef panel;
    Ref<Text> message;
    // Offered while there is something to dismiss: a save failure goes only once saved.
    ObjectRef ok_button;

    void ok_pressed();

    void update() override;

private:
    void show(const SettingsStore& store, bool open_trouble, bool save_trouble);

    bool shows_open_trouble = false;
    bool shows_save_trouble = false;
    std::string shown_write_problem;
};
BC_MESSAGES(progress_notice, BC_HANDLER(progress_notice, ok_pressed))

}  // namespace bc
