#pragma once

namespace bc {

// The platform whose rules the game follows. Several rules differ on phones (the opponent's
// aim drift among them); the game plays by the phone rules unless told otherwise.
enum class RulesPlatform { Android, iOS, Desktop };

// Process-wide: the one place the command line's platform choice is written to.
inline RulesPlatform rules_platform = RulesPlatform::Android;

inline bool rules_on_phone() { return rules_platform != RulesPlatform::Desktop; }

}  // namespace bc
