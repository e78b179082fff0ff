/*
 * Turns the text of a level file into LevelData, or throws LevelDataError at the first problem it
 * meets. The text passes through the JSON parser while ParsePath follows each event, so a syntax
 * error can still be placed in a level and field; the finished document is then walked record by
 * record through RecordReader, which checks type and range as it copies values out. Levels and
 * battle environments share read_record. Within a record the order matters: paths are read before
 * the boards and enemies that index them, and enemies before the waves that need a spawn point.
 */
#include "content/level_data.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "platform/services/game_data_dir.h"
#include "platform/services/text_file.h"

namespace bc {

namespace {

using nlohmann::json;

// What a real level can use: generous, yet small enough that nothing built from a level (its
// boards, blockers and enemies, the range art around them) can grow without bound and that the
// mission clock, a float counted down frame by frame, keeps its precision.
constexpr double max_coordinate = 2000.0;  // metres from the level's origin, on each axis
// Applied with both signs, so an angle may run from -360 to 360; the rotation limit fields go
// through the same check.
constexpr double max_angle = 360.0;        // degrees
constexpr double min_board_size = 0.05;
constexpr double max_board_size = 50.0;
// Applies to each of a blocker's three sides, so a flat blocker still needs some thickness: a side
// of 0 is refused.
constexpr double min_blocker_side = 0.01;
constexpr double max_blocker_side = 500.0;
constexpr double max_seconds = 3600.0;
constexpr int max_bullets = 500;
constexpr int max_score = 10000;
constexpr int max_rounds = 100;
constexpr int max_ring_value = 11;
constexpr int max_enemy_kind = 999;
constexpr std::size_t max_boards = 50;
constexpr std::size_t max_blockers = 50;
constexpr std::size_t max_enemies = 100;
constexpr std::size_t max_paths = 20;
constexpr std::size_t max_path_points = 50;
constexpr double min_path_speed = 0.1;
constexpr double max_path_speed = 100.0;
constexpr int max_min_enemies = 100;
constexpr int max_waves = 50;
// A wave holds 3 up to max_of_wave - 1 soldiers.
constexpr int min_max_of_wave = 4;
// The bound itself is not reached by a wave: 21 here allows at most 20 soldiers.
constexpr int max_max_of_wave = 21;
constexpr double min_fire_rate = 0.02;
constexpr double max_fire_rate = 60.0;
constexpr double max_weapon_range = 5000.0;
// Three missions of 30 levels: the stored stars have room for no more.
constexpr std::size_t max_levels = 90;
constexpr std::size_t max_battle_environments = 30;
// A level file nests six deep (file, levels, level, boards, board, position).
constexpr std::size_t max_depth = 16;
// 16 MiB, handed to read_text_file as its limit before anything is parsed.
constexpr std::size_t max_file_bytes = 16u * 1024u * 1024u;
// Every copy of the game data holds the level file, so it also marks the folder.
constexpr const char* level_file_name = "levels.json";

// Stream formatting keeps limits short in messages: 2000.0 prints as "2000" and 0.05 as "0.05",
// where std::to_string would give "2000.000000" and "0.050000".
std::string format(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// A key or a word as an error message shows it: a very long one is cut short.
std::string shown(const std::string& text) {
    constexpr std::size_t longest = 60;
    return text.size() <= longest ? text : text.substr(0, longest) + "...";
}

// Follows the parser through the document so that an error found while parsing can name the
// level and the field it is in, as the record errors do. Refuses a key given twice in one
// object and nesting deeper than a level file needs.
class ParsePath {
public:
    explicit ParsePath(std::string file) : file_(std::move(file)) {}

    // The parser calls this for each event, in document order. The frames mirror the objects and
    // lists open at that moment, so when the parser throws they still describe the place it had
    // reached. Containers report a start and an end, plain values a single value event; both must
    // finish with end_element, or the enclosing frame would stay on the old key or index.
    bool follow(json::parse_event_t event, const json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                // Marks the enclosing list's item as begun, so it has to run before the new frame
                // is pushed and becomes the back.
                begin_element();
                // Tested before the push: with 16 frames open, the start of a 17th object or list
                // is refused.
                if (frames_.size() >= max_depth) {
                    throw LevelDataError(level() + ": nested more than " + std::to_string(max_depth) + " deep");
                }
                frames_.emplace_back().object = event == json::parse_event_t::object_start;
                break;
            case json::parse_event_t::key: {
                const std::string& key = parsed.get_ref<const std::string&>();
                Frame& frame = frames_.back();
                // The JSON library would otherwise accept the repeat and keep a single value
                // without a word. The new key is not stored yet, so where() gives the enclosing
                // object and the key is named once.
                if (!frame.keys.insert(key).second) throw LevelDataError(where() + ": " + shown(key) + " is given twice");
                frame.key = key;
                break;
            }
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                // Pop first: the closed object or list is itself a value of its parent, and it is
                // the parent's frame that end_element must move on.
                frames_.pop_back();
                end_element();
                break;
            case json::parse_event_t::value:
                end_element();
                break;
        }
        // Returning true keeps the value in the document; false would make the parser discard it.
        return true;
    }

    // The file, the level and the enclosing items, without the field being read.
    std::string where() const {
        std::string out = level();
        // While the size of the third board of level 3 is being read, the frames add ": boards"
        // and "[2]" to "file: level 3". The key "size" is left out because it is the field, which
        // callers add themselves.
        for (std::size_t i = first_inside_level(); i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (f.key && !is_field(i)) out += ": " + shown(*f.key);
            if (f.index_started) out += "[" + std::to_string(f.index) + "]";
        }
        return out;
    }

    // The field being read, if the parser is inside one.
    std::optional<std::string> field() const {
        // Plain list items do not count as open, so a bad number inside "position": [1, 2, ...] is
        // reported under position.
        for (std::size_t i = first_inside_level(); i < frames_.size(); ++i) {
            if (is_field(i)) return shown(*frames_[i].key);
        }
        return std::nullopt;
    }

    // The field read last in the innermost object, when the parser is between fields.
    std::optional<std::string> after() const {
        // Needs an object as the innermost frame with no key pending. With a comma missing behind
        // "size": 2, the key has already moved to `after`, and the message can say "after size".
        if (frames_.empty() || !frames_.back().object || frames_.back().key) return std::nullopt;
        const auto& after = frames_.back().after;
        return after ? std::optional<std::string>(shown(*after)) : std::nullopt;
    }

private:
    // One open object or list. Objects use keys, key and after; lists use index and index_started.
    struct Frame {
        bool object = false;
        // The keys met so far in this object, kept to catch a repeat.
        std::set<std::string> keys;
        std::optional<std::string> key;    // the key whose value is being read
        std::optional<std::string> after;  // the key whose value was read last
        std::size_t index = 0;             // in a list: the item being read
        bool index_started = false;        // that item is a list or an object begun
    };

    // Frame 0 is the document's outer object and frame 1 the list under its current key. An outer
    // list has no key and gives false.
    bool in_list_of_levels() const {
        return frames_.size() >= 2 && frames_[0].key && (*frames_[0].key == "levels" || *frames_[0].key == "battle_environments");
    }

    // The file and, inside a level or a battle environment, which one.
    std::string level() const {
        // Before the first item opens, and between items, there is no level to name, so the file
        // alone is given.
        if (!in_list_of_levels() || !frames_[1].index_started) return file_;
        const std::size_t index = frames_[1].index;
        // Levels count from 1 and battle environments from 0, as in parse_level_data: index 4 is
        // "level 5" or "battle environment 4".
        if (*frames_[0].key == "levels") return file_ + ": level " + std::to_string(index + 1);
        return file_ + ": battle environment " + std::to_string(index);
    }

    // level() already names the outer two frames, so the walk starts inside the item; elsewhere it
    // starts at the outermost frame.
    std::size_t first_inside_level() const { return in_list_of_levels() ? 2 : 0; }

    // Frame i's key names the field being read: nothing is open inside it.
    bool is_field(std::size_t i) const {
        // A key further in, or a list item that has been opened, means the parser is deeper, and
        // this key is then a step on the way rather than the field.
        if (!frames_[i].key) return false;
        for (std::size_t j = i + 1; j < frames_.size(); ++j) {
            if (frames_[j].key || frames_[j].index_started) return false;
        }
        return true;
    }

    void begin_element() {
        // Objects need no mark, since their pending key already shows that a value is being read.
        if (!frames_.empty() && !frames_.back().object) frames_.back().index_started = true;
    }

    void end_element() {
        // Closing the outermost object leaves no parent to update, and back() on an empty vector
        // is undefined.
        if (frames_.empty()) return;
        Frame& f = frames_.back();
        if (f.object) {
            // A moved-from optional still counts as holding a value, so the reset is needed for
            // the frame to read as being between fields.
            f.after = std::move(f.key);
            f.key.reset();
        } else {
            ++f.index;
            f.index_started = false;
        }
    }

    std::string file_;
    std::vector<Frame> frames_;
};

// The parser's message without its "[json.exception...] " prefix.
std::string parser_detail(const json::exception& e) {
    // "[json.exception.parse_error.101] parse error at ..." becomes "parse error at ..."; a
    // message without "] " is returned whole.
    const std::string what = e.what();
    const auto end = what.find("] ");
    return end == std::string::npos ? what : what.substr(end + 2);
}

json parse_document(const std::string& text, const std::string& file_name) {
    // Declared outside the try so the handlers can ask where the parser stopped. A LevelDataError
    // thrown by follow is no json::exception, so it passes both handlers unchanged. out_of_range
    // derives from json::exception and must be caught first.
    ParsePath path(file_name);
    try {
        return json::parse(text, [&path](int, json::parse_event_t event, json& parsed) { return path.follow(event, parsed); });
    } catch (const json::out_of_range& e) {
        // A number beyond the range of a double.
        throw LevelDataError(path.where() + ": " + path.field().value_or("a number") + " is out of range (" + parser_detail(e) + ")");
    } catch (const json::exception& e) {
        const auto field = path.field();
        const auto after = path.after();
        throw LevelDataError(path.where() + (field ? ": " + *field : "") + ": not valid JSON" + (after ? " after " + *after : "") +
                             " (" + parser_detail(e) + ")");
    }
}

// Reads fields of one record, naming the file, the record and the field in every error.
class RecordReader {
public:
    // Keeps a reference to the node, so the parsed document must outlive the reader; the records
    // take copies of what is read.
    RecordReader(const json& node, std::string where) : node_(node), where_(std::move(where)) {}

