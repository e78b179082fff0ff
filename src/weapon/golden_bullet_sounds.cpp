#include "weapon/golden_bullet_sounds.h"

#include "weapon/bullet_manager.h"

namespace bc {

void golden_bullet_sounds::start() {
    if (AudioSource* player = audio_player.get(); player && &player->object() != &object()) {
        player->object().transform().set_parent(nullptr);
    }
}

bool golden_bullet_sounds::sound_on() const { return bullet_manager::Instance(world()).is_sound_on; }

void golden_bullet_sounds::play_once(const std::shared_ptr<const AudioClip>& sound) {
    AudioSource* player = audio_player.get();
    if (player && sound && sound_on()) player->play_one_shot(sound, 1.0f);
}

void golden_bullet_sounds::play_fire_sound() { play_once(bullet_fire_sound); }

void golden_bullet_sounds::play_moving_sound() { play_once(bullet_moving_sound); }

void golden_bullet_sounds::play_hit_sound() {
    AudioSource* player = audio_player.get();
    if (!player) player = object().get<AudioSource>();
    if (!player) return;
    if (sound_on()) {
        // The moving sound is a one-shot: it counts as playing too.
        if (player->is_playing() || player->one_shots_sounding() > 0) {
            player->clip.reset();
            player->stop();
        }
        player->loop = false;
        if (bullet_hit_sound) player->play_one_shot(bullet_hit_sound, 1.0f);
    }
    // Removed with the sound switch off too: the detached player would otherwise stay behind
    // after every bullet camera.
    world().destroy(player->object(), player_seconds_after_hit);
}

}  // namespace bc
