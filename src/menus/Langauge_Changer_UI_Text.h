#pragma once

#include <string>

#include "platform/engine/world.h"

namespace bc {

// A label translated by the game's own text table: its first text is the key, and each time it
// is enabled it shows that key's translation in the current language.
class Langauge_Changer_UI_Text : public Behaviour {
    BC_BEHAVIOUR(Langauge_Changer_UI_Text, Behaviour)

public:
    std::string temp;
    bool save_orignal_word = false;

    void on_enable() override;
};
BC_MESSAGES(Langauge_Changer_UI_Text)

}  // namespace bc
