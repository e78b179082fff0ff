#include "menus/play_fx.h"

#include "platform/engine/object.h"

namespace bc {

void play_fx::Click() { play_once(click_sound); }

void play_fx::play_lock_sound() { play_once(lock_sound); }

// On the object's own audio source, over whatever it plays.
void play_fx::play_once(const std::shared_ptr<const AudioClip>& sound) {
    AudioSource* source = object().get<AudioSource>();
    if (source && sound) source->play_one_shot(sound, 1.0f);
}

}  // namespace bc