    // Being noreturn lets callers go on as if the check had passed, and lets level_type end
    // without a return.
    [[noreturn]] void fail(const std::string& field, const std::string& problem) const {
        throw LevelDataError(where_ + ": " + field + " " + problem);
    }

    // Null means an optional field is absent. A field written as null is present, so it comes back
    // as a node and then fails the caller's type check.
    const json* find(const std::string& field, bool required) const {
        auto it = node_.find(field);
        if (it == node_.end()) {
            if (required) fail(field, "is missing");
            return nullptr;
        }
        return &*it;
    }

    // The fallback is returned without a range check. `max` must not be negative, because it is
    // compared as an unsigned number below.
    int integer(const std::string& field, int min, int max, bool required = true, int fallback = 0) const {
        const json* v = find(field, required);
        if (!v) return fallback;
        // Goes by how the number is written: 3 passes, 3.0 is a floating-point number and is
        // refused.
        if (!v->is_number_integer()) fail(field, "must be a whole number");
        // An unsigned number too large for a signed one reads as just above the limit, never wraps.
        long long n = 0;
        if (v->is_number_unsigned()) {
            const auto u = v->get<std::uint64_t>();
            // With a limit of 100, the value 18446744073709551615 becomes 101 and fails the "at
            // most 100" test; a plain cast would have made it -1.
            n = u > static_cast<std::uint64_t>(max) ? static_cast<long long>(max) + 1 : static_cast<long long>(u);
        } else {
            n = v->get<long long>();
        }
        if (n < min) fail(field, "must be at least " + std::to_string(min));
        if (n > max) fail(field, "must be at most " + std::to_string(max));
        return static_cast<int>(n);
    }

