#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/picture.h"

namespace bc {

// The player's profile: the name field and the continent choice list, one option per flag
// picture. A flag picture's name is its continent's, after an optional prefix and a dot. The
// field shows the stored name; a name left empty (or only spaces) keeps the one before, and a
// name typed but not confirmed when the panel closes is kept as if confirmed.
class Getting_Input : public Behaviour {
    BC_BEHAVIOUR(Getting_Input, Behaviour)

public:
    Ref<Dropdown> dropdown;
    Ref<InputField> name_field;
    std::vector<std::shared_ptr<Picture>> flags;

    void on_enable() override;
    void on_disable() override;

    // The continent choice; an index with no flag is ignored.
    void Dropdown_indexChanged(int index);
    // The name field's end of editing: stores the name without its leading and trailing spaces.
    void GetInput(const std::string& data);

    // The continent a flag picture's name stands for: the part after its first dot, or the
    // whole name when it has none.
    static std::string continent_of(const std::string& flag_name);

private:
    void load_stored_profile(Dropdown& list);
    void show_name(const std::string& name);

    bool enabled_once_ = false;
    // The name the field showed when last set, to tell a name typed since.
    std::string shown_name_;
};
BC_MESSAGES(Getting_Input, BC_HANDLER(Getting_Input, Dropdown_indexChanged), BC_HANDLER(Getting_Input, GetInput))

}  // namespace bc
