#pragma once
// A read-only view of one value inside a ContentFile: the file, the value's JSON path
// (`$.ground[2].size`) and the value itself, which may be absent.
//
// Typed reads validate. A failed read records one error on the owning ContentFile and logs it as
//   <file>: <json path>: expected <what>, found <what was there>
// then returns a harmless value so loading can carry on and report every bad field in one pass:
//   - required forms: 0 / 0.0 / false / "" / zero vector / magenta / empty list;
//   - forms with a fallback: the fallback (an absent field is not an error, a present field of
//     the wrong type is; JSON null counts as present);
//   - range-checked forms: a number outside the range is reported and clamped into it;
//   - lists: each bad item is reported at its own path (`$.keys[2]`) and left out.
// Navigation (operator[], At, Items, Keys, Has) never reports; reading through a missing parent
// reports at the full path, e.g. `$.lighting.sun.intensity: expected number, found nothing`.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

namespace internal {
struct ContentFileImpl;
}

class JsonNode {
 public:
  JsonNode() = default;  // absent, belongs to no file

  // Navigation.
  bool Exists() const { return value_ != nullptr; }
  bool Has(std::string_view key) const;
  JsonNode operator[](std::string_view key) const;
  JsonNode operator[](std::size_t index) const { return At(index); }
  JsonNode At(std::size_t index) const;
  std::size_t size() const;  // items of an array, keys of an object, otherwise 0
  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  bool IsNumber() const;
  bool IsBool() const;
  bool IsNull() const;
  std::vector<std::string> Keys() const;  // in file order; empty unless an object
  std::vector<JsonNode> Items() const;    // empty unless an array
  const std::string& path() const { return path_; }
  // This value as compact JSON text; empty when absent.
  std::string Text() const;

  // Required typed reads of a field of this object.
  int Int(std::string_view key) const;
  float Float(std::string_view key) const;
  bool Bool(std::string_view key) const;
  std::string String(std::string_view key) const;
  Vec3 Vec3At(std::string_view key) const;    // [x, y, z]
  Color ColorAt(std::string_view key) const;  // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1
  std::vector<int> IntList(std::string_view key) const;
  std::vector<float> FloatList(std::string_view key) const;
  std::vector<std::string> StringList(std::string_view key) const;
  JsonNode Object(std::string_view key) const;  // the child, reported unless it is an object
  JsonNode Array(std::string_view key) const;   // the child, reported unless it is an array
  // Index of the field's text in options; -1 (or fallback) and reported otherwise.
  int OneOf(std::string_view key, std::initializer_list<std::string_view> options) const;

  // Optional forms.
  int Int(std::string_view key, int fallback) const;
  float Float(std::string_view key, float fallback) const;
  bool Bool(std::string_view key, bool fallback) const;
  std::string String(std::string_view key, const std::string& fallback) const;
  Vec3 Vec3At(std::string_view key, const Vec3& fallback) const;
  Color ColorAt(std::string_view key, const Color& fallback) const;
  std::vector<int> IntList(std::string_view key, const std::vector<int>& fallback) const;
  std::vector<float> FloatList(std::string_view key, const std::vector<float>& fallback) const;
  std::vector<std::string> StringList(std::string_view key,
                                      const std::vector<std::string>& fallback) const;
  int OneOf(std::string_view key, std::initializer_list<std::string_view> options,
            int fallback) const;

  // Range-checked forms (inclusive).
  int Int(std::string_view key, int min, int max) const;
  float Float(std::string_view key, float min, float max) const;
  int Int(std::string_view key, int min, int max, int fallback) const;
  float Float(std::string_view key, float min, float max, float fallback) const;

  // The same reads of this value itself (array items, nested values).
  int AsInt() const;
  int AsInt(int min, int max) const;
  float AsFloat() const;
  float AsFloat(float min, float max) const;
  bool AsBool() const;
  std::string AsString() const;
  Vec3 AsVec3() const;
  Color AsColor() const;

  // Reports this value as wrong: "<file>: <path>: expected <expected>, found <this value>".
  // For checks the typed reads cannot express (unknown names, inconsistent fields).
  void Fail(std::string_view expected) const;

 private:
  friend class ContentFile;
  JsonNode(std::shared_ptr<internal::ContentFileImpl> file, const void* value, std::string path)
      : file_(std::move(file)), value_(value), path_(std::move(path)) {}

  struct IntRange {
    int min, max;
  };
  struct FloatRange {
    float min, max;
  };
  // Read and report; no value when the type is wrong (out of range reads as clamped).
  bool ReadInt(const IntRange* range, int& out) const;
  bool ReadFloat(const FloatRange* range, float& out) const;
  bool ReadBool(bool& out) const;
  bool ReadString(std::string& out) const;
  bool ReadVec3(Vec3& out) const;
  bool ReadColor(Color& out) const;
  bool ReadIntList(std::vector<int>& out) const;
  bool ReadFloatList(std::vector<float>& out) const;
  bool ReadStringList(std::vector<std::string>& out) const;
  int ReadOneOf(std::initializer_list<std::string_view> options) const;

  std::shared_ptr<internal::ContentFileImpl> file_;
  const void* value_ = nullptr;  // the document's value; null when absent
  std::string path_ = "$";
};

}  // namespace engine
