#include "content/level_data.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace bc {

namespace {

using nlohmann::json;

// Reads fields of one record, naming the file, the record and the field in every error.
class RecordReader {
public:
    RecordReader(const json& node, std::string where) : node_(node), where_(std::move(where)) {}

    [[noreturn]] void fail(const std::string& field, const std::string& problem) const {
        throw LevelDataError(where_ + ": " + field + " " + problem);
    }

    const json* find(const std::string& field, bool required) const {
        auto it = node_.find(field);
        if (it == node_.end()) {
            if (required) fail(field, "is missing");
            return nullptr;
        }
        return &*it;
    }

    int integer(const std::string& field, int min, bool required = true, int fallback = 0) const {
        const json* v = find(field, required);
        if (!v) return fallback;
        if (!v->is_number_integer()) fail(field, "must be a whole number");
        const long long n = v->get<long long>();
        if (n < min) fail(field, "must be at least " + std::to_string(min));
        if (n > 1000000) fail(field, "must be at most 1000000");
        return static_cast<int>(n);
    }

    float number(const std::string& field, float min, bool required = true, float fallback = 0.0f) const {
        const json* v = find(field, required);
        if (!v) return fallback;
        if (!v->is_number()) fail(field, "must be a number");
        const double n = v->get<double>();
        if (!(n >= min)) fail(field, "must be at least " + format(min));
        if (n > 1e6) fail(field, "must be at most 1000000");
        return static_cast<float>(n);
    }

    bool flag(const std::string& field) const {
        const json* v = find(field, false);
        if (!v) return false;
        if (!v->is_boolean()) fail(field, "must be true or false");
        return v->get<bool>();
    }

    Vec3 vec3(const std::string& field, bool required = true, Vec3 fallback = Vec3(0.0f)) const {
        const json* v = find(field, required);
        if (!v) return fallback;
        if (!v->is_array() || v->size() != 3) fail(field, "must be a list of 3 numbers");
        Vec3 out;
        for (int i = 0; i < 3; ++i) {
            if (!(*v)[i].is_number()) fail(field, "must be a list of 3 numbers");
            const double n = (*v)[i].get<double>();
            if (n < -1e6 || n > 1e6) fail(field, "holds a number out of range");
            out[i] = static_cast<float>(n);
        }
        return out;
    }

    std::string text(const std::string& field, bool required, const std::string& fallback) const {
        const json* v = find(field, required);
        if (!v) return fallback;
        if (!v->is_string()) fail(field, "must be a text");
        return v->get<std::string>();
    }

    const json& list(const std::string& field) const {
        static const json empty = json::array();
        const json* v = find(field, false);
        if (!v) return empty;
        if (!v->is_array()) fail(field, "must be a list");
        return *v;
    }