    float number(const std::string& field, double min, double max, bool required = true, float fallback = 0.0f) const {
        const json* v = find(field, required);
        if (!v) return fallback;
        if (!v->is_number()) fail(field, "must be a number");
        const double n = v->get<double>();
        // Both tests are written as "not within" so that a NaN, for which every comparison is
        // false, would fail too.
        if (!(n >= min)) fail(field, "must be at least " + format(min));
        if (!(n <= max)) fail(field, "must be at most " + format(max));
        return static_cast<float>(n);
    }

    bool flag(const std::string& field) const {
        const json* v = find(field, false);
        if (!v) return false;
        if (!v->is_boolean()) fail(field, "must be true or false");
        return v->get<bool>();
    }

    Vec3 vec3(const std::string& field, double min, double max, bool required = true, Vec3 fallback = Vec3(0.0f)) const {
        const json* v = find(field, required);
        if (!v) return fallback;
        return to_vec3(*v, field, min, max);
    }

    Vec3 position(const std::string& field) const { return vec3(field, -max_coordinate, max_coordinate); }
    // A list of positions, each named by its place in the list when it is wrong.
    std::vector<Vec3> positions(const std::string& field, std::size_t max_items) const {
        // An absent list gives no positions. Errors name the item, as in "points[2]".
        std::vector<Vec3> out;
        const json& items = list(field, max_items);
        for (std::size_t i = 0; i < items.size(); ++i) {
            out.push_back(to_vec3(items[i], field + "[" + std::to_string(i) + "]", -max_coordinate, max_coordinate));
        }
        return out;
    }
    Vec3 angles(const std::string& field, Vec3 fallback = Vec3(0.0f)) const {
        return vec3(field, -max_angle, max_angle, false, fallback);
    }

