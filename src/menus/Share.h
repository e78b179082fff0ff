#pragma once

#include <string>

#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace bc {

// Hands a share message to the platform's share sheet (on the desktop: the clipboard) and
// tells the player on screen what became of it.
class Share : public Behaviour {
    BC_BEHAVIOUR(Share, Behaviour)

public:
    // Shown for notice_seconds of real time after a share, with what became of it.
    Ref<Text> notice;
    float notice_seconds = 2.5f;

    void share_game();
    void CallShare();
    void CallShare(const std::string& handline, const std::string& subject, const std::string& text);

    void start() override;
    void update() override;

private:
    void tell(const char* what);

    double notice_until_ = -1.0;
};
// "CallShare" reaches the overload with the fixed message.
BC_MESSAGES(Share, BC_HANDLER(Share, share_game),
            ::bc::Handler{::bc::Msg("CallShare"),
                          &::bc::detail::thunk<static_cast<void (Share::*)()>(&Share::CallShare)>})

}  // namespace bc
