#pragma once
#include "platform/Texts.hpp"

namespace scene {

// "3일 4시간", "2시간 5분", "12분 30초", "45초", in the player's language (rounded to the second).
eng::LocalText DurationWords(double seconds);

}  // namespace scene