    std::string text(const std::string& field, bool required, const std::string& fallback) const {
        const json* v = find(field, required);
        if (!v) return fallback;
        if (!v->is_string()) fail(field, "must be a text");
        return v->get<std::string>();
    }

    // An absent list reads as an empty one, so callers can loop without a test. The static array
    // keeps the returned reference valid after the call. The count is checked here, before an item
    // is read.
    const json& list(const std::string& field, std::size_t max_items) const {
        static const json empty = json::array();
        const json* v = find(field, false);
        if (!v) return empty;
        if (!v->is_array()) fail(field, "must be a list");
        if (v->size() > max_items) fail(field, "must hold at most " + std::to_string(max_items) + " entries");
        return *v;
    }

    // An optional field holding an object, read by a reader of its own.
    std::optional<RecordReader> object(const std::string& field) const {
        const json* v = find(field, false);
        if (!v) return std::nullopt;
        if (!v->is_object()) fail(field, "must be an object");
        // The path grows with each nested reader, giving for instance "file: level 3: enemies[0]:
        // weapon".
        return RecordReader(*v, where_ + ": " + field);
    }

    RecordReader item(const std::string& field, std::size_t index, const json& node) const {
        const std::string at = field + "[" + std::to_string(index) + "]";
        if (!node.is_object()) fail(at, "must be an object");
        return RecordReader(node, where_ + ": " + at);
    }

private:
    Vec3 to_vec3(const json& v, const std::string& field, double min, double max) const {
        // All three numbers are required and each must lie in the range; a failure names the whole
        // field, not the component.
        if (!v.is_array() || v.size() != 3) fail(field, "must be a list of 3 numbers");
        Vec3 out;
        for (int i = 0; i < 3; ++i) {
            if (!v[i].is_number()) fail(field, "must be a list of 3 numbers");
            const double n = v[i].get<double>();
            if (!(n >= min && n <= max)) fail(field, "must hold numbers from " + format(min) + " to " + format(max));
            out[i] = static_cast<float>(n);
        }
        return out;
    }

