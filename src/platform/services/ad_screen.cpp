/*
 * Builds one tree of widgets holding the interstitial, the rewarded video and the banner, and each
 * frame copies the mediation's state into it. create lays out all three under one root and refresh
 * decides which of them are shown, so what is on screen is held by the mediation and not here.
 * Button presses, the Escape key and the end of the video are passed to the mediation. retire
 * clears the pointer to it, so the code tests that pointer again after calls that may have ended
 * this screen.
 */
#include "platform/services/ad_screen.h"

#include <cmath>
#include <string>

#include "platform/input/input.h"
#include "platform/services/ad_mediation.h"
#include "platform/ui/picture.h"

namespace bc {

namespace {

const Colour cover{0.05f, 0.06f, 0.09f, 1.0f};
const Colour banner_colour{0.12f, 0.14f, 0.20f, 1.0f};
const Colour button_colour{0.85f, 0.62f, 0.18f, 1.0f};
const Colour bar_back{0.25f, 0.27f, 0.30f, 1.0f};
const Colour bar_colour{0.95f, 0.78f, 0.25f, 1.0f};
const Colour white{1.0f, 1.0f, 1.0f, 1.0f};

template <class W, class... Args>
W& add(World& world, const char* name, Rect rect, Object* parent, Colour colour, Args&&... args) {
    W& widget = world.create(name, parent).add<W>(std::forward<Args>(args)...);
    widget.rect = rect;
    widget.colour = colour;
    return widget;
}

Text& add_text(World& world, const char* name, Rect rect, Object* parent, std::string words, int size) {
    Text& text = add<Text>(world, name, rect, parent, white, std::move(words), size);
    text.alignment = TextAnchor::MiddleCenter;
    // Labels take no presses, so one on a button's caption reaches the button beneath it.
    text.raycast_target = false;
    return text;
}

Button& add_button(World& world, const char* name, Rect rect, Object& parent, const char* caption, Object& target,
                   const char* handler) {
    Button& button = add<Button>(world, name, rect, &parent, button_colour);
    // The handler is bound by its text, which has to be one of the names AdScreen lists in
    // BC_MESSAGES.
    button.bind(target, handler);
    add_text(world, "caption", {0, 0, rect.w, rect.h}, &button.object(), caption, 30);
    return button;
}

// The made-up advertisement the local networks show: a sunset over the sea with a ring board.
std::shared_ptr<Picture> advert_picture() {
    static const std::shared_ptr<Picture> picture = Picture::painted_on_first_use(
        400, 225,
        [] {
            constexpr int w = 400;
            constexpr int h = 225;
            Picture::Pixels rgba(static_cast<std::size_t>(w) * h * 4);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const float t = static_cast<float>(y) / h;
                    float r = 0.98f - 0.5f * t;
                    float g = 0.55f - 0.2f * t;
                    float b = 0.30f + 0.5f * t;
                    // Integer arithmetic puts the horizon at 225 * 2 / 3 = 150, so rows 151 to 224
                    // are sea.
                    if (y > h * 2 / 3) r = 0.05f, g = 0.30f, b = 0.55f;
                    const float d = std::hypot(static_cast<float>(x - w / 2), static_cast<float>(y - h / 2));
                    if (d < 70.0f) {
                        // Bands 14 pixels wide alternate from a red centre: at d = 30 the band is
                        // 2, even and so red; at d = 20 it is 1 and pale. The radius of 70 gives
                        // five bands, the outermost red.
                        const bool red_ring = static_cast<int>(d / 14.0f) % 2 == 0;
                        r = red_ring ? 0.85f : 0.97f;
                        g = red_ring ? 0.12f : 0.97f;
                        b = red_ring ? 0.10f : 0.95f;
                    }
                    // Pixels lie row by row, four bytes each: x = 10, y = 2 starts at (2 * 400 +
                    // 10) * 4 = 3240.
                    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
                    rgba[i] = static_cast<std::uint8_t>(r * 255.0f);
                    rgba[i + 1] = static_cast<std::uint8_t>(g * 255.0f);
                    rgba[i + 2] = static_cast<std::uint8_t>(b * 255.0f);
                    rgba[i + 3] = 255;
                }
            }
            return rgba;
        },
        "advertisement");
    return picture;
}