    RecordReader item(const std::string& field, std::size_t index, const json& node) const {
        const std::string at = field + "[" + std::to_string(index) + "]";
        if (!node.is_object()) fail(at, "must be an object");
        return RecordReader(node, where_ + ": " + at);
    }

private:
    static std::string format(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    const json& node_;
    std::string where_;
};

int level_type(const RecordReader& r) {
    const std::string t = r.text("type", true, "");
    if (t == "island") return 0;
    if (t == "shooting_range") return 1;
    r.fail("type", "must be \"island\" or \"shooting_range\"");
}

LevelRecord read_record(const json& node, const std::string& where) {
    if (!node.is_object()) throw LevelDataError(where + " must be an object");
    RecordReader r(node, where);
    LevelRecord rec;
    rec.level_type = level_type(r);
    if (const json* anchor = r.find("anchor", false)) {
        if (!anchor->is_object()) r.fail("anchor", "must be an object");
        RecordReader a(*anchor, where + ": anchor");
        rec.anchor.position = a.vec3("position");
        rec.anchor.rotation = a.vec3("rotation", false);
    }
    rec.player_start_pos = r.vec3("player_start_pos");
    rec.rot_x_limits = r.vec3("rot_x_limits", false, rec.rot_x_limits);
    rec.AI_rot_values_x = r.vec3("AI_rot_values_x", false, rec.AI_rot_values_x);
    rec.AI_rot_values_y = r.vec3("AI_rot_values_y", false, rec.AI_rot_values_y);
    rec.is_wind = r.flag("is_wind");
    rec.should_not_fog = r.flag("should_not_fog");
    rec.number_of_rounds = r.integer("number_of_rounds", 0, false, 0);
    rec.require_score = r.integer("require_score", 1);
    rec.more_than_rings = r.integer("more_than_rings", 0);
    rec.total_bullets = r.integer("total_bullets", 1);
    rec.save_bullets = r.integer("save_bullets", 0);
    rec.total_time = r.number("total_time", 1.0f);
    rec.star_time = r.number("star_time", 0.0f);
    rec.more_than_value = r.integer("more_than_value", 1);
    if (rec.star_time > rec.total_time) r.fail("star_time", "must not exceed total_time");
    if (rec.more_than_value > 11) r.fail("more_than_value", "must be at most 11");

    const json& boards = r.list("boards");
    for (std::size_t i = 0; i < boards.size(); ++i) {
        RecordReader b = r.item("boards", i, boards[i]);
        rec.boards.push_back({b.vec3("position"), b.vec3("rotation", false), b.number("size", 0.05f, false, 1.0f)});
    }
    const json& blockers = r.list("blockers");
    for (std::size_t i = 0; i < blockers.size(); ++i) {
        RecordReader b = r.item("blockers", i, blockers[i]);
        BlockerPlacement p{b.vec3("position"), b.vec3("rotation", false), b.vec3("size"), b.text("kind", false, "wall")};
        if (p.kind != "blocker" && p.kind != "building_blocker" && p.kind != "wall") {
            b.fail("kind", "must be \"blocker\", \"building_blocker\" or \"wall\"");
        }
        if (p.size.x <= 0 || p.size.y <= 0 || p.size.z <= 0) b.fail("size", "must be positive");
        rec.blockers.push_back(p);
    }
    const json& enemies = r.list("enemies");
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        RecordReader e = r.item("enemies", i, enemies[i]);
        rec.enemies.push_back({e.vec3("position"), e.integer("kind", -1)});
    }
    return rec;
}

}  // namespace

LevelData parse_level_data(const std::string& text, const std::string& file_name) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw LevelDataError(file_name + ": not valid JSON (" + e.what() + ")");
    }
    if (!doc.is_object()) throw LevelDataError(file_name + ": must hold an object with \"levels\"");
    auto levels = doc.find("levels");
    if (levels == doc.end() || !levels->is_array() || levels->empty()) {
        throw LevelDataError(file_name + ": \"levels\" must be a non-empty list");
    }
    LevelData data;
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const json& node = (*levels)[i];
        const std::string where = file_name + ": level " + std::to_string(i + 1);
        if (node.is_object()) {
            auto number = node.find("level");
            if (number == node.end() || !number->is_number_integer() || number->get<long long>() != static_cast<long long>(i + 1)) {
                throw LevelDataError(where + ": level must be " + std::to_string(i + 1) + " (levels are numbered in order from 1)");
            }
        }
        LevelRecord rec = read_record(node, where);
        rec.level = static_cast<int>(i + 1);
        data.levels.push_back(std::move(rec));
    }
    if (auto battles = doc.find("battle_environments"); battles != doc.end()) {
        if (!battles->is_array()) throw LevelDataError(file_name + ": \"battle_environments\" must be a list");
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
    std::ifstream in(file, std::ios::binary);
    const std::string name = file.filename().string();
    if (!in) throw LevelDataError(name + ": cannot be read (" + file.string() + ")");
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) > 16u * 1024u * 1024u) throw LevelDataError(name + ": larger than 16 MiB");
    std::ostringstream text;
    text << in.rdbuf();
    return parse_level_data(text.str(), name);
}

std::filesystem::path default_level_file() {
    if (const char* dir = std::getenv("BC_DATA_DIR"); dir && *dir) return std::filesystem::path(dir) / "levels.json";
    return std::filesystem::path(BC_SOURCE_DATA_DIR) / "levels.json";
}

}  // namespace bc