    const json& node_;
    std::string where_;
};

int level_type(const RecordReader& r) {
    const std::string t = r.text("type", true, "");
    if (t == "island") return 0;
    if (t == "shooting_range") return 1;
    // fail throws, so control does not run off the end here.
    r.fail("type", "must be \"island\" or \"shooting_range\"");
}

void read_rules(const RecordReader& r, LevelRecord& rec) {
    // Optional for a level, where 0 stands when it is absent; parse_level_data asks for at least 1
    // in a battle environment.
    rec.number_of_rounds = r.integer("number_of_rounds", 0, max_rounds, false, 0);
    rec.require_score = r.integer("require_score", 1, max_score);
    rec.more_than_rings = r.integer("more_than_rings", 0, max_bullets);
    rec.total_bullets = r.integer("total_bullets", 1, max_bullets);
    rec.save_bullets = r.integer("save_bullets", 0, max_bullets);
    rec.total_time = r.number("total_time", 1.0, max_seconds);
    rec.star_time = r.number("star_time", 0.0, max_seconds);
    rec.more_than_value = r.integer("more_than_value", 1, max_ring_value);
    // Equality passes: a star_time of 60 with a total_time of 60 is accepted.
    if (rec.star_time > rec.total_time) r.fail("star_time", "must not exceed total_time");
}

void read_paths(const RecordReader& r, LevelRecord& rec) {
    const json& paths = r.list("paths", max_paths);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        RecordReader p = r.item("paths", i, paths[i]);
        PathRecord path;
        path.points = p.positions("points", max_path_points);
        const std::string mode = p.text("mode", false, "loop");
        if (mode != "loop" && mode != "back_and_forth") p.fail("mode", "must be \"loop\" or \"back_and_forth\"");
        path.back_and_forth = mode == "back_and_forth";
        // The record's own default, 10, serves as the fallback, so the default is kept in one
        // place.
        path.speed = p.number("speed", min_path_speed, max_path_speed, false, path.speed);
        path.follow_height = p.flag("follow_height");
        rec.paths.push_back(std::move(path));
    }
}

// The optional "path" of a placement: an index into the level's paths.
int path_index(const RecordReader& r, const LevelRecord& rec) {
    // Call after read_paths has filled rec.paths. Returns -1 when the placement has no path.
    if (!r.find("path", false)) return -1;
    // Tested first because an empty list would make the upper limit below -1. With two paths, 0
    // and 1 are accepted.
    if (rec.paths.empty()) r.fail("path", "names a path, but the level has no \"paths\"");
    return r.integer("path", 0, static_cast<int>(rec.paths.size()) - 1);
}

std::optional<WeaponRecord> read_weapon(const RecordReader& e, int kind) {
    const std::optional<RecordReader> node = e.object("weapon");
    if (!node) return std::nullopt;
    // Checked before the contents, so a soldier with a weapon is told about its kind rather than
    // about a weapon field.
    if (kind != enemy_kind_vehicle) e.fail("weapon", "is only for kind " + std::to_string(enemy_kind_vehicle) + " (a vehicle)");
    const RecordReader& w = *node;
    WeaponRecord weapon;
    weapon.has_rocket = w.flag("has_rocket");
    // Fields left out keep WeaponRecord's defaults, so an empty object still gives a vehicle a
    // weapon record: no rockets, 0.5 seconds, 300 metres.
    weapon.fire_rate = w.number("fire_rate", min_fire_rate, max_fire_rate, false, weapon.fire_rate);
    weapon.min_distance = w.number("min_distance", 0.0, max_weapon_range, false, weapon.min_distance);
    return weapon;
}

void read_waves(const RecordReader& r, LevelRecord& rec) {
    const std::optional<RecordReader> node = r.object("waves");
    if (!node) return;
    const RecordReader& w = *node;
    WaveRecord waves;
    waves.min_enemies = w.integer("min_enemies", 0, max_min_enemies);
    waves.max_waves = w.integer("max_waves", 1, max_waves);
    waves.max_of_wave = w.integer("max_of_wave", min_max_of_wave, max_max_of_wave);
    // Relies on the enemies having been read already. It fails through the level's reader, since
    // the missing entry belongs to the level and not to the waves object.
    if (rec.enemies.empty()) r.fail("waves", "need at least one entry in \"enemies\" as a spawn point");
    rec.waves = waves;
}

void read_placements(const RecordReader& r, LevelRecord& rec) {
    // Must come first: path_index checks boards and enemies against this list.
    read_paths(r, rec);
    const json& boards = r.list("boards", max_boards);
    for (std::size_t i = 0; i < boards.size(); ++i) {
        RecordReader b = r.item("boards", i, boards[i]);
        // The values follow the member order of BoardPlacement. Braces also fix evaluation from
        // left to right, so the leftmost bad field is the one reported.
        rec.boards.push_back({b.position("position"), b.angles("rotation"),
                              b.number("size", min_board_size, max_board_size, false, 1.0f), path_index(b, rec)});
    }
    const json& blockers = r.list("blockers", max_blockers);
    for (std::size_t i = 0; i < blockers.size(); ++i) {
        RecordReader b = r.item("blockers", i, blockers[i]);
        // Position and size are required, rotation and kind are not. The order must match
        // BlockerPlacement's members.
        BlockerPlacement p{b.position("position"), b.angles("rotation"), b.vec3("size", min_blocker_side, max_blocker_side),
                           b.text("kind", false, "wall")};
        if (p.kind != "blocker" && p.kind != "building_blocker" && p.kind != "wall") {
            b.fail("kind", "must be \"blocker\", \"building_blocker\" or \"wall\"");
        }
        rec.blockers.push_back(p);
    }
    const json& enemies = r.list("enemies", max_enemies);
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        RecordReader e = r.item("enemies", i, enemies[i]);
        EnemyPlacement enemy;
        enemy.position = e.position("position");
        // Wider than the four named kinds: -1 and numbers up to 999 are accepted and stored as
        // they are.
        enemy.kind = e.integer("kind", -1, max_enemy_kind);
        enemy.path = path_index(e, rec);
        if (enemy.path >= 0 && enemy.kind == enemy_kind_paratrooper) e.fail("path", "cannot move a paratrooper");
        enemy.weapon = read_weapon(e, enemy.kind);
        rec.enemies.push_back(std::move(enemy));
    }
    read_waves(r, rec);
    // Looked up first so that an absent field leaves the optional empty, which differs from a
    // given 0.
    if (r.find("alarm_after", false)) rec.alarm_after = r.number("alarm_after", 0.0, max_seconds);
}

