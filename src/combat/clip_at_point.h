#pragma once

#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/media/audio_clip.h"

namespace bc {

class World;

// Plays the clip once from a short-lived object at `position`, so the sound outlives what
// made it (an exploding rocket, a wreck removed at once).
void play_clip_at_point(World& world, std::shared_ptr<const AudioClip> clip, const Vec3& position);

// Plays one of the clips, drawn uniformly, at `position`; nothing when there are none.
void play_one_of_at_point(World& world, const std::vector<std::shared_ptr<const AudioClip>>& clips,
                          const Vec3& position);

}  // namespace bc
