#pragma once

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/services/purchase_service.h"

namespace bc {

// A products file that cannot be used; the message names the file and the field.
class PurchaseProductsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* purchase_products_file_name = "purchase_products.json";

// Reads the products the purchase service sells:
//   {"products": [{"id": "coins_pack_1", "title": "...", "price": "$0.99", "coins": 500}, ...,
//                 {"id": "remove_ads", "title": "...", "price": "$2.99", "removes_ads": true}]}
// Ids are lower-case letters, digits and underscores, each given once.
std::vector<PurchaseProduct> load_purchase_products(const std::filesystem::path& file);

}  // namespace bc