// Leaves rec.level at 0; parse_level_data fills it in for levels, while battle environments go by
// their place in the list.
LevelRecord read_record(const json& node, const std::string& where) {
    if (!node.is_object()) throw LevelDataError(where + " must be an object");
    RecordReader r(node, where);
    LevelRecord rec;
    rec.level_type = level_type(r);
    // Without an anchor the level keeps the origin and no rotation. Once given, it must hold a
    // position, though its rotation may be left out.
    if (const json* anchor = r.find("anchor", false)) {
        if (!anchor->is_object()) r.fail("anchor", "must be an object");
        RecordReader a(*anchor, where + ": anchor");
        rec.anchor.position = a.position("position");
        rec.anchor.rotation = a.angles("rotation");
    }
    rec.player_start_pos = r.position("player_start_pos");
    // The current value is passed as the fallback, so an absent field keeps the record's -360 to
    // 360.
    rec.rot_x_limits = r.angles("rot_x_limits", rec.rot_x_limits);
    rec.AI_rot_values_x = r.angles("AI_rot_values_x", rec.AI_rot_values_x);
    rec.AI_rot_values_y = r.angles("AI_rot_values_y", rec.AI_rot_values_y);
    rec.is_wind = r.flag("is_wind");
    rec.should_not_fog = r.flag("should_not_fog");
    read_rules(r, rec);
    read_placements(r, rec);
    return rec;
}

}  // namespace

