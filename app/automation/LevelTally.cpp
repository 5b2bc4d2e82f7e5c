/*
 * Collects a level's counts from the running scene and turns them into one line of text and back.
 * ReadLevelTally fills the struct from the scene's TrapTally, the GameManager and the set-piece
 * components. FormatTally and ParseTally walk the same fields in the same order, so a change to
 * one needs the matching change in the other. Names pass through Word first, which keeps them free
 * of the separators that parsing splits at.
 */
#include "LevelTally.h"

#include <charconv>

#include "game/enemies/EnemyBridgeSystem.h"
#include "game/enemies/EnemyGroupSpawner.h"
#include "game/enemies/EnemyTruckController.h"
#include "game/flow/GameManager.h"
#include "game/props/TrapTally.h"
#include "platform/core/Scene.h"

namespace hl {

namespace {

// Names are single words in the line.
std::string Word(std::string name) {
    // "Level 4" becomes "Level_4". An empty name becomes "-", because ReadWord refuses an empty
    // word.
    for (char& c : name)
        if (c == ' ' || c == '\t' || c == ';' || c == '\n' || c == '\r') c = '_';
    return name.empty() ? "-" : name;
}

// Cuts the prefix off the caller's view on a match, so a chain of these joined by && walks along
// the line. On a mismatch the view stays as it was.
bool Skip(std::string_view& s, std::string_view prefix) {
    if (!s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    return true;
}

bool ReadInt(std::string_view& s, int& value) {
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars accepts a minus sign, so negative counts are refused here.
    if (ec != std::errc() || ptr == s.data() || value < 0) return false;
    s.remove_prefix(static_cast<size_t>(ptr - s.data()));
    return true;
}

bool ReadWord(std::string_view& s, std::string& word) {
    // Stops before the space or ';' and leaves it in the view, because the caller's next Skip
    // expects it.
    const size_t end = s.find_first_of(" ;");
    word = std::string(s.substr(0, end));
    s.remove_prefix(end == std::string_view::npos ? s.size() : end);
    return !word.empty();
}

}  // namespace

LevelTally ReadLevelTally(const Scene& scene) {
    LevelTally t;
    const TrapTally* tally = scene.FindSystem<TrapTally>();
    if (!tally) return t;
    if (const GameManager* gm = GameManager::Instance.get()) {
        // A negative index would turn into a huge size_t, so the one bounds test below covers both
        // ends.
        const auto index = static_cast<size_t>(gm->tmpActiveLevel);
        if (index < gm->levels.size())
            if (const GameObject* level = gm->levels[index].get()) t.levelTemplate = level->name;
    }
    t.levelTemplate = Word(t.levelTemplate);
    for (int i = 0; i < TrapTally::kSetPieceCount; ++i) {
        const auto piece = static_cast<TrapTally::SetPiece>(i);
        t.released[static_cast<size_t>(i)] = tally->released(piece);
        t.killed[static_cast<size_t>(i)] = tally->killed(piece);
    }
    scene.ForEachObject([&](GameObject& go) {
        // Slots 0, 1 and 2 must follow the order of kSetPieceNames.
        if (go.GetComponent<EnemyGroupSpawner>()) ++t.pieces[0];
        if (go.GetComponent<EnemyBridgeSystem>()) ++t.pieces[1];
        if (go.GetComponent<EnemyTruckController>()) ++t.pieces[2];
    });
    for (const TrapTally::Trap& trap : tally->Traps(scene))
        t.traps.push_back({Word(trap.kind), Word(trap.name), trap.zombies, trap.members});
    return t;
}

std::string FormatTally(const LevelTally& t) {
    std::string s = "template " + t.levelTemplate;
    for (size_t i = 0; i < kSetPieceNames.size(); ++i)
        s += std::string("; ") + kSetPieceNames[i] + " " + std::to_string(t.pieces[i]) + " " +
             std::to_string(t.released[i]) + " " + std::to_string(t.killed[i]);
    for (const LevelTally::Trap& trap : t.traps)
        s += "; trap " + trap.kind + " " + trap.name + " " + std::to_string(trap.zombies) + " " +
             std::to_string(trap.members);
    return s;
}

std::optional<LevelTally> ParseTally(std::string_view s) {
    LevelTally t;
    if (!Skip(s, "template ") || !ReadWord(s, t.levelTemplate)) return std::nullopt;
    for (size_t i = 0; i < kSetPieceNames.size(); ++i) {
        if (!Skip(s, "; ") || !Skip(s, kSetPieceNames[i]) || !Skip(s, " ") ||
            !ReadInt(s, t.pieces[i]) || !Skip(s, " ") || !ReadInt(s, t.released[i]) ||
            !Skip(s, " ") || !ReadInt(s, t.killed[i]))
            return std::nullopt;
    }
    // A lone '\r', left over from a CRLF line ending, counts as the end. Any other rest must be a
    // complete trap entry.
    while (!s.empty() && s != "\r") {
        LevelTally::Trap trap;
        if (!Skip(s, "; trap ") || !ReadWord(s, trap.kind) || !Skip(s, " ") ||
            !ReadWord(s, trap.name) || !Skip(s, " ") || !ReadInt(s, trap.zombies) ||
            !Skip(s, " ") || !ReadInt(s, trap.members))
            return std::nullopt;
        t.traps.push_back(std::move(trap));
    }
    return t;
}

std::string FormatTallyLine(int level, const LevelTally& tally) {
    return "level " + std::to_string(level) + " tally: " + FormatTally(tally);
}

std::optional<LevelTally> ParseTallyLine(std::string_view s, int& level) {
    // `level` is written before the tally is parsed, so it can change even when nothing is
    // returned.
    if (!Skip(s, "level ") || !ReadInt(s, level) || !Skip(s, " tally: ")) return std::nullopt;
    return ParseTally(s);
}

}  // namespace hl
