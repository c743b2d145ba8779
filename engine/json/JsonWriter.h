#pragma once
// Builds JSON text (stats, the printed store, analytics events) without exposing the JSON
// library. A JsonWriter is a value: an object, an array or a scalar, nested by value.
//
//   JsonWriter stats = JsonWriter::Object();
//   stats.Set("frames", 1200).Set("frame_ms", JsonWriter::Object().Set("p99", 16.4f));
//   std::puts(stats.Dump().c_str());
//
// Objects keep keys in insertion order; setting a key again replaces its value in place.
// Floats print in the shortest form that reads back to the same float (0.1f prints 0.1),
// doubles likewise; NaN and infinities print as null. Strings are escaped as JSON requires and
// UTF-8 passes through unchanged (invalid UTF-8 becomes U+FFFD).
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class JsonWriter {
 public:
  JsonWriter();  // null; becomes an object on the first Set, an array on the first Push
  static JsonWriter Object();
  static JsonWriter Array();

  JsonWriter(const JsonWriter& other);
  JsonWriter& operator=(const JsonWriter& other);
  JsonWriter(JsonWriter&&) noexcept;
  JsonWriter& operator=(JsonWriter&&) noexcept;
  ~JsonWriter();

  // Object members. Setting on an array is a bug in the caller: logged and ignored.
  template <std::integral T>
  requires(!std::same_as<T, bool>) JsonWriter& Set(std::string_view key, T v) {
    if constexpr (std::is_signed_v<T>)
      return SetInt(key, static_cast<std::int64_t>(v));
    else
      return SetUnsigned(key, static_cast<std::uint64_t>(v));
  }
  JsonWriter& Set(std::string_view key, float v);
  JsonWriter& Set(std::string_view key, double v);
  JsonWriter& Set(std::string_view key, bool v);
  JsonWriter& Set(std::string_view key, const char* v);
  JsonWriter& Set(std::string_view key, std::string_view v);
  JsonWriter& Set(std::string_view key, const std::string& v) {
    return Set(key, std::string_view(v));
  }
  JsonWriter& Set(std::string_view key, const JsonWriter& v);
  JsonWriter& Set(std::string_view key, JsonWriter&& v);
  JsonWriter& SetNull(std::string_view key);

  // Array items. Pushing onto an object is a bug in the caller: logged and ignored.
  template <std::integral T>
  requires(!std::same_as<T, bool>) JsonWriter& Push(T v) {
    if constexpr (std::is_signed_v<T>)
      return PushInt(static_cast<std::int64_t>(v));
    else
      return PushUnsigned(static_cast<std::uint64_t>(v));
  }
  JsonWriter& Push(float v);
  JsonWriter& Push(double v);
  JsonWriter& Push(bool v);
  JsonWriter& Push(const char* v);
  JsonWriter& Push(std::string_view v);
  JsonWriter& Push(const std::string& v) { return Push(std::string_view(v)); }
  JsonWriter& Push(const JsonWriter& v);
  JsonWriter& Push(JsonWriter&& v);
  JsonWriter& PushNull();

  std::size_t size() const;  // members or items
  // Compact with indent < 0, otherwise pretty with that many spaces per level.
  std::string Dump(int indent = -1) const;

 private:
  struct Impl;
  JsonWriter& SetInt(std::string_view key, std::int64_t v);
  JsonWriter& SetUnsigned(std::string_view key, std::uint64_t v);
  JsonWriter& PushInt(std::int64_t v);
  JsonWriter& PushUnsigned(std::uint64_t v);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
