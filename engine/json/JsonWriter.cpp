/*
 * Builds a JSON value in memory and prints it as text. The Set methods go through Impl::Member and
 * the Push methods through Impl::Push, which settle whether the value is an object or an array and
 * refuse the wrong kind of call. Both return the writer, so calls chain even after a refusal.
 * Nested writers are copied or moved in, so later changes to the source do not reach the parent.
 */
#include "engine/json/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/json/internal/ContentFileImpl.h"

namespace engine {

struct JsonWriter::Impl {
  // Starts as null; the first Set or Push fixes its kind.
  internal::Json value;

  // The slot for key, or null (with an error line) when this is not an object.
  internal::Json* Member(std::string_view key) {
    if (value.is_null()) value = internal::Json::object();
    if (!value.is_object()) {
      Log::Error("JsonWriter: Set(\"" + std::string(key) + "\") on an array ignored");
      return nullptr;
    }
    // Indexing adds a missing key with a null value. The pointer is good only until the object
    // next changes, so callers assign through it at once.
    return &value[std::string(key)];
  }
  bool Push(internal::Json v) {
    if (value.is_null()) value = internal::Json::array();
    if (!value.is_array()) {
      Log::Error("JsonWriter: Push on an object ignored");
      return false;
    }
    value.push_back(std::move(v));
    return true;
  }
};

namespace {
// The double nearest the float's shortest text, which dumps as that same short text: a float
// widened directly (0.1f -> 0.100000001490116) would print all its binary noise.
internal::Json FromFloat(float v) {
  // The library turns nullptr into JSON null.
  if (!std::isfinite(v)) return nullptr;
  std::string text = internal::ShortestNumber(v);
  return std::strtod(text.c_str(), nullptr);
}
internal::Json FromDouble(double v) {
  if (!std::isfinite(v)) return nullptr;
  return v;
}
}  // namespace

JsonWriter::JsonWriter() : impl_(std::make_unique<Impl>()) {}

JsonWriter JsonWriter::Object() {
  JsonWriter w;
  w.impl_->value = internal::Json::object();
  return w;
}

JsonWriter JsonWriter::Array() {
  JsonWriter w;
  w.impl_->value = internal::Json::array();
  return w;
}

JsonWriter::JsonWriter(const JsonWriter& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
JsonWriter& JsonWriter::operator=(const JsonWriter& other) {
  // The copy is complete before the old Impl is released, so a failed allocation leaves this
  // writer unchanged.
  if (this != &other) impl_ = std::make_unique<Impl>(*other.impl_);
  return *this;
}
JsonWriter::JsonWriter(JsonWriter&& other) noexcept : impl_(std::move(other.impl_)) {
  // The methods use impl_ without a null check, so the moved-from writer gets a fresh null value
  // and stays usable.
  other.impl_ = std::make_unique<Impl>();
}
JsonWriter& JsonWriter::operator=(JsonWriter&& other) noexcept {
  // Without this test, moving a writer onto itself would replace its value with the fresh null
  // one.
  if (this != &other) {
    impl_ = std::move(other.impl_);
    other.impl_ = std::make_unique<Impl>();
  }
  return *this;
}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
JsonWriter::~JsonWriter() = default;

JsonWriter& JsonWriter::SetInt(std::string_view key, std::int64_t v) {
  if (auto* m = impl_->Member(key)) *m = v;
  return *this;
}
// Kept apart from SetInt so that values above the int64 maximum do not turn negative.
JsonWriter& JsonWriter::SetUnsigned(std::string_view key, std::uint64_t v) {
  if (auto* m = impl_->Member(key)) *m = v;
  return *this;
}
JsonWriter& JsonWriter::Set(std::string_view key, float v) {
  if (auto* m = impl_->Member(key)) *m = FromFloat(v);
  return *this;
}
JsonWriter& JsonWriter::Set(std::string_view key, double v) {
  if (auto* m = impl_->Member(key)) *m = FromDouble(v);
  return *this;
}
JsonWriter& JsonWriter::Set(std::string_view key, bool v) {
  if (auto* m = impl_->Member(key)) *m = v;
  return *this;
}
// Needed as its own overload: a string literal would otherwise convert to bool in preference to
// string_view. A null pointer is stored as "".
JsonWriter& JsonWriter::Set(std::string_view key, const char* v) {
  return Set(key, std::string_view(v ? v : ""));
}
JsonWriter& JsonWriter::Set(std::string_view key, std::string_view v) {
  if (auto* m = impl_->Member(key)) *m = std::string(v);
  return *this;
}
JsonWriter& JsonWriter::Set(std::string_view key, const JsonWriter& v) {
  if (auto* m = impl_->Member(key)) *m = v.impl_->value;
  return *this;
}
// v is emptied only if the key can be set; when Member refuses, v keeps its value.
JsonWriter& JsonWriter::Set(std::string_view key, JsonWriter&& v) {
  if (auto* m = impl_->Member(key)) *m = std::move(v.impl_->value);
  return *this;
}
JsonWriter& JsonWriter::SetNull(std::string_view key) {
  if (auto* m = impl_->Member(key)) *m = nullptr;
  return *this;
}

JsonWriter& JsonWriter::PushInt(std::int64_t v) {
  impl_->Push(v);
  return *this;
}
JsonWriter& JsonWriter::PushUnsigned(std::uint64_t v) {
  impl_->Push(v);
  return *this;
}
JsonWriter& JsonWriter::Push(float v) {
  impl_->Push(FromFloat(v));
  return *this;
}
JsonWriter& JsonWriter::Push(double v) {
  impl_->Push(FromDouble(v));
  return *this;
}
JsonWriter& JsonWriter::Push(bool v) {
  impl_->Push(v);
  return *this;
}
JsonWriter& JsonWriter::Push(const char* v) { return Push(std::string_view(v ? v : "")); }
JsonWriter& JsonWriter::Push(std::string_view v) {
  impl_->Push(std::string(v));
  return *this;
}
JsonWriter& JsonWriter::Push(const JsonWriter& v) {
  impl_->Push(v.impl_->value);
  return *this;
}
// Here the value moves into the parameter before the array check, so v is left null even when the
// item is ignored.
JsonWriter& JsonWriter::Push(JsonWriter&& v) {
  impl_->Push(std::move(v.impl_->value));
  return *this;
}
JsonWriter& JsonWriter::PushNull() {
  impl_->Push(nullptr);
  return *this;
}

// A writer that is still null counts as 0.
std::size_t JsonWriter::size() const {
  const auto& v = impl_->value;
  return v.is_object() || v.is_array() ? v.size() : 0;
}

std::string JsonWriter::Dump(int indent) const {
  // An indent of 0 still breaks lines. The replace handler keeps invalid UTF-8 from throwing.
  return impl_->value.dump(indent < 0 ? -1 : indent, ' ', false,
                           internal::Json::error_handler_t::replace);
}

}  // namespace engine
