/*
 * Loads one language's XML file into a key-to-text table and answers label lookups from it. The
 * first manager to wake becomes the shared instance, survives scene changes and loads the table;
 * later ones destroy themselves. The stored "language_selected" number decides everything: load
 * picks the file by it, and GetText reads it again at each lookup. A change of that setting
 * therefore needs a load before translations appear, which select_language does itself and
 * language_has_been_changed does on request.
 */
#include "menus/Language_Changer_Manager.h"

#include <pugixml.hpp>

#include <charconv>

#include "platform/input/device.h"
#include "platform/services/localization.h"
#include "platform/services/right_to_left.h"
#include "platform/services/settings_store.h"
#include "platform/services/text_file.h"

namespace bc {

namespace {

constexpr std::size_t max_language_file_bytes = 1024 * 1024;

// Accepts a text only if all of it is a number: "5" gives 5, while "5a", " 5" and an empty text
// give nothing, because parsing must end exactly at the last character.
std::optional<int> whole_number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

// Callers must test `problem` before using the rest: an error among the entries returns with the
// id, the name and the earlier texts already filled in.
LanguageFile Language_Changer_Manager::read_file(const std::filesystem::path& file, int position) {
    LanguageFile out;
    const std::string name = "language file " + file.filename().string();
    const TextFile read = read_text_file(file, max_language_file_bytes);
    if (!read.problem.empty()) {
        out.problem = name + " " + read.problem;
        return out;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(read.text.data(), read.text.size());
    if (!parsed) {
        out.problem = name + " is not well-formed XML (" + parsed.description() + " at byte " +
                      std::to_string(parsed.offset) + ")";
        return out;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "Language") {
        out.problem = name + " has <" + root.name() + "> where <Language> is expected";
        return out;
    }
    const pugi::xml_attribute id = root.attribute("ID");
    const pugi::xml_attribute lang = root.attribute("LANG");
    if (!id || !lang) {
        out.problem = name + " lacks \"" + (id ? "LANG" : "ID") + "\"";
        return out;
    }
    const std::optional<int> number = whole_number(id.value());
    if (!number || *number != position) {
        out.problem = name + " has \"ID\" " + id.value() + " at position " + std::to_string(position);
        return out;
    }
    out.id = *number;
    out.name = lang.value();
    for (const pugi::xml_node entry : root.children()) {
        // Comments and stray text between the entries are also child nodes; they carry no key and
        // must not be reported as faulty entries.
        if (entry.type() != pugi::node_element) continue;
        const pugi::xml_attribute key = entry.attribute("key");
        if (!key || std::string_view(key.value()).empty()) {
            out.problem = name + " has an entry <" + entry.name() + "> without \"key\"";
            return out;
        }
        // emplace keeps the first text when a key repeats and reports false, so a duplicate
        // rejects the file instead of silently losing one translation.
        if (!out.texts.emplace(key.value(), entry.text().get()).second) {
            out.problem = name + " has the key \"" + key.value() + "\" twice";
            return out;
        }
    }
    return out;
}

void Language_Changer_Manager::awake() {
    // A second manager, such as one from a scene entered again, leaves before it can replace the
    // instance or reload the table.
    if (objCreated && instance != this) {
        world().destroy(object());
        return;
    }
    object().keep_across_scenes();
    instance = this;
    objCreated = true;
    load();
}

void Language_Changer_Manager::on_destroy() {
    // A duplicate being destroyed must not clear the pointer to the manager still in use.
    if (instance != this) return;
    instance = nullptr;
    objCreated = false;
}

// Players the menu never asks (in Pakistan) have no stored choice; they get the first-run choice,
// not the file that happens to come first.
int Language_Changer_Manager::stored_language() {
    return world().require_service<SettingsStore>("Language_Changer_Manager needs the settings store")
        .get_int("language_selected", first_run_language);
}

// Only the chosen file is read; a file that cannot be used leaves the table empty, so every
// label keeps its own text, and says why in the log.
void Language_Changer_Manager::load() {
    Current_Language_Number = stored_language();
    // Emptied before any check, so each early return below leaves no texts of the previous
    // language behind.
    lang_dictionary.clear();
    key_text_dictionary.clear();
    Localization& terms = world().system<Localization>();
    terms.language = Current_Language_Number;
    terms.right_to_left_languages = {arabic_language};
    // With six files the numbers 0 to 5 pass; 6 or -1 is logged and leaves the table empty.
    if (Current_Language_Number < 0 || Current_Language_Number >= static_cast<int>(languageFiles.size())) {
        world().log().write("no language file for language " + std::to_string(Current_Language_Number));
        return;
    }
    for (std::size_t position = 0; position < languageFiles.size(); ++position) {
        if (static_cast<int>(position) != Current_Language_Number) continue;
        LanguageFile file = read_file(languageFiles[position], static_cast<int>(position));
        if (!file.problem.empty()) {
            world().log().write(file.problem);
            return;
        }
        // Holds just the loaded language's number, which is how GetText knows that the table
        // matches the current choice.
        lang_dictionary[file.id] = file.name;
        key_text_dictionary = std::move(file.texts);
    }
}

std::string Language_Changer_Manager::GetText(const std::string& key) {
    Current_Language_Number = stored_language();
    // True when loading failed or the setting changed without a reload; the label then shows its
    // key, not a text in the wrong language.
    if (!lang_dictionary.count(Current_Language_Number)) return key;
    const auto found = key_text_dictionary.find(key);
    // Development builds make a missing key visible on screen; other builds show the key itself.
    if (found == key_text_dictionary.end()) return world().system<Device>().development_build ? "Undefined" : key;
    return Current_Language_Number == arabic_language ? shape_right_to_left(found->second) : found->second;
}

void Language_Changer_Manager::language_has_been_changed() { load(); }

// The choice is stored first because load reads the number back from the settings.
void Language_Changer_Manager::select_language(int language) {
    world().require_service<SettingsStore>("Language_Changer_Manager needs the settings store")
        .set_int("language_selected", language);
    load();
}

}  // namespace bc
