/*
 * Packs glyph distance fields into one square image of a byte per pixel and remembers where each
 * went. Find makes a missing glyph on the spot; Prefetch queues it for a background thread, whose
 * results reach the image only through Adopt. The map and pixels are thus touched by the calling
 * thread alone, without a lock. Pack records the rows it changed, for TakeDirtyRows to hand on.
 */
#include "platform/render/ui/GlyphAtlas.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "platform/render/ui/FontSet.h"

namespace hl {

namespace {

// The face takes the upper 32 bits: face 1 with 'A' (0x41) gives 0x100000041.
uint64_t KeyOf(int face, char32_t codepoint) {
    return (static_cast<uint64_t>(face) << 32) | codepoint;
}

bool MakeField(const FontSet& fonts, int face, char32_t codepoint, FontFace::Sdf& out) {
    return fonts.face(face).GlyphSdf(codepoint, GlyphAtlas::kBaseHeight, GlyphAtlas::kPadding,
                                     GlyphAtlas::kStepsPerPixel, out);
}

}  // namespace

// One thread making fields in request order. stb_truetype only reads the font, so fields of
// one face can be made here and on the frame loop at once.
struct GlyphAtlas::Baker {
    struct Request {
        // Read by the thread without a lock, so the set must stay alive and unchanged until the
        // request is made.
        const FontSet* fonts;
        int face;
        char32_t codepoint;
    };
    struct Done {
        uint64_t key;
        bool ok;
        FontFace::Sdf sdf;
    };

    // Guards the queue, the results, the pending keys and the stop flag.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> queue;
    std::vector<Done> done;
    std::unordered_set<uint64_t> pending;  // queued, in the making, or done and not adopted
    bool stop = false;
    // Declared last, since Run starts at once and uses the members above.
    std::thread thread{[this] { Run(); }};

    ~Baker() {
        {
            std::lock_guard lock(mutex);
            stop = true;
            // Waiting requests are dropped; join waits only for the field in the making.
            queue.clear();
        }
        wake.notify_all();
        thread.join();
    }

    void Run() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return stop || !queue.empty(); });
            if (stop) return;
            const Request r = queue.front();
            queue.pop_front();
            // Released while the field is made, so Prefetch and Adopt need not wait for it.
            lock.unlock();
            Done d{KeyOf(r.face, r.codepoint), false, {}};
            d.ok = MakeField(*r.fonts, r.face, r.codepoint, d.sdf);
            lock.lock();
            // Failures are handed over too, or their keys would stay pending for good.
            done.push_back(std::move(d));
        }
    }
};

GlyphAtlas::GlyphAtlas(int size)
    : size_(size > 16 ? size : 16), pixels_(static_cast<size_t>(size_) * size_, 0) {
    dirtyBegin_ = size_;
}

GlyphAtlas::~GlyphAtlas() = default;

// Ends the life of pointers got from Find and marks every row as changed. Results still with the
// baker are kept and go in at the next Adopt.
void GlyphAtlas::Clear() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    dirtyBegin_ = 0;
    dirtyEnd_ = size_;
    overflowed_ = false;
    ++generation_;
}

// Gives the rows from begin up to but not including end, once: the range is then reset to empty.
bool GlyphAtlas::TakeDirtyRows(int& begin, int& end) {
    if (dirtyBegin_ >= dirtyEnd_) return false;
    begin = dirtyBegin_;
    end = dirtyEnd_;
    dirtyBegin_ = size_;
    dirtyEnd_ = 0;
    return true;
}

bool GlyphAtlas::Has(int face, char32_t codepoint) const {
    return glyphs_.count(KeyOf(face, codepoint)) > 0;
}

// Null when the face is out of range, the field cannot be made or there is no room.
const AtlasGlyph* GlyphAtlas::Find(const FontSet& fonts, int face, char32_t codepoint) {
    if (face < 0 || face >= fonts.size()) return nullptr;
    const uint64_t key = KeyOf(face, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    FontFace::Sdf sdf;
    if (!MakeField(fonts, face, codepoint, sdf)) return nullptr;
    return Pack(key, sdf);
}

void GlyphAtlas::Prefetch(const FontSet& fonts, int face, char32_t codepoint) {
    if (face < 0 || face >= fonts.size() || Has(face, codepoint)) return;
#ifdef __EMSCRIPTEN__
    // The web edition has no threads: the field is made now.
    Find(fonts, face, codepoint);
    return;
#endif
    if (!baker_) baker_ = std::make_unique<Baker>();
    {
        std::lock_guard lock(baker_->mutex);
        // A key already pending is not queued twice.
        if (!baker_->pending.insert(KeyOf(face, codepoint)).second) return;
        baker_->queue.push_back({&fonts, face, codepoint});
    }
    baker_->wake.notify_one();
}

int GlyphAtlas::Adopt() {
    if (!baker_) return 0;
    std::vector<Baker::Done> done;
    {
        // Swapping the results out keeps the lock short; packing happens after it.
        std::lock_guard lock(baker_->mutex);
        done.swap(baker_->done);
        for (const Baker::Done& d : done) baker_->pending.erase(d.key);
    }
    int packed = 0;
    // Find may have made the same glyph in the meantime; that one stays.
    for (const Baker::Done& d : done)
        if (d.ok && !glyphs_.count(d.key) && Pack(d.key, d.sdf)) ++packed;
    return packed;
}

bool GlyphAtlas::made() const {
    if (!baker_) return true;
    std::lock_guard lock(baker_->mutex);
    // Pending also counts results not yet adopted, so equal sizes mean that nothing is queued or
    // in the making.
    return baker_->pending.size() == baker_->done.size();
}

const AtlasGlyph* GlyphAtlas::Pack(uint64_t key, const FontFace::Sdf& sdf) {
    AtlasGlyph glyph;
    if (sdf.width > 0 && sdf.height > 0) {
        // Shelf packing, one pixel apart so linear filtering never bleeds between glyphs.
        const int w = sdf.width + 1, h = sdf.height + 1;
        if (w > size_ || h > size_) return nullptr;
        // Starts a new shelf below the tallest glyph of this one: in an atlas 256 wide, a glyph
        // needing 31 at x 230 would end at 261.
        if (shelfX_ + w > size_) {
            shelfY_ += shelfHeight_;
            shelfX_ = 0;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h > size_) {
            // Stays set until Clear.
            overflowed_ = true;
            return nullptr;
        }
        for (int row = 0; row < sdf.height; ++row)
            std::memcpy(&pixels_[static_cast<size_t>(shelfY_ + row) * size_ + shelfX_],
                        &sdf.pixels[static_cast<size_t>(row) * sdf.width],
                        static_cast<size_t>(sdf.width));
        const float inv = 1.0f / size_;
        const float perHeight = 1.0f / kBaseHeight;
        glyph.blank = false;
        glyph.uvMin = Vector2(shelfX_ * inv, shelfY_ * inv);
        glyph.uvMax = Vector2((shelfX_ + sdf.width) * inv, (shelfY_ + sdf.height) * inv);
        // Dividing by the base height gives sizes for a pixel height of 1, which scale to any text
        // size.
        glyph.offset = Vector2(sdf.left * perHeight, sdf.top * perHeight);
        glyph.size = Vector2(sdf.width * perHeight, sdf.height * perHeight);
        dirtyBegin_ = std::min(dirtyBegin_, shelfY_);
        dirtyEnd_ = std::max(dirtyEnd_, shelfY_ + sdf.height);
        shelfX_ += w;
        shelfHeight_ = std::max(shelfHeight_, h);
    }
    // Blank glyphs are stored too, without using space, so they are not made again.
    return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace hl
