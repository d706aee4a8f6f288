// The player's own key, which signs what the programs leave for their next
// start (the journal) so that a season folder from elsewhere cannot pass
// its files off as this player's. It lives outside every season folder, in
// the player's own settings folder, and is never shown.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace stintor::host {

// Names the player's settings folder instead of the system's place for it
// (tests point it at a folder of their own).
inline constexpr const char* PlayerFolderVariable = "STINTOR_CONFIG_DIR";

// The player's settings folder as a host path: STINTOR_CONFIG_DIR, else on
// Windows %APPDATA%\Stintor, elsewhere $XDG_CONFIG_HOME/stintor or
// ~/.config/stintor. Empty when the system names none.
std::string PlayerFolder();
// The key file in it.
std::string PlayerKeyPath();

using PlayerKeyBytes = std::array<std::uint8_t, 32>;

// The key, or nothing when there is none yet (or it cannot be read).
std::optional<PlayerKeyBytes> ReadPlayerKey();
// The key, made at first need: the folder for the owner alone, the file
// created exclusively, owner-only, from the system's random source.
// Nothing when it can be neither read nor made.
std::optional<PlayerKeyBytes> PlayerKey();

}  // namespace stintor::host
