/*
 * Looks up values in a parsed document by key or index, converts them to engine types and reports
 * the ones that do not fit. Navigation yields a node even for a missing value, with the path it
 * would have had, and the Read methods do the checking: the As forms turn a failed read into a
 * default, the optional forms into the caller's fallback. Has, operator[] and Keys also note in
 * the shared ContentFileImpl which values were asked for. When the last owner lets go of that
 * object, its destructor can compare these notes with the document and log the keys nobody asked
 * for.
 */
#include "engine/json/JsonNode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/json/internal/ContentFileImpl.h"

namespace engine {
namespace {
using internal::Json;
using internal::ShortestNumber;

// The header stores the value as an untyped pointer; it must point to a Json inside the document,
// or be null.
const Json* J(const void* p) { return static_cast<const Json*>(p); }

// ASCII only and independent of the locale. The empty check must come first, since key[0] is read
// next.
bool IsIdentifier(std::string_view key) {
  if (key.empty()) return false;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!alpha(key[0])) return false;
  return std::all_of(key.begin(), key.end(),
                     [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

// `.size` for plain names, `["odd key"]` for anything else, so the path stays unambiguous.
std::string KeyStep(std::string_view key) {
  std::string step;
  if (IsIdentifier(key)) {
    step.append(".").append(key);
  } else {
    // Dumping the key as JSON adds the quotes and escapes what is inside, so the key two words
    // becomes ["two words"].
    step.append("[")
        .append(Json(std::string(key)).dump(-1, ' ', false, Json::error_handler_t::replace))
        .append("]");
  }
  return step;
}

std::string RangeText(const char* what, const std::string& lo, const std::string& hi) {
  return std::string(what) + " in [" + lo + ", " + hi + "]";
}

constexpr const char* kColourExpected =
    "colour \"#RRGGBB\", \"#RRGGBBAA\" or array of 3 or 4 numbers in [0, 1]";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes out only on success, so a bad string leaves the caller's colour as it was.
bool ParseHexColour(const std::string& s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  // Alpha starts at 1 and keeps that value when the string has only six digits.
  float c[4] = {0, 0, 0, 1};
  // Each turn takes one pair of digits: 7 characters give three turns, 9 give four. #FF8000 gives
  // 255, 128 and 0, stored as 1, about 0.502 and 0.
  for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color{c[0], c[1], c[2], c[3]};
  return true;
}

// A number that survives conversion to float (1e300 would become inf). The limit is half an
// ulp above FLT_MAX: "3.4028235e+38", FLT_MAX's own shortest text, reads as a double just above it.
bool FiniteFloat(const Json& v, float& out) {
  constexpr double kFloatLimit = 0x1.ffffffp127;
  if (!v.is_number()) return false;
  double d = v.get<double>();
  // The limit itself is refused, because a tie rounds to the even neighbour, which here is
  // infinity. Written as a negated less-than, the test also refuses NaN.
  if (!(std::fabs(d) < kFloatLimit)) return false;
  out = static_cast<float>(d);
  return true;
}
}  // namespace

// ---- navigation -------------------------------------------------------------------------

bool JsonNode::Has(std::string_view key) const {
  // Asking whether a key exists counts as asking for it: a key that is only tested with Has is not
  // reported as unknown.
  const Json* v = J(value_);
  if (!v || !v->is_object()) return false;
  auto it = v->find(std::string(key));
  if (file_) {
    // Marked even when the key is missing. Any lookup by name shows that the reader knows this
    // object's fields, which lets Walk check its other keys.
    file_->opened.insert(v);
    // Values are remembered by address, so the document must not change once reading has begun.
    if (it != v->end()) file_->looked.insert(&*it);
  }
  return it != v->end();
}

// A missing key, or a parent that is absent or not an object, gives an absent child that still
// carries the file and the longer path. Chained lookups therefore need no checks, and the final
// read reports the full path.
JsonNode JsonNode::operator[](std::string_view key) const {
  const Json* child = nullptr;
  if (const Json* v = J(value_); v && v->is_object()) {
    auto it = v->find(std::string(key));
    if (it != v->end()) child = &*it;
    if (file_) {
      file_->opened.insert(v);
      if (child) file_->looked.insert(child);
    }
  }
  return JsonNode(file_, child, path_ + KeyStep(key));
}

// Nothing is marked as looked at here, because Walk enters array items whether or not they were
// read.
JsonNode JsonNode::At(std::size_t index) const {
  const Json* child = nullptr;
  if (const Json* v = J(value_); v && v->is_array() && index < v->size()) child = &(*v)[index];
  return JsonNode(file_, child, path_ + "[" + std::to_string(index) + "]");
}

std::size_t JsonNode::size() const {
  const Json* v = J(value_);
  return v && (v->is_array() || v->is_object()) ? v->size() : 0;
}

// These tests are false for an absent value. That includes IsNull, which is true only for a null
// written in the file.
bool JsonNode::IsObject() const { return value_ && J(value_)->is_object(); }
bool JsonNode::IsArray() const { return value_ && J(value_)->is_array(); }
bool JsonNode::IsString() const { return value_ && J(value_)->is_string(); }
bool JsonNode::IsNumber() const { return value_ && J(value_)->is_number(); }
bool JsonNode::IsBool() const { return value_ && J(value_)->is_boolean(); }
bool JsonNode::IsNull() const { return value_ && J(value_)->is_null(); }

std::vector<std::string> JsonNode::Keys() const {
  std::vector<std::string> keys;
  if (const Json* v = J(value_); v && v->is_object()) {
    keys.reserve(v->size());
    for (auto it = v->begin(); it != v->end(); ++it) {
      keys.push_back(it.key());
      // Listing the keys counts as asking for each of them. The object itself is not marked as
      // opened; that takes a lookup by name.
      if (file_) file_->looked.insert(&*it);
    }
  }
  return keys;
}

std::vector<JsonNode> JsonNode::Items() const {
  std::vector<JsonNode> items;
  if (const Json* v = J(value_); v && v->is_array()) {
    items.reserve(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) items.push_back(At(i));
  }
  return items;
}

// Invalid UTF-8 is replaced rather than thrown on, so any value can be turned into text.
std::string JsonNode::Text() const {
  return value_ ? J(value_)->dump(-1, ' ', false, Json::error_handler_t::replace) : std::string();
}

void JsonNode::Fail(std::string_view expected) const {
  // An absent value is a null pointer here, which DescribeJson turns into nothing.
  std::string found = internal::DescribeJson(J(value_));
  if (file_) {
    file_->Report(path_, expected, found);
  } else {
    // A node without a file has no error list, so the line is only logged, and repeats are not
    // filtered out.
    Log::Error("(no file): " + path_ + ": expected " + std::string(expected) + ", found " + found);
  }
}

// ---- reads of this value ----------------------------------------------------------------

bool JsonNode::ReadInt(const IntRange* range, int& out) const {
  // The result tells whether out was written, not whether the value was right: a number outside a
  // given range is reported, clamped and still returns true. On false, out is untouched.
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  std::string expected =
      range ? RangeText("integer", std::to_string(range->min), std::to_string(range->max))
            : "integer";
  const Json* v = J(value_);
  // Kept apart because they fail differently: a value that is not integral is a wrong type and
  // gives no result, while one that does not fit can still be clamped when there is a range.
  bool integral = false, fits = false;
  std::int64_t i = 0;
  // Must come before the next branch, because is_number_integer is also true for unsigned values.
  // Read as int64, a number above that range would turn negative and be clamped to the wrong end.
  if (v && v->is_number_unsigned()) {
    integral = true;
    auto u = v->get<std::uint64_t>();
    fits = u <= static_cast<std::uint64_t>(kMax);
    i = fits ? static_cast<std::int64_t>(u) : 0;
  } else if (v && v->is_number_integer()) {
    integral = true;
    i = v->get<std::int64_t>();
    fits = i >= kMin && i <= kMax;
  } else if (v && v->is_number_float()) {
    // 3.0 is an integer written loosely; 2.5 is not.
    double d = v->get<double>();
    // 1e300 passes this test as a whole number and is then refused by fits, so the cast below only
    // sees doubles that an int32 can hold.
    integral = std::isfinite(d) && d == std::trunc(d);
    fits = integral && d >= static_cast<double>(kMin) && d <= static_cast<double>(kMax);
    i = fits ? static_cast<std::int64_t>(d) : 0;
  }
  if (!integral) {
    Fail(expected);
    return false;
  }
  if (!fits) {
    // Without a range the message names the int32 limits, since plain integer would not explain
    // why 3000000000 was refused.
    Fail(range ? expected : RangeText("integer", std::to_string(kMin), std::to_string(kMax)));
    if (!range) return false;
    // i may be 0 here and cannot be clamped, so the sign of the number picks the end: with a range
    // of 0 to 100, 5000000000 becomes 100 and -5000000000 becomes 0.
    out = v->get<double>() < 0 ? range->min : range->max;
    return true;
  }
  out = static_cast<int>(i);
  // The value fits an int but may still miss the range: 150 with a range of 0 to 100 is reported
  // and becomes 100.
  if (range && (out < range->min || out > range->max)) {
    Fail(expected);
    out = std::clamp(out, range->min, range->max);
  }
  return true;
}

// Follows the contract of ReadInt: false leaves out untouched, and a clamped value counts as read.
// JSON integers are accepted as well as floats.
bool JsonNode::ReadFloat(const FloatRange* range, float& out) const {
  std::string expected =
      range ? RangeText("number", ShortestNumber(range->min), ShortestNumber(range->max))
            : "number";
  const Json* v = J(value_);
  if (!v || !v->is_number()) {
    Fail(expected);
    return false;
  }
  float f;
  if (!FiniteFloat(*v, f)) {
    Fail(range ? expected : "number in float range");
    if (!range) return false;
    // f was not set, so the bound is chosen by sign: with a range of 0 to 1, 1e300 gives 1.
    out = v->get<double>() < 0 ? range->min : range->max;
    return true;
  }
  out = f;
  // Compared as floats: 0.7 in the file must pass a 0.7f limit.
  if (range && (out < range->min || out > range->max)) {
    Fail(expected);
    out = std::clamp(out, range->min, range->max);
  }
  return true;
}

bool JsonNode::ReadBool(bool& out) const {
  const Json* v = J(value_);
  if (!v || !v->is_boolean()) {
    Fail("true or false");
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool JsonNode::ReadString(std::string& out) const {
  const Json* v = J(value_);
  if (!v || !v->is_string()) {
    Fail("string");
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool JsonNode::ReadVec3(Vec3& out) const {
  const Json* v = J(value_);
  float c[3];
  bool good = v && v->is_array() && v->size() == 3;
  // The size check in good runs first, because indexing a const array past its end is not checked
  // by the library. The loop stops at the first bad item.
  for (std::size_t i = 0; good && i < 3; ++i) good = FiniteFloat((*v)[i], c[i]);
  if (!good) {
    // The error names the path of the whole array, not of the bad item, and out keeps its old
    // value.
    Fail("array of 3 numbers");
    return false;
  }
  out = Vec3(c[0], c[1], c[2]);
  return true;
}

bool JsonNode::ReadColor(Color& out) const {
  const Json* v = J(value_);
  // A string that is not a valid colour falls through to the common Fail below, as does a value of
  // any other type.
  if (v && v->is_string() && ParseHexColour(v->get_ref<const std::string&>(), out)) return true;
  if (v && v->is_array() && (v->size() == 3 || v->size() == 4)) {
    float c[4] = {0, 0, 0, 1};
    bool good = true;
    for (std::size_t i = 0; good && i < v->size(); ++i) {
      // Components outside 0 to 1 make the whole colour fail; they are not clamped as
      // range-checked numbers are.
      good = FiniteFloat((*v)[i], c[i]) && c[i] >= 0.0f && c[i] <= 1.0f;
    }
    if (good) {
      out = Color{c[0], c[1], c[2], c[3]};
      return true;
    }
  }
  Fail(kColourExpected);
  return false;
}

bool JsonNode::ReadIntList(std::vector<int>& out) const {
  if (!IsArray()) {
    Fail("array of integers");
    return false;
  }
  // From here on the read succeeds even if items are dropped: [1, "x", 3] gives 1 and 3 with an
  // error at index 1. Positions in out can therefore differ from those in the file.
  out.clear();
  for (const JsonNode& item : Items()) {
    int i;
    if (item.ReadInt(nullptr, i)) out.push_back(i);
  }
  return true;
}

bool JsonNode::ReadFloatList(std::vector<float>& out) const {
  if (!IsArray()) {
    Fail("array of numbers");
    return false;
  }
  out.clear();
  for (const JsonNode& item : Items()) {
    float f;
    // f is set only when the read succeeds, so a rejected item is not pushed.
    if (item.ReadFloat(nullptr, f)) out.push_back(f);
  }
  return true;
}

bool JsonNode::ReadStringList(std::vector<std::string>& out) const {
  if (!IsArray()) {
    Fail("array of strings");
    return false;
  }
  // Cleared only after the type check, so a value that is not an array leaves the caller's list
  // alone.
  out.clear();
  for (const JsonNode& item : Items()) {
    std::string s;
    if (item.ReadString(s)) out.push_back(std::move(s));
  }
  return true;
}

int JsonNode::ReadOneOf(std::initializer_list<std::string_view> options) const {
  if (IsString()) {
    const auto& s = J(value_)->get_ref<const std::string&>();
    int index = 0;
    for (std::string_view o : options) {
      // The match is exact, including case, and the first of two equal options wins.
      if (s == o) return index;
      ++index;
    }
  }
  std::string expected = "one of";
  const char* sep = " ";
  for (std::string_view o : options) {
    expected += sep;
    // Dumping each option as JSON quotes it, so the message reads: one of "a", "b".
    expected += Json(std::string(o)).dump();
    sep = ", ";
  }
  Fail(expected);
  return -1;
}

int JsonNode::AsInt() const {
  int v = 0;
  // The result can be ignored: a failed read leaves v at the default set above. The other As
  // methods rely on the same rule.
  ReadInt(nullptr, v);
  return v;
}

int JsonNode::AsInt(int min, int max) const {
  IntRange r{min, max};
  // Keeps the default inside the range when the read fails: 0 for a range of -5 to 5, but 5 for a
  // range of 5 to 10. std::clamp requires min not to exceed max.
  int v = std::clamp(0, min, max);
  ReadInt(&r, v);
  return v;
}

float JsonNode::AsFloat() const {
  float v = 0.0f;
  ReadFloat(nullptr, v);
  return v;
}

float JsonNode::AsFloat(float min, float max) const {
  FloatRange r{min, max};
  // As in AsInt, a failed read gives the number in the range nearest to 0.
  float v = std::clamp(0.0f, min, max);
  ReadFloat(&r, v);
  return v;
}

bool JsonNode::AsBool() const {
  bool v = false;
  ReadBool(v);
  return v;
}

std::string JsonNode::AsString() const {
  std::string v;
  ReadString(v);
  return v;
}

Vec3 JsonNode::AsVec3() const {
  Vec3 v(0.0f);
  ReadVec3(v);
  return v;
}

Color JsonNode::AsColor() const {
  Color v{1.0f, 0.0f, 1.0f, 1.0f};  // magenta: a colour nobody authors, easy to spot on screen
  ReadColor(v);
  return v;
}

// ---- reads of a field -------------------------------------------------------------------

int JsonNode::Int(std::string_view key) const { return (*this)[key].AsInt(); }
float JsonNode::Float(std::string_view key) const { return (*this)[key].AsFloat(); }
bool JsonNode::Bool(std::string_view key) const { return (*this)[key].AsBool(); }
std::string JsonNode::String(std::string_view key) const { return (*this)[key].AsString(); }
Vec3 JsonNode::Vec3At(std::string_view key) const { return (*this)[key].AsVec3(); }
Color JsonNode::ColorAt(std::string_view key) const { return (*this)[key].AsColor(); }
// Two numbers after the key are a range, not a value and a fallback: Int(key, 0, 10) is a required
// read.
int JsonNode::Int(std::string_view key, int min, int max) const {
  return (*this)[key].AsInt(min, max);
}
float JsonNode::Float(std::string_view key, float min, float max) const {
  return (*this)[key].AsFloat(min, max);
}

std::vector<int> JsonNode::IntList(std::string_view key) const {
  std::vector<int> v;
  (*this)[key].ReadIntList(v);
  // Empty both for a failed read and for an empty array; only the first records an error.
  return v;
}

std::vector<float> JsonNode::FloatList(std::string_view key) const {
  std::vector<float> v;
  (*this)[key].ReadFloatList(v);
  return v;
}

std::vector<std::string> JsonNode::StringList(std::string_view key) const {
  std::vector<std::string> v;
  (*this)[key].ReadStringList(v);
  return v;
}

JsonNode JsonNode::Object(std::string_view key) const {
  JsonNode child = (*this)[key];
  // The child is returned even when it is wrong, so reads through it carry on and report their own
  // paths as well.
  if (!child.IsObject()) child.Fail("object");
  return child;
}

JsonNode JsonNode::Array(std::string_view key) const {
  JsonNode child = (*this)[key];
  if (!child.IsArray()) child.Fail("array");
  return child;
}

int JsonNode::OneOf(std::string_view key, std::initializer_list<std::string_view> options) const {
  return (*this)[key].ReadOneOf(options);
}

// Optional forms: absent is fine, anything present must be right.
int JsonNode::Int(std::string_view key, int fallback) const {
  // Testing first keeps an absent field silent, since the read below would report it. A null in
  // the file passes Has and is reported as a wrong type.
  if (!Has(key)) return fallback;
  int v = fallback;
  return (*this)[key].ReadInt(nullptr, v) ? v : fallback;
}

float JsonNode::Float(std::string_view key, float fallback) const {
  if (!Has(key)) return fallback;
  float v = fallback;
  return (*this)[key].ReadFloat(nullptr, v) ? v : fallback;
}

int JsonNode::Int(std::string_view key, int min, int max, int fallback) const {
  if (!Has(key)) return fallback;
  IntRange r{min, max};
  int v = fallback;
  // The fallback is returned as given and may lie outside the range. With a range of 1 to 10 and a
  // fallback of 0, an absent field gives 0, the number 50 gives 10 and a string gives 0.
  return (*this)[key].ReadInt(&r, v) ? v : fallback;
}

float JsonNode::Float(std::string_view key, float min, float max, float fallback) const {
  if (!Has(key)) return fallback;
  FloatRange r{min, max};
  float v = fallback;
  return (*this)[key].ReadFloat(&r, v) ? v : fallback;
}

bool JsonNode::Bool(std::string_view key, bool fallback) const {
  if (!Has(key)) return fallback;
  bool v = fallback;
  return (*this)[key].ReadBool(v) ? v : fallback;
}

std::string JsonNode::String(std::string_view key, const std::string& fallback) const {
  if (!Has(key)) return fallback;
  std::string v;
  return (*this)[key].ReadString(v) ? v : fallback;
}

Vec3 JsonNode::Vec3At(std::string_view key, const Vec3& fallback) const {
  if (!Has(key)) return fallback;
  Vec3 v = fallback;
  return (*this)[key].ReadVec3(v) ? v : fallback;
}

Color JsonNode::ColorAt(std::string_view key, const Color& fallback) const {
  if (!Has(key)) return fallback;
  Color v = fallback;
  return (*this)[key].ReadColor(v) ? v : fallback;
}

std::vector<int> JsonNode::IntList(std::string_view key, const std::vector<int>& fallback) const {
  if (!Has(key)) return fallback;
  std::vector<int> v;
  // The fallback replaces the list only when the field is absent or not an array. An empty array
  // stays empty, and one with bad items gives the good ones.
  return (*this)[key].ReadIntList(v) ? v : fallback;
}

std::vector<float> JsonNode::FloatList(std::string_view key,
                                       const std::vector<float>& fallback) const {
  if (!Has(key)) return fallback;
  std::vector<float> v;
  return (*this)[key].ReadFloatList(v) ? v : fallback;
}

std::vector<std::string> JsonNode::StringList(std::string_view key,
                                              const std::vector<std::string>& fallback) const {
  if (!Has(key)) return fallback;
  std::vector<std::string> v;
  return (*this)[key].ReadStringList(v) ? v : fallback;
}

int JsonNode::OneOf(std::string_view key, std::initializer_list<std::string_view> options,
                    int fallback) const {
  if (!Has(key)) return fallback;
  int i = (*this)[key].ReadOneOf(options);
  // A match is 0 or more, so a negative index can only mean a failure that was already reported.
  return i < 0 ? fallback : i;
}

// ---- keys nobody asked for ----------------------------------------------------------------

namespace internal {
namespace {
void Walk(ContentFileImpl& file, const Json& v, const std::string& path) {
  if (v.is_array()) {
    // Arrays are entered without any mark of their own; whether an object inside is checked
    // depends on that object's own mark.
    for (std::size_t i = 0; i < v.size(); ++i) Walk(file, v[i], path + "[" + std::to_string(i) + "]");
    return;
  }
  // An object the reader never asked a key of was taken whole, or not read at all.
  if (!v.is_object() || !file.opened.count(&v)) return;
  for (auto it = v.begin(); it != v.end(); ++it) {
    // Skips the note together with anything nested in it.
    if (it.key() == "comment") continue;
    std::string at = path + KeyStep(it.key());
    // An unknown key is listed once, at its own path, and its contents are not searched. If only
    // size was read from {"size": 1, "szie": 2} at the root, the result is $.szie.
    if (!file.looked.count(&*it)) {
      file.unknownKeys.push_back(at);
      continue;
    }
    Walk(file, *it, at);
  }
}
}  // namespace

void ContentFileImpl::FindUnknownKeys() {
  // Cleared first, since UnknownKeys can be called repeatedly and the destructor runs the search
  // once more.
  unknownKeys.clear();
  Walk(*this, doc, "$");
}

// Runs when the last shared owner is gone, whether that was the ContentFile or a node, so no read
// can follow and the marks are final.
ContentFileImpl::~ContentFileImpl() {
  if (!warnUnknownKeys) return;
  FindUnknownKeys();
  for (const std::string& at : unknownKeys) Log::Error(name + ": " + at + ": unknown key, ignored");
}
}  // namespace internal

}  // namespace engine
