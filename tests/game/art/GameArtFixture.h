#pragma once
// The game's art registered, as the game's start-up does.
#include <gtest/gtest.h>

#include "game/art/GameArt.h"

namespace hl::test {

class GameArtTest : public ::testing::Test {
  protected:
    void SetUp() override { RegisterGameArt(); }
};

}  // namespace hl::test