// A full-screen ad covers a window of any shape, reaching a design space's size beyond each
// edge; what it shows is laid out in the design space through on_cover.
constexpr Rect cover_reach{-1280, -800, 3 * 1280, 3 * 800};

// Children are placed relative to the panel's corner, which lies 1280 left of and 800 above the
// design space, so a design position of (240, 120) becomes (1520, 920) in the panel.
Rect on_cover(Rect design) { return {design.x - cover_reach.x, design.y - cover_reach.y, design.w, design.h}; }

// Everything is a child of the panel, so showing or hiding the panel does the same for the whole
// ad. The label for the network's name starts empty and is handed back through `network` for
// refresh to fill.
Object& add_full_screen(World& world, const char* name, Object& root, Ref<Text>& network) {
    Image& panel = add<Image>(world, name, cover_reach, &root, cover);
    add_text(world, "advertisement", on_cover({0, 30, 1280, 70}), &panel.object(), "Advertisement", 44);
    Image& picture = add<Image>(world, "advert_picture", on_cover({240, 120, 800, 450}), &panel.object(), white);
    picture.picture = advert_picture();
    picture.raycast_target = false;
    network = add_text(world, "network", on_cover({0, 590, 1280, 50}), &panel.object(), "", 30).ref<Text>();
    return panel.object();
}

}  // namespace

AdScreen& AdScreen::create(World& world, AdMediation& mediation) {
    Object& root = world.create("ad_overlay");
    root.keep_across_scenes();
    AdScreen& screen = root.add<AdScreen>();
    screen.mediation_ = &mediation;

    // The banner first, so a full-screen ad lies over it.
    // As wide as any window, kept to its bottom edge.
    Image& strip = add<Image>(world, "ad_banner", {cover_reach.x, 710, cover_reach.w, 90}, &root, banner_colour);
    strip.anchor = {0.5f, 1.0f};
    screen.banner = strip.object().ref();
    // The strip starts 1280 to the left of the design space; shifting the text right by as much
    // centres it on the design width again.
    screen.banner_text =
        add_text(world, "banner_text", {-cover_reach.x, 0, 1280, 90}, &strip.object(), "", 28).ref<Text>();

    Object& inst = add_full_screen(world, "ad_interstitial", root, screen.interstitial_network);
    screen.interstitial = inst.ref();
    // The countdown and the close button share the top right corner; show_countdown keeps just one
    // of them active at a time.
    screen.countdown_text = add_text(world, "ad_countdown", on_cover({1040, 30, 220, 80}), &inst, "", 30).ref<Text>();
    screen.close_button = add_button(world, "ad_close_btn", on_cover({1090, 30, 160, 80}), inst, "Close", root, "close_pressed")
                              .ref<Button>();

    Object& vid = add_full_screen(world, "ad_rewarded_video", root, screen.video_network);
    screen.video = vid.ref();
    // Made before the bar so that the bar is drawn over it.
    add<Image>(world, "progress_back", on_cover({240, 660, 800, 24}), &vid, bar_back).raycast_target = false;
    Image& bar = add<Image>(world, "ad_progress", on_cover({240, 660, 800, 24}), &vid, bar_colour);
    bar.fill_method = FillMethod::Horizontal;
    bar.raycast_target = false;
    screen.progress = bar.ref<Image>();
    screen.skip_button = add_button(world, "ad_skip_btn", on_cover({1090, 30, 160, 80}), vid, "Skip", root, "skip_pressed")
                             .ref<Button>();

    // Must come after the last widget is made: covered() takes any object with a higher serial for
    // a newcomer, and would otherwise count the overlay's own parts.
    screen.newest_serial_ = world.objects().back()->serial();
    screen.refresh();
    return screen;
}

