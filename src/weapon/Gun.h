#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/InGameGUI.h"
#include "platform/engine/world.h"
#include "platform/media/animation.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"
#include "platform/physics/raycast_hit.h"
#include "platform/ui/slider.h"
#include "weapon/FPSController.h"
#include "weapon/tracer_mover.h"

namespace bc {

// The player's scoped bolt-action rifle. A press fires one ray through the centre of the
// screen and reports what it met: ring hits to the board (or, for 10 and more, to a new
// bullet camera), every shot and miss to the mission rules, misses to the voice cues. Between
// shots a state machine over the "Idle", "Shoot", "Bolt" and "Reload" clips enforces the
// cool-down, the bolt cycle after an emptied magazine and the long reload. While zoomed it
// narrows the view by the zoom slider and hands sway and sensitivity to the rig controller.
class Gun : public Behaviour {
    BC_BEHAVIOUR(Gun, Behaviour)

public:
    // The scope is up (shared by every rifle).
    static inline bool Zooming = false;
    // Legacy zoom step; nothing reads it.
    static inline int IndexZoom = 0;

    static constexpr float shot_range = 1500.0f;
    // Objects on this physics layer never stop the shot.
    static constexpr int ignored_layer = tracer_mover::own_layer;
    // Ring scores from this one up are shown by the bullet camera.
    static constexpr int golden_score = 10;
    static constexpr float shell_life = 5.0f;
    static constexpr float shell_push = 2.0f;
    static constexpr float shell_spin = 10.0f;
    static constexpr float autoaim_seconds = 2.0f;
    // The zoomed field of view: widest, and never narrower than the floor.
    static constexpr float zoom_widest_fov = 40.0f;
    static constexpr float zoom_floor_fov = 5.0f;
    // Share of the way back to the normal view covered each frame once unzoomed.
    static constexpr float unzoom_ease = 1.0f / 10.0f;
    static constexpr float lowest_pitch = 0.5f;
    static constexpr float clip_fade = 0.5f;
    // Normalised time of the bolt and reload clips at which the rifle is ready again.
    static constexpr float clip_done = 0.9f;

    // Values of gunState.
    static constexpr int state_ready = 0;
    static constexpr int state_cooling = 1;
    static constexpr int state_bolt = 2;
    static constexpr int state_reload_requested = 3;
    static constexpr int state_reloading = 4;

    bool Active = true;
    // Tracer template, made for shots that meet nothing or a blocker.
    std::string Bullets;
    float LifeTimeBullet = 5.0f;
    // Cartridge case template and its ejection port.
    std::string Shell;
    ObjectRef ShellSpawn;
    // The view camera whose field of view the rifle sets; the holder fills it in.
    Ref<Camera> NormalCamera;
    float FireRate = 0.2f;
    float KickPower = 10.0f;
    // Zooming changes the view only when this holds something.
    std::vector<float> ZoomFOVLists;
    float CooldownTime = 0.8f;
    // Normalised time of the bolt clip at which the case flies out.
    float BoltTime = 0.35f;
    bool HideGunWhileZooming = true;
    std::shared_ptr<const AudioClip> SoundGunFire;
    std::shared_ptr<const AudioClip> SoundBoltStart;
    std::shared_ptr<const AudioClip> SoundBoltEnd;
    std::shared_ptr<const AudioClip> SoundReloadStart;
    std::shared_ptr<const AudioClip> SoundReloadEnd;
    float MouseSensitive = 1.0f;
    float MouseSensitiveZoom = 0.5f;
    bool SemiAuto = false;
    bool InfinityAmmo = true;
    int AmmoIn = 1;
    int clip_size_bullets = 1;
    // Magazine refills left before a long reload, and what a long reload refills it to.
    int Clip = 30;
    int ClipSize = 30;
    int AmmoPack = 90;
    bool boltout = false;
    float timefire = 0.0f;
    float cooldowntime = 0.0f;
    int gunState = state_ready;
    Ref<AudioSource> audiosource;
    float fovTemp = 0.0f;
    Quat rotationTemp{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 positionTemp{0.0f};
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    Ref<FPSController> FPSmotor;
    ObjectRef zoom_panel;
    ObjectRef non_zoom_panel;
    float screen_width_mid = 0.0f;
    float screen_height_mid = 0.0f;
    Ref<InGameGUI> gui_script;
    int bullet_missed = 0;
    int cons_bullet_miss = 0;
    ObjectRef golden_bullet_pos;
    // Bullet-camera template.
    std::string golden_bullet_obj;
    Ref<Slider> zoom_slider;
    float zoom_threshold = 0.0f;
    ObjectRef clip_size_panel;
    bool is_autoaim = false;

    void Shoot();
    void Zoom();
    void Reload();
    void SetActive(bool active);
    void ZoomDelta(int delta);
    void autoaim();
    void alarm_enemies();
    // The wind is drawn by the Wind component beside the rifle; the rifle only takes the call.
    void UpdateWind() {}

    // A round is in the chamber and the cool-down since the last shot is over; whether the
    // mission takes a shot now is another matter (see ready_to_fire).
    bool chambered() const;

    void awake() override;
    void start() override;
    void update() override;
    void fixed_update() override;

private:
    bool ready_to_fire() const;
    bool mission_takes_shots() const;
    std::optional<RaycastHit> cast_shot();
    void classify(const std::optional<RaycastHit>& hit);
    void hit_nothing();
    void hit_blocker();
    void hit_target(Object& target, Vec3 point);
    void hit_other();
    void start_bullet_camera(Object& target, const Vec3& point, int score);
    void make_tracer();
    // The "don't waste bullets" voice cue on the object tagged "interactive_sound", if any.
    void cue_dont_waste_bullet();
    void cue_dont_waste_bullet(Object& voice);
    void report_miss();
    void cycle_action();
    void eject_case();
    void show_bullets();

    void drop_zoom();
    void show_overlays(bool zoomed);
    void read_screen_middle();
    void hand_over_to_rig();
    void update_view();

    void run_state_machine();
    void start_bolt();
    void advance_bolt();
    void start_reload();
    void advance_reload();
    void refill_clips();
    // The clip's normalised time; a clip that has stopped has run to its end and counts as 1.
    float clip_progress(std::string_view clip) const;
    void roll_scope(const Vec3& offset, float kick);
    void play_sound(const std::shared_ptr<const AudioClip>& sound);
    Task autoaim_timeout();

    Ref<Animation> animation_player;
    std::shared_ptr<SequenceControl> autoaim_sequence;
};
BC_MESSAGES(Gun, BC_HANDLER(Gun, Shoot), BC_HANDLER(Gun, Zoom), BC_HANDLER(Gun, Reload), BC_HANDLER(Gun, SetActive),
            BC_HANDLER(Gun, ZoomDelta), BC_HANDLER(Gun, autoaim), BC_HANDLER(Gun, alarm_enemies),
            BC_HANDLER(Gun, UpdateWind))

}  // namespace bc
