#include "battle/Getting_Input.h"

#include "core/game_data.h"
#include "platform/services/settings_store.h"

namespace bc {

std::string Getting_Input::continent_of(const std::string& flag_name) {
    const auto dot = flag_name.find('.');
    return dot == std::string::npos ? flag_name : flag_name.substr(dot + 1);
}

namespace {

std::string without_outer_spaces(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void Getting_Input::on_enable() {
    if (enabled_once_) return;
    enabled_once_ = true;
    show_name(world().require_service<SettingsStore>("Getting_Input needs the settings store").get_string("name"));
    Dropdown* list = dropdown.get();
    if (!list) return;
    std::vector<std::string> options;
    for (const auto& flag : flags) options.push_back(flag ? continent_of(flag->name()) : std::string());
    list->set_options(std::move(options));
    list->option_images = flags;
    load_stored_profile(*list);
}

// The profile stored by an earlier run is the player's until changed: the name goes to the
// shared data and the stored continent is chosen again.
void Getting_Input::load_stored_profile(Dropdown& list) {
    const SettingsStore& store = world().require_service<SettingsStore>("Getting_Input needs the settings store");
    game_data& data = game_data::Instance(world());
    if (store.has_key("name")) data.set_mplayer_name(store.get_string("name"));
    if (!store.has_key("continent")) return;
    const std::string continent = store.get_string("continent");
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i] && continent_of(flags[i]->name()) == continent) {
            list.set_value_without_notify(static_cast<int>(i));
            data.set_mplayer_continent(continent);
        }
    }
}

void Getting_Input::Dropdown_indexChanged(int index) {
    if (index < 0 || index >= static_cast<int>(flags.size()) || !flags[static_cast<std::size_t>(index)]) return;
    const std::string continent = continent_of(flags[static_cast<std::size_t>(index)]->name());
    SettingsStore& store = world().require_service<SettingsStore>("Getting_Input needs the settings store");
    store.set_string("continent", continent);
    store.set_int("current_rank", 1);
    game_data& data = game_data::Instance(world());
    data.set_mplayer_continent(continent);
    data.set_mplayer_rank("1");
}

// The panel may close (a search ending, the scene changing) while the player is still typing.
void Getting_Input::on_disable() {
    const InputField* field = name_field.get();
    if (field && field->text() != shown_name_) GetInput(field->text());
}

void Getting_Input::show_name(const std::string& name) {
    InputField* field = name_field.get();
    if (!field) return;
    field->set_text(name);
    shown_name_ = field->text();
}

void Getting_Input::GetInput(const std::string& data) {
    SettingsStore& store = world().require_service<SettingsStore>("Getting_Input needs the settings store");
    const std::string name = without_outer_spaces(data);
    if (!name.empty()) {
        store.set_string("name", name);
        game_data::Instance(world()).set_mplayer_name(name);
    }
    // The field shows the name kept: the trimmed one, or the one before when it was left empty.
    show_name(store.get_string("name"));
}

}  // namespace bc
