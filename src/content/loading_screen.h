#pragma once

namespace bc {

class Object;
class World;

// The loading screen every scene change with progress goes through: a full-window panel with a
// tip, the running dots, the bar, the percentage and a continue button, hidden until it is sent
// "start_loading" (see loading_text::show_and_load). Build it after a scene's panels, so it
// lies over them.
Object& add_loading_screen(World& world);

}  // namespace bc
