#pragma once

#include <functional>

#include "platform/services/settings_store.h"

namespace bc {

// The ad mediation package as the game reaches it. Consent is kept in the settings store
// under "UserConsent" (1 given, 2 refused), as the package keeps it on phones.
class AdMediation {
public:
    explicit AdMediation(SettingsStore& store) : store_(store) {}
    virtual ~AdMediation() = default;

    void set_user_consent(bool accepted) { store_.set_int("UserConsent", accepted ? 1 : 2); }
    bool user_consent_recorded() const { return store_.has_key("UserConsent"); }
    bool user_consent() const { return store_.get_int("UserConsent") == 1; }

    // Switches ads off for good: "RemoveAds" = 1, stored with `also` in one durable write.
    bool remove_ads(const std::function<void(SettingsStore::Editor&)>& also = {}) {
        return store_.update([&](SettingsStore::Editor& e) {
            e.set_int("RemoveAds", 1);
            if (also) also(e);
        });
    }
    bool ads_removed() const { return store_.get_int("RemoveAds") == 1; }

    // Starts the package; the networks it drives begin loading their ads.
    virtual void initialize() { initialized_ = true; }
    bool initialized() const { return initialized_; }

private:
    SettingsStore& store_;
    bool initialized_ = false;
};

}  // namespace bc
