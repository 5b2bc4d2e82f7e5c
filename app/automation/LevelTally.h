#pragma once
// A played level's traps and set-pieces as one line of text: what the autoplay driver prints
// after a level with --tally, what the balance sim reads back from its runs and keeps in its raw
// results.
//
//   level 4 tally: template Level_4; pack 2 10 8; bridge 0 0 0; truck 1 6 2;
//       trap pit LavaPit_0 3 0; trap obstacle MovingObstacleTrap_0 0 2
//
// (one line): the level template played; per kind of set-piece how many the level has, the
// zombies they released and how many of those the crowd shot; per trap its kind, name, zombies
// caught (dropped, burnt, crushed) and crowd members killed.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

class Scene;

struct LevelTally {
    struct Trap {
        std::string kind;  // pit, firewall, firegun, ball, obstacle
        std::string name;
        int zombies = 0;
        int members = 0;
        bool acted() const { return zombies > 0 || members > 0; }
        bool operator==(const Trap&) const = default;
    };
    std::string levelTemplate;
    std::array<int, 3> pieces{};  // pack, bridge, truck
    std::array<int, 3> released{};
    std::array<int, 3> killed{};
    std::vector<Trap> traps;

    bool operator==(const LevelTally&) const = default;
};

inline constexpr std::array<const char*, 3> kSetPieceNames{"pack", "bridge", "truck"};

// The scene's tally now; empty when the scene keeps none.
LevelTally ReadLevelTally(const Scene& scene);

// "template Level_4; pack 10 8; ...": the part after "level N tally: ".
std::string FormatTally(const LevelTally& tally);
std::optional<LevelTally> ParseTally(std::string_view text);

// The whole line, and its reading (`level` receives the number); nothing for any other text.
std::string FormatTallyLine(int level, const LevelTally& tally);
std::optional<LevelTally> ParseTallyLine(std::string_view line, int& level);

}  // namespace hl
