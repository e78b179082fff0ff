#pragma once

#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/scroll_view.h"

namespace bc {

// Scrolls the level list, each time it is shown, towards its end until the button of the newest
// open level touches the middle marker `mid_coll`; then only keeps the list within its ends.
// Only that button keeps its contact box while the list moves, so no earlier button stops it.
// The list's coordinate is its content offset in design units (y down), the buttons' their
// place on the content: moving the list to minus a button's coordinate brings that button to
// the view's edge.
class levelSelection_Scroll : public Behaviour {
    BC_BEHAVIOUR(levelSelection_Scroll, Behaviour)

public:
    enum class selectType { HORIZONTAL = 0, VERTICAL = 1 };
    // How near (design units, along the scroll axis) button n must come to the marker.
    static constexpr float contact_distance = 0.2f;
    static constexpr float aiming_speed = 0.2f;
    static constexpr float settled_speed = 10.0f;

    selectType Scroll_Type = selectType::HORIZONTAL;
    ObjectRef mid_coll;
    // The open look of each level button; index = level number, element 0 unused.
    std::vector<ObjectRef> unlocked;
    Ref<ScrollView> panel;
    // The list's buttons in order, first to last.
    std::vector<ObjectRef> bttn;

    void StartDrag();
    void EndDrag();

    void on_enable() override;
    void on_disable() override;
    void update() override;

    // Whether open button j (from 1) has its contact box now; false for any other index.
    bool has_collider(int j) const;
    // The size of open button j's contact box while it has one; zero otherwise.
    Vec2 collider_size(int j) const;
    // The blend factor of one move this frame.
    static float blend_factor(float frame_time, float time_scale, float speed);

private:
    // A button's 2D body and contact box, which the list's movement may take away and give back.
    struct contact {
        bool rigid_body = true;
        bool collider = true;
        Vec2 box{0.0f};
    };

    void check_contact();
    void aim_at_last_button();
    void keep_within_ends();
    // Blends the list's coordinate towards `target`; false when the list could not move.
    bool move_towards(float target);
    float list_coordinate() const;
    float button_coordinate(const ObjectRef& button) const;
    contact* contact_of(int j);

    bool dragging = false;
    int unlocked_level_number = 1;
    float coll_size_x = 0.0f;
    float coll_size_y = 0.0f;
    float speed = aiming_speed;
    bool start = false;
    std::vector<contact> contacts_;
};
BC_MESSAGES(levelSelection_Scroll, BC_HANDLER(levelSelection_Scroll, StartDrag), BC_HANDLER(levelSelection_Scroll, EndDrag))

}  // namespace bc
