/*
 * Starts the audio source beside it at the first enabling and switches its clip on request.
 */
#include "menus/ingame_music.h"

#include "platform/engine/object.h"
#include "platform/media/audio_source.h"

namespace bc {

void ingame_music::on_enable() {
    // Enabling the object again does not call play a second time.
    if (played_) return;
    played_ = true;
    if (AudioSource* source = object().get<AudioSource>()) source->play();
}

void ingame_music::change_music(int i) {
    AudioSource* source = object().get<AudioSource>();
    if (!source) return;
    source->stop();
    source->clip = i == 1 ? clip1 : clip2;
    source->play();
}

}  // namespace bc