LevelData parse_level_data(const std::string& text, const std::string& file_name) {
    // Must live until the loops below are done, as the readers refer into it.
    const json doc = parse_document(text, file_name);
    if (!doc.is_object()) throw LevelDataError(file_name + ": must hold an object with \"levels\"");
    auto levels = doc.find("levels");
    if (levels == doc.end() || !levels->is_array() || levels->empty()) {
        throw LevelDataError(file_name + ": \"levels\" must be a non-empty list");
    }
    if (levels->size() > max_levels) {
        throw LevelDataError(file_name + ": \"levels\" must hold at most " + std::to_string(max_levels) +
                             " levels (three missions of 30)");
    }
    LevelData data;
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const json& node = (*levels)[i];
        const std::string where = file_name + ": level " + std::to_string(i + 1);
        // An entry that is not an object is let through here and refused by read_record with its
        // own message.
        if (node.is_object()) {
            auto number = node.find("level");
            // Each entry repeats its number as a check on the order: the third must say "level":
            // 3, so a level dropped or moved in the file is noticed.
            if (number == node.end() || !number->is_number_integer() || number->get<long long>() != static_cast<long long>(i + 1)) {
                throw LevelDataError(where + ": level must be " + std::to_string(i + 1) + " (levels are numbered in order from 1)");
            }
        }
        LevelRecord rec = read_record(node, where);
        rec.level = static_cast<int>(i + 1);
        data.levels.push_back(std::move(rec));
    }
    // May be absent or empty, unlike "levels"; the result then has no battle environments.
    if (auto battles = doc.find("battle_environments"); battles != doc.end()) {
        if (!battles->is_array()) throw LevelDataError(file_name + ": \"battle_environments\" must be a list");
        if (battles->size() > max_battle_environments) {
            throw LevelDataError(file_name + ": \"battle_environments\" must hold at most " +
                                 std::to_string(max_battle_environments) + " environments");
        }
        for (std::size_t i = 0; i < battles->size(); ++i) {
            LevelRecord rec = read_record((*battles)[i], file_name + ": battle environment " + std::to_string(i));
            if (rec.number_of_rounds < 1) {
                throw LevelDataError(file_name + ": battle environment " + std::to_string(i) + ": number_of_rounds must be at least 1");
            }
            data.battle_environments.push_back(std::move(rec));
        }
    }
    return data;
}

LevelData load_level_data(const std::filesystem::path& file) {
    const std::string name = file.string();
    TextFile read = read_text_file(file, max_file_bytes);
    // A reading problem is thrown as LevelDataError too, so callers handle one type for both
    // unreadable and invalid files.
    if (!read.problem.empty()) throw LevelDataError(name + ": " + read.problem);
    return parse_level_data(read.text, name);
}

// The name is used twice: game_data_dir looks for a folder holding it, then it is appended to that
// folder.
std::filesystem::path default_level_file() { return game_data_dir(level_file_name) / level_file_name; }

}  // namespace bc
