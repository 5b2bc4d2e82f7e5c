#pragma once
// The gate rule, in one place: what a gate's name means and what passing the gate does to the
// crowd. Gates and weapon pickups carry their meaning in their names, a kind word, an
// underscore and a number ("Multiply_2", "Divide_3", "Add_10", "Gun_3"); anything after a
// second underscore is ignored ("Add_5_left"). The crowd, the level builder and the autoplay
// driver all read names and count crowds through these functions.
#include <optional>
#include <string>
#include <string_view>

namespace hl {

// A name's kind and number: a non-empty kind, "_", 1 to 9 decimal digits with no sign (so the
// number fits an int), then nothing or "_" and anything. None when the name does not read so.
struct TrackName {
    std::string_view kind;
    int n = 0;
};
std::optional<TrackName> ReadTrackName(std::string_view name);

enum class GateKind { Multiply, Divide, Add };

struct Gate {
    GateKind kind = GateKind::Add;
    int n = 0;
};

// The gate a name stands for; none when it is no gate's name, with the reason in `why` when
// given. Every number reads ("Divide_0" keeps the crowd as it is).
std::optional<Gate> ReadGate(std::string_view name, std::string* why = nullptr);

// The gate a level may place under that name: one that reads, that a crowd can pass, and whose
// number is in range (LevelBounds: Multiply_n and Divide_n 1 to 10, Add_n 0 to 100).
std::optional<Gate> ReadLevelGate(std::string_view name, std::string& why);

// What a gate asks of the crowd, as CharacterParent.MultiplierDoor takes it: a factor
// (Divide's reciprocal taken in single precision) or a number of members to add.
struct GateEffect {
    float amount = 0;
    bool isMultiply = true;
};
GateEffect EffectOf(const Gate& gate);

// Members the effect adds to a crowd of `count` (negative: removes): a factor makes the crowd
// count × factor truncated toward zero (a factor that makes no finite count keeps the crowd); an
// amount adds itself truncated, none when 0 or less. Either keeps the crowd from 0 to the most
// a crowd can hold (kMaxCrowd), or as it is when it already holds more.
int GateChange(int count, GateEffect effect);

// The crowd's count after the gate.
int ApplyGate(const Gate& gate, int count);

}  // namespace hl
