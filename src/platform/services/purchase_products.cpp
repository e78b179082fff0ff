/*
 * Loads the list of products for sale from a JSON file, checking it before any of it is used. The
 * text is read under a size limit, parsed, and each list element goes through Reader, which builds
 * one product. The first problem met throws PurchaseProductsError, so a caller gets the whole list
 * or none of it.
 */
#include "platform/services/purchase_products.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/services/text_file.h"

namespace bc {

namespace {

using nlohmann::json;

constexpr std::size_t max_products = 64;
constexpr std::size_t max_text = 80;
constexpr std::size_t max_file_bytes = 64 * 1024;

struct Reader {
    std::string file;

    [[noreturn]] void fail(const std::string& where, const std::string& problem) const {
        throw PurchaseProductsError(file + ": " + where + " " + problem);
    }

    std::string text(const json& node, const std::string& where, const char* field) const {
        const std::string name = where + "." + field;
        if (!node.contains(field)) fail(name, "is missing");
        const json& value = node.at(field);
        if (!value.is_string()) fail(name, "must be a text");
        const std::string s = value.get<std::string>();
        // The size counts bytes, so a title with accented or non-Latin letters reaches the limit
        // with fewer characters than 80.
        if (s.empty() || s.size() > max_text) fail(name, "must have 1 to " + std::to_string(max_text) + " characters");
        return s;
    }

    PurchaseProduct product(const json& node, const std::string& where) const {
        if (!node.is_object()) fail(where, "must be an object");
        PurchaseProduct p;
        p.id = text(node, where, "id");
        if (p.id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) {
            fail(where + ".id", "must hold only lower-case letters, digits and underscores");
        }
        p.title = text(node, where, "title");
        p.price = text(node, where, "price");
        if (node.contains("removes_ads")) {
            if (!node.at("removes_ads").is_boolean()) fail(where + ".removes_ads", "must be true or false");
            p.removes_ads = node.at("removes_ads").get<bool>();
        }
        // A product either removes ads or gives coins. An explicit "removes_ads": false is the
        // same as leaving it out, and coins are then required.
        if (p.removes_ads) {
            if (node.contains("coins")) fail(where + ".coins", "is not allowed beside removes_ads");
            return p;
        }
        if (!node.contains("coins")) fail(where + ".coins", "is missing");
        const json& coins = node.at("coins");
        // The type is tested first because get would throw the JSON library's own error on a text.
        // A number written as 100.0 counts as a fraction and is refused. The upper bound also
        // makes the later conversion to int lossless.
        if (!coins.is_number_integer() || coins.get<long long>() < 1 || coins.get<long long>() > 1'000'000) {
            fail(where + ".coins", "must be a whole number from 1 to 1000000");
        }
        p.coins = coins.get<int>();
        return p;
    }
};

}  // namespace

std::vector<PurchaseProduct> load_purchase_products(const std::filesystem::path& file) {
    const Reader reader{file.string()};
    const TextFile read = read_text_file(file, max_file_bytes);
    if (!read.problem.empty()) throw PurchaseProductsError(file.string() + " " + read.problem);
    json root;
    try {
        root = json::parse(read.text);
    } catch (const json::parse_error& e) {
        throw PurchaseProductsError(file.string() + ": not valid JSON (" + e.what() + ")");
    }
    // The object test must come before at("products"), which throws on other kinds of JSON value.
    if (!root.is_object() || !root.contains("products")) reader.fail("products", "is missing");
    const json& list = root.at("products");
    if (!list.is_array() || list.empty() || list.size() > max_products) {
        reader.fail("products", "must be a list of 1 to " + std::to_string(max_products) + " products");
    }
    std::vector<PurchaseProduct> products;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "products[" + std::to_string(i) + "]";
        PurchaseProduct p = reader.product(list[i], where);
        // insert reports false for an id already in the set, so the message names the later of the
        // two. Ids must be unique because purchases are looked up by id.
        if (!ids.insert(p.id).second) reader.fail(where + ".id", "\"" + p.id + "\" is given twice");
        products.push_back(std::move(p));
    }
    return products;
}

}  // namespace bc
