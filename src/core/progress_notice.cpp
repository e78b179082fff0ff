/*
 * Polls the settings store on every update and redraws the notice only when something differs from
 * what was last drawn. update makes the comparison, and show remembers the new state and builds
 * the words. ok_pressed only records the dismissed problem, so the panel itself changes at the
 * next update.
 */
#include "core/progress_notice.h"

#include "platform/services/settings_store.h"

namespace bc {

namespace {

std::string open_trouble_words(const SettingsStore& store) {
    return "Your saved progress had a problem when the game started: " + store.open_problem() + ".";
}

std::string save_trouble_words(const SettingsStore& store) {
    return "Your progress could not be saved to " + store.file().string() + ": " + store.write_reason() +
           ". The game keeps it while it runs and saves it at the next chance.";
}

}  // namespace

void progress_notice::update() {
    const SettingsStore* store = world().service<SettingsStore>();
    if (!store) return;
    // The text of the problem is compared, so a different problem shows up even after an earlier
    // one was dismissed.
    const bool open_trouble = !store->open_problem().empty() && store->open_problem() != dismissed_open_problem;
    const bool save_trouble = store->pending();
    if (open_trouble == shows_open_trouble && save_trouble == shows_save_trouble &&
        store->write_problem() == shown_write_problem) {
        return;
    }
    show(*store, open_trouble, save_trouble);
}

void progress_notice::show(const SettingsStore& store, bool open_trouble, bool save_trouble) {
    // Logs a failure once per wording; a redraw for another reason does not repeat it.
    if (save_trouble && store.write_problem() != shown_write_problem) {
        world().log().write("progress_notice: " + store.write_problem());
    }
    shows_open_trouble = open_trouble;
    shows_save_trouble = save_trouble;
    shown_write_problem = store.write_problem();

    std::string words;
    if (open_trouble) words = open_trouble_words(store);
    // The line break goes in only when the open problem already stands above.
    if (save_trouble) words += (words.empty() ? "" : "\n") + save_trouble_words(store);
    set_text(message, words);
    set_shown(panel, !words.empty());
    set_shown(ok_button, open_trouble);
}

void progress_notice::ok_pressed() {
    if (const SettingsStore* store = world().service<SettingsStore>()) dismissed_open_problem = store->open_problem();
}

}  // namespace bc
