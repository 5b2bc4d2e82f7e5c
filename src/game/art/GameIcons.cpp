/*
 * Draws the game's small pictures as layered vector shapes instead of loading images. Parse turns
 * a name into a kind, an index and a silhouette flag; IsGameIcon uses it to answer whether a name
 * is known, and PaintGameIcon uses it to choose a drawing function. Those functions work in a
 * square from -1 to 1 and draw through a Pen, which scales to the rectangle, applies the transform
 * and swaps colours for silhouettes. Shapes go out back to front, so the order of calls inside a
 * drawing decides what covers what.
 */
#include "game/art/GameIcons.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/ui/UiDrawList.h"

namespace hl {

namespace {

constexpr Color kDark{0.16f, 0.17f, 0.2f, 1};

// Scales brightness and leaves alpha alone, so a shade of the tint fades together with it. There
// is no clamp; the factors used here stay at or below 1.
Color Shade(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Multiplies the alpha instead of replacing it: a 0.7 highlight on a half-transparent image ends
// at 0.35.
Color WithAlpha(Color c, float a) {
    c.a *= a;
    return c;
}

// Drawing in icon space: x and y in [-1, 1] over the icon's square, y up.
class Pen {
  public:
    // flat: every part in the tint, a silhouette.
    Pen(const glm::mat3& xf, const ScreenRect& r, const Color& tint, bool flat, UiDrawList& out)
        : xf_(xf),
          c_(r.center()),
          k_(std::min(r.size.x, r.size.y) * 0.5f),
          tint_(tint),
          flat_(flat),
          out_(out) {}

    // The tint already carries the image's alpha, so it and its shades go to the drawing calls
    // directly. Only colours of their own need A(); passing the tint through A() would apply the
    // alpha twice.
    const Color& tint() const { return tint_; }
    // Colours given are multiplied by the image's alpha.
    Color A(const Color& c) const { return WithAlpha(c, tint_.a); }

    // hx and hy are half sizes, so a box at x 0.12 with hx 0.62 spans -0.5 to 0.74. A turn is made
    // about the box's own centre and leaves x and y where they are.
    void Box(float x, float y, float hx, float hy, float radius, const Color& color,
             float degrees = 0) {
        out_.Shape(At(x, y, degrees), P(x, y), Vector2(hx, hy) * k_, radius * k_, UiShade::Box,
                   C(color));
    }
    void Ellipse(float x, float y, float hx, float hy, const Color& color) {
        out_.Shape(xf_, P(x, y), Vector2(hx, hy) * k_, 0, UiShade::Ellipse, C(color));
    }
    // A polygon seen whole from its first point.
    void Poly(std::initializer_list<Vector2> pts, const Color& color) {
        // Points are scaled here and the transform is passed along separately, as with the other
        // shapes. The first point matters: a corner hidden from it would be filled wrongly.
        std::vector<Vector2> px;
        for (const Vector2& p : pts) px.push_back(P(p.x, p.y));
        out_.Polygon(xf_, px, C(color));
    }
    // Same as above for outlines computed at run time, such as the shuriken's star.
    void Poly(const std::vector<Vector2>& pts, const Color& color) {
        std::vector<Vector2> px;
        for (const Vector2& p : pts) px.push_back(P(p.x, p.y));
        out_.Polygon(xf_, px, C(color));
    }
    // A ring segment from angle a0 to a1 (degrees, counter-clockwise from +x).
    void Band(float x, float y, float outer, float inner, float a0, float a1, const Color& color) {
        // About one piece per 12 degrees and at least 4: a half ring gets 15, a full ring 30. The
        // absolute value lets a1 lie below a0.
        const int n = std::max(4, static_cast<int>(std::abs(a1 - a0) / 12));
        for (int i = 0; i < n; ++i) {
            const float t0 = (a0 + (a1 - a0) * i / n) * math::kDeg2Rad;
            const float t1 = (a0 + (a1 - a0) * (i + 1) / n) * math::kDeg2Rad;
            const Vector2 d0(std::cos(t0), std::sin(t0)), d1(std::cos(t1), std::sin(t1));
            const Vector2 o(x, y);
            // Each piece is its own four-cornered polygon, because a whole arc cannot be seen from
            // one of its points. Neighbours share an edge exactly, as the end angle of one is
            // computed like the start of the next. With inner 0 the pieces become wedges and the
            // band a filled sector, which the cap and helmet use.
            Poly({o + d0 * inner, o + d0 * outer, o + d1 * outer, o + d1 * inner}, color);
        }
    }

  private:
    // In a silhouette the given colour is dropped whole, alpha included, so faint highlights
    // become as solid as the body around them.
    Color C(const Color& c) const { return flat_ ? tint_ : c; }
    // For a 100 by 60 rectangle k_ is 30, so x = 1 lands 30 from the centre and 20 stay free on
    // either side.
    Vector2 P(float x, float y) const { return c_ + Vector2(x, y) * k_; }
    // The turn is on the right of the product, so it happens in the rectangle's own space before
    // the image's transform.
    glm::mat3 At(float x, float y, float degrees) const {
        return degrees == 0 ? xf_ : xf_ * RotationAbout(P(x, y), degrees);
    }

    glm::mat3 xf_;
    Vector2 c_;
    // Half the shorter side: the length of one icon unit. Taking the shorter side keeps pictures
    // undistorted in a wide or tall rectangle.
    float k_;
    Color tint_;
    bool flat_;
    // Held by reference, so a Pen must not outlive the list; PaintGameIcon makes one per call.
    UiDrawList& out_;
};

// The darker ellipse sits 0.1 lower than the bright one, and the strip left showing beneath reads
// as the coin's edge. The face, the bar and the glint are stacked on top.
void Coin(Pen& p) {
    const Color t = p.tint();
    p.Ellipse(0, -0.06f, 0.94f, 0.9f, Shade(t, 0.62f));
    p.Ellipse(0, 0.04f, 0.94f, 0.9f, t);
    p.Ellipse(0, 0.04f, 0.7f, 0.67f, Shade(t, 0.82f));
    p.Box(0, 0.04f, 0.13f, 0.4f, 0.1f, t);
    p.Ellipse(-0.42f, 0.42f, 0.14f, 0.14f, p.A({1, 1, 1, 0.7f}));
}

void Video(Pen& p) {
    const Color t = p.tint();
    p.Ellipse(-0.52f, 0.52f, 0.24f, 0.24f, t);
    p.Ellipse(-0.02f, 0.52f, 0.24f, 0.24f, t);
    p.Box(-0.25f, -0.05f, 0.58f, 0.4f, 0.14f, t);
    p.Poly({{0.36f, -0.05f}, {0.95f, 0.38f}, {0.95f, -0.48f}}, t);
    // In a silhouette the lens takes the tint and vanishes into the camera's body.
    p.Ellipse(-0.25f, -0.05f, 0.14f, 0.14f, p.A(Shade(kDark, 1)));
}

void Play(Pen& p) {
    p.Poly({{-0.6f, -0.8f}, {0.85f, 0}, {-0.6f, 0.8f}}, p.tint());
}

void Padlock(Pen& p) {
    const Color t = p.tint();
    const Color steel = p.A({0.78f, 0.8f, 0.84f, 1});
    // The half ring runs from radius 0.32 to 0.5, so its ends are 0.18 wide around x = 0.41. The
    // two boxes continue them with the same centre and half width 0.09; change one and the other
    // must follow. Their lower ends are hidden by the body, whose top is at 0.2 and which is drawn
    // afterwards.
    p.Band(0, 0.3f, 0.5f, 0.32f, 0, 180, steel);
    p.Box(-0.41f, 0.18f, 0.09f, 0.14f, 0, steel);
    p.Box(0.41f, 0.18f, 0.09f, 0.14f, 0, steel);
    p.Box(0, -0.35f, 0.68f, 0.55f, 0.16f, t);
    p.Ellipse(0, -0.25f, 0.14f, 0.14f, p.A(kDark));
    p.Poly({{-0.07f, -0.3f}, {0.07f, -0.3f}, {0.1f, -0.62f}, {-0.1f, -0.62f}}, p.A(kDark));
}

// A hand pointing up, as a touch hint draws it: a dark rim around the whole of it, then the
// parts in the image's colour.
void Hand(Pen& p) {
    const Color t = p.tint();
    struct Part {
        float x, y, hx, hy, radius, degrees;
    };
    // Listed once and drawn twice, so the rim always follows the shape when a part is moved.
    const Part parts[] = {
        {-0.14f, 0.3f, 0.14f, 0.48f, 0.14f, 0},  // the pointing finger
        {0.14f, -0.02f, 0.12f, 0.2f, 0.11f, 0},  // the folded fingers
        {0.38f, -0.08f, 0.12f, 0.18f, 0.11f, 0},
        {0.06f, -0.4f, 0.44f, 0.36f, 0.22f, 0},     // the palm
        {-0.44f, -0.26f, 0.12f, 0.26f, 0.12f, 35},  // the thumb
    };
    constexpr float kRim = 0.07f;
    const Color rim = p.A(kDark);
    // All rims go down before any part. Drawing each part with its own rim would leave dark lines
    // across the hand where the parts overlap. The radius grows with the size, from 0.14 to 0.21
    // for the finger, which keeps the rim equally thick around corners.
    for (const Part& a : parts)
        p.Box(a.x, a.y, a.hx + kRim, a.hy + kRim, a.radius + kRim, rim, a.degrees);
    p.Box(0.06f, -0.84f, 0.36f + kRim, 0.09f + kRim, 0.04f, rim);
    for (const Part& a : parts) p.Box(a.x, a.y, a.hx, a.hy, a.radius, t, a.degrees);
    p.Box(0.06f, -0.84f, 0.36f, 0.09f, 0.04f, p.A({0.3f, 0.55f, 0.95f, 1}));  // the cuff
    p.Ellipse(-0.14f, 0.62f, 0.07f, 0.09f, p.A({1, 1, 1, 0.6f}));             // a nail's shine
}

// kind is the digit from the name, 0 to 9 after Parse; another value draws nothing. The main body
// takes the tint, while grips, flames and metal mostly have colours of their own.
void Weapon(Pen& p, int kind) {
    const Color t = p.tint();
    const Color dark = p.A(kDark);
    const Color steel = p.A({0.72f, 0.75f, 0.8f, 1});
    switch (kind) {
        case 0:  // pistol
            p.Box(0.12f, 0.25f, 0.62f, 0.17f, 0.05f, t);
            p.Box(0.7f, 0.33f, 0.05f, 0.05f, 0, dark);
            p.Poly({{-0.48f, 0.12f}, {-0.1f, 0.12f}, {-0.22f, -0.62f}, {-0.62f, -0.62f}},
                   Shade(t, 0.7f));
            // Angles 180 to 360 give the lower half of a ring, hanging under the pistol's body as
            // a trigger guard.
            p.Band(0.02f, 0.05f, 0.2f, 0.12f, 180, 360, dark);
            break;
        case 1:  // shotgun
            p.Box(0.22f, 0.2f, 0.72f, 0.09f, 0.04f, t);
            p.Box(0.35f, 0.03f, 0.26f, 0.09f, 0.06f, dark);
            p.Box(-0.38f, 0.12f, 0.2f, 0.14f, 0.04f, Shade(t, 0.8f));
            p.Poly({{-0.45f, 0.22f}, {-0.45f, -0.02f}, {-0.98f, -0.38f}, {-0.98f, -0.05f}},
                   p.A({0.55f, 0.33f, 0.16f, 1}));
            break;
        case 2:  // launcher
            p.Box(0, 0.18f, 0.82f, 0.2f, 0.08f, t);
            p.Box(0.82f, 0.18f, 0.13f, 0.3f, 0.05f, Shade(t, 0.7f));
            p.Box(-0.85f, 0.18f, 0.1f, 0.25f, 0.04f, Shade(t, 0.7f));
            p.Box(-0.1f, -0.2f, 0.09f, 0.22f, 0.04f, dark);
            p.Box(0.25f, -0.15f, 0.07f, 0.17f, 0.03f, dark);
            p.Box(-0.2f, 0.46f, 0.16f, 0.08f, 0.03f, dark);
            break;
        case 3:  // uzi
            p.Box(-0.05f, 0.25f, 0.52f, 0.2f, 0.05f, t);
            p.Box(0.62f, 0.3f, 0.18f, 0.06f, 0, dark);
            p.Box(0.02f, -0.32f, 0.11f, 0.42f, 0.03f, dark);
            p.Box(-0.5f, 0.3f, 0.1f, 0.1f, 0, Shade(t, 0.7f));
            break;
        case 4:  // lava gun
            p.Box(0.05f, 0.05f, 0.6f, 0.22f, 0.15f, t);
            p.Ellipse(-0.2f, 0.48f, 0.34f, 0.2f, p.A({1, 0.45f, 0.08f, 1}));
            p.Ellipse(-0.28f, 0.53f, 0.1f, 0.06f, p.A({1, 0.85f, 0.4f, 1}));
            p.Poly({{0.6f, 0.12f}, {0.98f, 0.32f}, {0.98f, -0.22f}, {0.6f, -0.02f}},
                   Shade(t, 0.7f));
            p.Box(-0.25f, -0.35f, 0.1f, 0.22f, 0.04f, dark);
            break;
        case 5:  // grenade
            p.Ellipse(0, -0.15f, 0.6f, 0.72f, t);
            for (float y : {-0.45f, -0.15f, 0.15f}) p.Box(0, y, 0.58f, 0.035f, 0, Shade(t, 0.6f));
            p.Box(0, 0.65f, 0.22f, 0.14f, 0.04f, dark);
            p.Band(0.38f, 0.72f, 0.2f, 0.12f, 0, 360, steel);
            break;
        case 6: {  // shuriken
            // The centre comes first because the star is hollow between its tips, and only from
            // the middle are all corners in view.
            std::vector<Vector2> star{{0, 0}};
            // Nine rim points for eight corners: i = 8 is at 382.5 degrees, the same place as i =
            // 0, and closes the last wedge. Even steps are tips at 0.95, odd ones notches at 0.3,
            // giving four blades at 22.5, 112.5, 202.5 and 292.5 degrees.
            for (int i = 0; i <= 8; ++i) {
                const float a = (45.0f * i + 22.5f) * math::kDeg2Rad;
                const float r = i % 2 == 0 ? 0.95f : 0.3f;
                star.emplace_back(std::cos(a) * r, std::sin(a) * r);
            }
            p.Poly(star, t);
            p.Ellipse(0, 0, 0.14f, 0.14f, dark);
            break;
        }
        case 7:  // flamer
            p.Box(-0.62f, 0.02f, 0.2f, 0.45f, 0.18f, p.A({0.85f, 0.18f, 0.15f, 1}));
            p.Box(0.08f, 0.12f, 0.5f, 0.14f, 0.05f, t);
            p.Box(0.6f, 0.12f, 0.08f, 0.2f, 0.03f, dark);
            // The third point pulls the flame's far side inward to 0.9 for a forked end; it lies
            // level with the first point, which still sees every corner.
            p.Poly({{0.68f, 0.12f}, {0.98f, 0.36f}, {0.9f, 0.12f}, {0.98f, -0.12f}},
                   p.A({1, 0.6f, 0.1f, 1}));
            p.Box(-0.05f, -0.18f, 0.08f, 0.2f, 0.03f, dark);
            break;
        case 8:  // kunai, blade up and right
            // The handle is a level box turned 45 degrees about its centre, which lines it up with
            // the blade's diagonal. The blade's two side corners mirror each other across that
            // diagonal.
            p.Box(-0.4f, -0.4f, 0.34f, 0.07f, 0.03f, dark, 45);
            p.Poly({{0.85f, 0.85f}, {0.08f, 0.42f}, {-0.12f, -0.12f}, {0.42f, 0.08f}}, t);
            p.Band(-0.78f, -0.78f, 0.17f, 0.09f, 0, 360, dark);
            break;
        case 9:  // sniper
            p.Box(0.42f, 0.08f, 0.56f, 0.045f, 0, t);
            p.Box(-0.2f, 0.06f, 0.32f, 0.12f, 0.04f, t);
            p.Box(-0.15f, 0.33f, 0.3f, 0.08f, 0.06f, dark);
            p.Poly({{-0.5f, 0.15f}, {-0.5f, -0.05f}, {-0.98f, -0.3f}, {-0.98f, 0.05f}},
                   Shade(t, 0.7f));
            p.Box(-0.15f, -0.18f, 0.06f, 0.14f, 0.02f, dark);
            break;
        default:
            break;
    }
}

// One figure serves every set and only the headgear differs. Set 0 has no case and so stays
// bareheaded.
void Character(Pen& p, int set) {
    const Color t = p.tint();
    const Color skin = p.A({1, 0.82f, 0.65f, 1});
    const Color dark = p.A(kDark);
    p.Box(-0.22f, -0.78f, 0.12f, 0.2f, 0.08f, Shade(t, 0.7f));
    p.Box(0.22f, -0.78f, 0.12f, 0.2f, 0.08f, Shade(t, 0.7f));
    p.Box(0, -0.22f, 0.42f, 0.42f, 0.18f, t);
    p.Ellipse(0, 0.45f, 0.32f, 0.32f, skin);
    p.Ellipse(-0.11f, 0.45f, 0.04f, 0.06f, dark);
    p.Ellipse(0.11f, 0.45f, 0.04f, 0.06f, dark);
    const Color gear = Shade(t, 0.75f);
    switch (set) {
        case 1:  // cap with a peak
            p.Band(0, 0.52f, 0.34f, 0, 0, 180, gear);
            // The peak is centred at 0.2, not 0, and reaches out to 0.45, so the cap points to the
            // right.
            p.Box(0.2f, 0.55f, 0.25f, 0.05f, 0.03f, gear);
            break;
        case 2:  // round helmet
            p.Band(0, 0.5f, 0.4f, 0, 0, 180, gear);
            p.Box(0, 0.5f, 0.42f, 0.05f, 0.02f, Shade(t, 0.55f));
            break;
        case 3:  // headband with tails
            p.Box(0, 0.6f, 0.33f, 0.06f, 0, gear);
            p.Poly({{0.3f, 0.62f}, {0.62f, 0.72f}, {0.6f, 0.5f}}, gear);
            break;
        case 4:  // wide-brimmed hat
            p.Box(0, 0.68f, 0.5f, 0.05f, 0.04f, gear);
            p.Box(0, 0.82f, 0.26f, 0.14f, 0.06f, gear);
            break;
        case 5:  // crown
            p.Poly({{-0.28f, 0.68f},
                    {0.28f, 0.68f},
                    {0.3f, 0.98f},
                    {0.14f, 0.8f},
                    {0, 0.98f},
                    {-0.14f, 0.8f},
                    {-0.3f, 0.98f}},
                   p.A({1, 0.8f, 0.2f, 1}));
            break;
        default:
            break;
    }
}

// What a picture name asks for: "weapon_3" and "weapon3" are weapon 3, a "_silhouette"
// suffix draws it in one flat colour.
struct IconName {
    // None is the result for an unknown name. index has meaning for Weapon and Character alone.
    enum class Kind { None, Coin, Video, Play, Padlock, Hand, Weapon, Character } kind = Kind::None;
    int index = 0;
    bool flat = false;
};

// Gives the digit after the prefix, or -1. "weapon_3" loses "weapon", then one underscore, and
// leaves "3". "weapon" leaves nothing and "weapon_12" two characters, so both fail, and
// "character_6" fails against a count of 6. Only one digit is read, so a count above 10 would need
// a change here.
int Numbered(std::string_view name, std::string_view prefix, int count) {
    if (name.substr(0, prefix.size()) != prefix) return -1;
    name.remove_prefix(prefix.size());
    if (!name.empty() && name.front() == '_') name.remove_prefix(1);
    if (name.size() != 1) return -1;
    const int n = name.front() - '0';
    return n >= 0 && n < count ? n : -1;
}

IconName Parse(std::string_view name) {
    IconName icon;
    constexpr std::string_view kSilhouette = "_silhouette";
    // The size test comes first because the subtraction would wrap round on a shorter name. Being
    // strictly greater, it also leaves a bare "_silhouette" untouched, which then matches no
    // picture.
    if (name.size() > kSilhouette.size() &&
        name.substr(name.size() - kSilhouette.size()) == kSilhouette) {
        icon.flat = true;
        // Cut off before the names are compared, so every picture has a silhouette form:
        // "weapon_3_silhouette" goes on as "weapon_3".
        name.remove_suffix(kSilhouette.size());
    }
    using Kind = IconName::Kind;
    if (name == "coin" || name == "coin_circle") {
        icon.kind = Kind::Coin;
    } else if (name == "video") {
        icon.kind = Kind::Video;
    } else if (name == "video_triangle" || name == "play") {
        icon.kind = Kind::Play;
    } else if (name == "padlock") {
        icon.kind = Kind::Padlock;
    } else if (name == "hand") {
        icon.kind = Kind::Hand;
    } else if (int w = Numbered(name, "weapon", 10); w >= 0) {
        icon.kind = Kind::Weapon;
        icon.index = w;
    } else if (int c = Numbered(name, "character", 6); c >= 0) {
        icon.kind = Kind::Character;
        icon.index = c;
    }
    return icon;
}

}  // namespace

// Asks the same parser as the painter, so the two cannot disagree about a name. A new picture
// needs a branch in Parse and a case in PaintGameIcon.
bool IsGameIcon(std::string_view name) {
    return Parse(name).kind != IconName::Kind::None;
}

void PaintGameIcon(std::string_view name, const glm::mat3& toScreen, const ScreenRect& rect,
                   const Color& tint, UiDrawList& out) {
    // Parsed again on each call; nothing is kept between paints. An unknown name reaches the None
    // case and adds no shapes.
    const IconName icon = Parse(name);
    Pen p(toScreen, rect, tint, icon.flat, out);
    switch (icon.kind) {
        case IconName::Kind::Coin:
            Coin(p);
            break;
        case IconName::Kind::Video:
            Video(p);
            break;
        case IconName::Kind::Play:
            Play(p);
            break;
        case IconName::Kind::Padlock:
            Padlock(p);
            break;
        case IconName::Kind::Hand:
            Hand(p);
            break;
        case IconName::Kind::Weapon:
            Weapon(p, icon.index);
            break;
        case IconName::Kind::Character:
            Character(p, icon.index);
            break;
        case IconName::Kind::None:
            break;
    }
}

}  // namespace hl