// The object lives on until the frame ends, so the pointer is cleared first; from then on the
// button handlers and both update methods do nothing.
void AdScreen::retire() {
    mediation_ = nullptr;
    world().destroy(object());
}

void AdScreen::close_pressed() {
    if (mediation_) mediation_->close_interstitial();
}

void AdScreen::skip_pressed() {
    if (mediation_) mediation_->skip_rewarded_video();
}

// full_screen() holds a single kind, so the interstitial and the video are never shown together.
// Both network labels get the same name, since only the one in the shown panel can be seen.
void AdScreen::refresh() {
    if (!mediation_) return;
    const AdMediation& m = *mediation_;
    set_shown(interstitial, m.full_screen() == AdMediation::FullScreen::interstitial);
    set_shown(video, m.full_screen() == AdMediation::FullScreen::rewarded_video);
    set_shown(banner, m.banner_on_screen());
    set_text(interstitial_network, m.full_screen_network());
    set_text(video_network, m.full_screen_network());
    set_text(banner_text, "Advertisement - " + m.banner_network());
    show_countdown();
    show_progress();
}

// The caller must have checked mediation_. With a wait of 3 seconds, 0.4 seconds in leaves 2.6 and
// the text reads 3; once 3 seconds have passed nothing is left, the text goes and the close button
// appears.
void AdScreen::show_countdown() {
    if (mediation_->full_screen() != AdMediation::FullScreen::interstitial) return;
    const double shown_for = world().time().real_now - mediation_->full_screen_since();
    const double left = mediation_->settings().interstitial_close_seconds - shown_for;
    if (Button* close = close_button.get()) close->object().set_active(left <= 0.0);
    if (Text* text = countdown_text.get()) {
        text->object().set_active(left > 0.0);
        text->text = std::to_string(static_cast<int>(std::ceil(left)));
    }
}

void AdScreen::show_progress() {
    if (mediation_->full_screen() != AdMediation::FullScreen::rewarded_video) return;
    const double shown_for = world().time().real_now - mediation_->full_screen_since();
    if (Image* bar = progress.get()) {
        // Two seconds into a five-second video the bar is filled to 0.4.
        bar->set_fill_amount(static_cast<float>(shown_for / mediation_->settings().rewarded_video_seconds));
    }
}

void AdScreen::update() {
    if (!mediation_) return;
    if (mediation_->full_screen() == AdMediation::FullScreen::rewarded_video) {
        const double shown_for = world().time().real_now - mediation_->full_screen_since();
        // Finishing the video calls out to the mediation, which may retire this screen, hence the
        // second test of the pointer before refresh.
        if (shown_for >= mediation_->settings().rewarded_video_seconds) mediation_->finish_rewarded_video();
    }
    if (mediation_) refresh();
}

// After every update, so nothing under the ad took the back key this frame.
void AdScreen::late_update() {
    if (!mediation_) return;
    if (world().system<Input>().key_pressed("Escape")) {
        mediation_->close_interstitial();
        mediation_->skip_rewarded_video();
        // Either call may have retired this screen, and the lines below read through the pointer.
        if (!mediation_) return;
    }
    const bool showing = mediation_->full_screen() != AdMediation::FullScreen::none || mediation_->banner_on_screen();
    // Kept as the last step because the overlay is built anew here, and nothing of this one should
    // be used afterwards.
    if (showing && covered()) mediation_->raise_screens();
}

// Walks back from the newest object and stops at the first that is no newer than the overlay,
// which relies on the world listing objects in order of serial. An object with a parent counts
// only through its root, so a widget added under an older root does not cause a rebuild.
bool AdScreen::covered() const {
    const auto objects = world().objects();
    for (auto it = objects.rbegin(); it != objects.rend() && (*it)->serial() > newest_serial_; ++it) {
        const Object& o = **it;
        if (!o.transform().parent() && o.get_in_children<Widget>(true)) return true;
    }
    return false;
}

}  // namespace bc
