/*
 * Sounds are played from a temporary object that is destroyed after the clip's own length, so
 * callers have nothing to keep or clean up.
 */
#include "combat/clip_at_point.h"

#include "platform/engine/world.h"
#include "platform/media/audio_source.h"

namespace bc {

void play_clip_at_point(World& world, std::shared_ptr<const AudioClip> clip, const Vec3& position) {
    if (!clip) return;
    // Read before the clip is moved into the source, which leaves this pointer empty.
    const float length = clip->length();
    Object& speaker = world.create("one_shot_audio");
    speaker.transform().set_position(position);
    AudioSource& source = speaker.add<AudioSource>();
    source.play_on_awake = false;
    source.clip = std::move(clip);
    source.play();
    world.destroy(speaker, length);
}

void play_one_of_at_point(World& world, const std::vector<std::shared_ptr<const AudioClip>>& clips,
                          const Vec3& position) {
    if (clips.empty()) return;
    // The upper bound is excluded, so the pick is a valid index.
    const int pick = world.random().range(0, static_cast<int>(clips.size()));
    play_clip_at_point(world, clips[static_cast<std::size_t>(pick)], position);
}

}  // namespace bc
