/*
 * Fills a BodyShape from JSON: simple fields fall back one by one, while a part is taken whole or
 * dropped. Read hands each entry to ReadPart, which reports what is wrong and returns false, so
 * parts holds only entries with a known piece, a usable bone line and at least two rising rings.
 */
#include "game/content/BodyShape.h"

#include "engine/json/JsonNode.h"

namespace game {

using engine::JsonNode;

namespace {
// Indexed by KitPiece in both directions, by ReadPart and PieceName, so a new piece must go at the
// same position in the enum, here and in ReadPart's list.
constexpr const char* kPieces[] = {"shirt", "shorts", "socks", "skin", "forearm", "hands", "hair", "boots", "armband"};
constexpr float kMaxHalfSize = 1.0f;  // metres: wider than any person
constexpr float kMaxReach = 10.0f;    // bone lengths either side of the line

// A missing key or an empty list gives the fallback, so the result is empty only when the fallback
// is, as with the default skinTones.
std::vector<engine::Color> Colours(const JsonNode& root, const char* key, std::vector<engine::Color> fallback) {
  if (!root.Has(key)) return fallback;
  std::vector<engine::Color> out;
  // A bad entry is reported and shows in magenta, so it is easy to spot.
  for (const JsonNode& c : root.Array(key).Items()) out.push_back(c.AsColor());
  return out.empty() ? fallback : out;
}

bool ReadPart(const JsonNode& p, BodyShape::Part& out) {
  out.name = p.String("name", "");
  int piece = p.OneOf("piece", {kPieces[0], kPieces[1], kPieces[2], kPieces[3], kPieces[4], kPieces[5], kPieces[6],
                                kPieces[7], kPieces[8]},
                      -1);
  out.bone = p.String("bone", "");
  // A line that starts at the part's own bone needs only "to".
  out.from = p.String("from", out.bone);
  out.to = p.String("to", "");
  out.sides = p.StringList("sides", out.sides);
  bool ok = piece >= 0;
  if (out.bone.empty()) {
    p["bone"].Fail("the name of the bone the part rides on");
    ok = false;
  }
  if (out.sides.empty()) {
    p["sides"].Fail("at least one side (\"\" for a part in the middle)");
    ok = false;
  }
  if (out.from.empty() || out.to.empty() || out.from == out.to) {
    // The report lands on "from" only when that is empty; equal names are blamed on "to".
    p[out.from.empty() ? "from" : "to"].Fail("two different bone names for the part's line");
    ok = false;
  }
  JsonNode rings = p.Array("rings");
  // Starts at -11, below the lowest t allowed, so a first ring at -10 still counts as rising.
  float last = -kMaxReach - 1;
  for (const JsonNode& r : rings.Items()) {
    std::vector<float> v;
    for (const JsonNode& n : r.Items())
      if (n.IsNumber()) v.push_back(n.AsFloat());
    // Comparing sizes catches entries that were not numbers: [0, "a", 0.1, 0.1] yields three
    // numbers from four entries. After a ring at t 0.2, [0.5, 0.08, 0.07] passes with forward 0,
    // but a second ring at 0.5 fails because t must strictly rise.
    bool good = v.size() == r.size() && (v.size() == 3 || v.size() == 4) && v[0] > last && v[0] <= kMaxReach && v[0] >= -kMaxReach &&
                v[1] >= 0 && v[1] <= kMaxHalfSize && v[2] >= 0 && v[2] <= kMaxHalfSize &&
                (v.size() == 3 || (v[3] >= -kMaxHalfSize && v[3] <= kMaxHalfSize));
    if (!good) {
      r.Fail("[t, halfWidth_m, halfDepth_m(, forward_m)] with t rising from ring to ring and sizes from 0 to 1 m");
      ok = false;
      break;
    }
    last = v[0];
    out.rings.push_back({v[0], v[1], v[2], v.size() == 4 ? v[3] : 0.0f});
  }
  // Tested only while the part is still good, so a ring list cut short by a bad ring is not
  // reported twice.
  if (ok && out.rings.size() < 2) {
    rings.Fail("at least two rings");
    ok = false;
  }
  if (ok) out.piece = static_cast<KitPiece>(piece);
  return ok;
}
}  // namespace

const char* BodyShape::PieceName(KitPiece piece) { return kPieces[static_cast<int>(piece)]; }

void BodyShape::Read(const JsonNode& root) {
  segments = root.Int("segments", 3, 64, segments);
  skinTones = Colours(root, "skinTones", skinTones);
  hairColours = Colours(root, "hairColours", hairColours);
  boots = root.ColorAt("boots", boots);
  special = root.ColorAt("special", special);
  if (!root.Has("parts")) return;
  // An authored list replaces the earlier parts instead of adding to them; without the key they
  // stay.
  parts.clear();
  for (const JsonNode& p : root.Array("parts").Items()) {
    Part part;
    if (ReadPart(p, part)) parts.push_back(std::move(part));
  }
}

}  // namespace game
