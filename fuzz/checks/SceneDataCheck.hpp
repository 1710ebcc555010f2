#pragma once
#include "checks/Finding.hpp"

namespace fuzz {

// The data-file loader on arbitrary text (mutations of data/scene.toml). It either accepts, with every
// table as long as the game's indexes need, or refuses with a SceneDataError reading
// "scene.toml:LINE: key: what is wrong" on one printable line, LINE within the text. Any other way out is a finding; a hang is
// libFuzzer's timeout.
Finding CheckSceneData(Bytes input);

}  // namespace fuzz
