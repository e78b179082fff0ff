/*
 * Copies one of two process-wide mute switches onto the audio source beside it, when it wakes,
 * when first enabled and on every update.
 */
#include "menus/AudioPause.h"

#include "menus/GameManager1.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/media/audio_source.h"
#include "platform/services/settings_store.h"

namespace bc {

void AudioPause::awake() {
    reload_sound_switch();
    apply();
}

void AudioPause::on_enable() {
    if (enabled_once_) return;
    enabled_once_ = true;
    reload_sound_switch();
    apply();
}

// Every frame, so a switch flipped in the menu reaches sources that are already playing.
void AudioPause::update() { apply(); }

// Refreshes the sound switch alone; the music switch keeps the value it had. With no settings
// store the sound counts as unmuted.
void AudioPause::reload_sound_switch() {
    const SettingsStore* settings = world().service<SettingsStore>();
    GameManager1::isSoundMute = settings && settings->get_string("Audio") == "yes";
}

void AudioPause::apply() {
    if (AudioSource* source = object().get<AudioSource>()) {
        source->mute = isMusic ? GameManager1::isMusicMute : GameManager1::isSoundMute;
    }
}

}  // namespace bc
