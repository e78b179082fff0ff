/*
 * Places an object at an offset from its resting place and closes the gap over the next updates.
 * begin_slide takes the resting place from wherever the object stands, and update turns
 * incrementStep into a share of the distance still left.
 */
#include "weapon/curveMove.h"

#include "platform/ui/widget.h"

namespace bc {

float curve::evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const key& a = keys[i - 1];
        const key& b = keys[i];
        if (time > b.time) continue;
        const float span = b.time - a.time;
        // At time 0.25 between keys (0, 0) and (1, 1) the span is 1 and the result 0.25; two keys
        // at the same time leave no span to divide by.
        return span > 0.0f ? math::lerp(a.value, b.value, (time - a.time) / span) : b.value;
    }
    return keys.back().value;
}

void curveMove::on_enable() {
    // The first enabling comes before start, which begins the first slide itself.
    if (first_time) {
        first_time = false;
        return;
    }
    begin_slide();
}

void curveMove::start() { begin_slide(); }

void curveMove::begin_slide() {
    show_next(false);
    once = false;
    // Must be read before the offset is applied, or the slide would end at the displaced place.
    targetToReach = position();
    if (!QuickSlideOnEnable) return;
    set_position(position() + quickSlideDistance);
    incrementStep = 0.0f;
}

void curveMove::update() {
    if (incrementStep >= 0.5f && !once) {
        show_next(true);
        once = true;
    }
    if (incrementStep >= 1.0f) return;
    const Time& time = world().time();
    if (time.scale <= slow_motion_scale) {
        incrementStep += slow_motion_step;
        set_position(math::lerp(position(), targetToReach, incrementStep));
    }
    // The lerp starts from the current position, not from where the slide began, so a factor of
    // 0.5 covers half of what is left.
    set_position(math::lerp(position(), targetToReach, curve.evaluate(incrementStep)));
    incrementStep += speed * time.delta;
}

Vec3 curveMove::position() const {
    if (const Widget* widget = object().get<Widget>()) return Vec3(widget->rect.x, widget->rect.y, 0.0f);
    return transform().position();
}

void curveMove::set_position(const Vec3& position) {
    if (Widget* widget = object().get<Widget>()) {
        widget->rect.x = position.x;
        widget->rect.y = position.y;
        return;
    }
    transform().set_position(position);
}

void curveMove::show_next(bool visible) {
    for (const ObjectRef& next : next_obj) {
        if (Object* o = next.get()) o->set_active(visible);
    }
}

}  // namespace bc
