#include "core/kill_mark.h"

#include <algorithm>
#include <string>

namespace bc {

// Soldiers dead before the mark began (a scene built with them) are no kills of this mission.
void kill_mark::start() {
    seen_tag_changes_ = world().tag_changes();
    for (Object* dead : world().find_all_with_tag(dead_tag)) counted_.push_back(dead->ref());
}

void kill_mark::update() {
    if (world().tag_changes() != seen_tag_changes_) {
        seen_tag_changes_ = world().tag_changes();
        if (const int new_kills = count_new_kills(); new_kills > 0) show(new_kills);
    }
    if (showing_ && world().time().real_now >= hide_at_) {
        showing_ = false;
        shown_kills_ = 0;
        set_shown(mark, false);
    }
}

int kill_mark::count_new_kills() {
    std::erase_if(counted_, [](const ObjectRef& dead) {
        const Object* o = dead.get();
        return !o || !o->compare_tag(dead_tag);
    });
    int new_kills = 0;
    for (Object* dead : world().find_all_with_tag(dead_tag)) {
        const bool known = std::any_of(counted_.begin(), counted_.end(), [dead](const ObjectRef& r) { return r.get() == dead; });
        if (known) continue;
        counted_.push_back(dead->ref());
        ++new_kills;
    }
    return new_kills;
}

// Real time, like the hit marker: a kill in slow motion is marked for as long as any other.
void kill_mark::show(int new_kills) {
    kills += new_kills;
    shown_kills_ += new_kills;
    set_text(kill_text, shown_kills_ > 1 ? "KILL x" + std::to_string(shown_kills_) : std::string("KILL"));
    set_shown(mark, true);
    showing_ = true;
    hide_at_ = world().time().real_now + show_seconds;
}

}  // namespace bc
