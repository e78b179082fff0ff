/*
 * Passes a share message to the link service and shows a timed notice of the outcome. Showing the
 * notice sets a deadline, and update hides it once that has passed.
 */
#include "menus/Share.h"

#include "menus/links.h"
#include "platform/services/link_service.h"

namespace bc {

void Share::start() {
    world().log().write(world().service<LinkService>() ? "sharePluginClass is not null" : "sharePluginClass is null");
}

void Share::share_game() { CallShare(); }

void Share::CallShare() {
    CallShare("Brindlecrest", "Real awesome game", "Try this game as a challenge " + links::rate_us_link);
}

void Share::CallShare(const std::string& handline, const std::string& subject, const std::string& text) {
    LinkService* sheet = world().service<LinkService>();
    // With no link service the request ends here, without a notice.
    if (!sheet) return;
    world().log().write("share call start");
    const bool copied = sheet->share(handline, subject, text);
    world().log().write("share call end");
    tell(copied ? "Message copied: paste it anywhere to share" : "The message could not be copied");
}

void Share::tell(const char* what) {
    Text* label = notice.get();
    if (!label) return;
    label->text = what;
    label->object().set_active(true);
    // Another share moves the deadline on: with 2.5 seconds, one at 10.0 and one at 11.0 hide the
    // notice at 13.5.
    notice_until_ = world().time().real_now + notice_seconds;
}

// Real time, so the notice also goes away over a paused mission.
void Share::update() {
    if (notice_until_ < 0.0 || world().time().real_now < notice_until_) return;
    // A negative deadline means no notice is pending.
    notice_until_ = -1.0;
    if (Text* label = notice.get()) label->object().set_active(false);
}

}  // namespace bc
