/*
 * Turns JSON text into a parsed document that its reader nodes share, and builds the one-line
 * messages about what is wrong in it. Load reads a file into memory and hands the bytes to
 * FromText, which checks the limits, then parses, and only on failure parses again to find the
 * place of the error. The handle and the nodes made from root() own the same ContentFileImpl, so
 * the document lives until the last of them is gone. Failed typed reads in JsonNode go to Report,
 * which fills the list behind ok() and errors().
 */
#include "engine/json/ContentFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/json/JsonLimits.h"
#include "engine/json/internal/ContentFileImpl.h"

namespace engine {
namespace internal {

// Whole lines are compared, so the same path with a different expectation is still recorded as a
// second error.
void ContentFileImpl::Report(std::string_view path, std::string_view expected,
                             std::string_view found) {
  std::string line;
  line.reserve(name.size() + path.size() + expected.size() + found.size() + 20);
  line.append(name).append(": ").append(path).append(": expected ").append(expected);
  line.append(", found ").append(found);
  // Reading the same bad field again (a template instantiated twice) adds nothing new.
  for (const auto& e : errors) {
    if (e == line) return;
  }
  // Must come before the move, after which line can no longer be relied on to hold its text.
  Log::Error(line);
  errors.push_back(std::move(line));
}

std::string ShortestNumber(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string ShortestNumber(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

namespace {
constexpr std::size_t kMaxShownText = 40;  // keeps an error about a long value on one short line
constexpr std::size_t kMaxShownJson = 48;

// The replace handler writes U+FFFD for invalid UTF-8, where the default handler throws; strings
// cut below can end in the middle of a character.
std::string Compact(const Json& v) {
  return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Compact text of v, stopping once out passes limit: an error line never serialises a whole
// (possibly huge) value. Depth is bounded by the parse limits.
void CompactPrefix(const Json& v, std::string& out, std::size_t limit) {
  // Text past the limit is left unfinished, without its closing brackets, so it only shows that
  // the value is too long.
  if (out.size() > limit) return;
  if (v.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& item : v) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      CompactPrefix(item, out, limit);
    }
    out += ']';
  } else if (v.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, item] : v.items()) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      out += Compact(Json(key.size() > limit ? key.substr(0, limit) : key));
      out += ':';
      CompactPrefix(item, out, limit);
    }
    out += '}';
  } else if (v.is_string() && v.get_ref<const std::string&>().size() > limit) {
    // With a limit of 48, the bytes kept and two quotes make at least 50, so CompactIfShort
    // rejects the text and a cut string is not taken for the whole one. Long keys above work the
    // same way.
    out += Compact(Json(v.get_ref<const std::string&>().substr(0, limit)));
  } else {
    out += Compact(v);
  }
}

// The value's compact text when it fits in limit bytes, else nothing.
std::optional<std::string> CompactIfShort(const Json& v, std::size_t limit) {
  std::string text;
  CompactPrefix(v, text, limit);
  // CompactPrefix stops early only once text is longer than limit, so a text that passes this test
  // is complete.
  if (text.size() > limit) return std::nullopt;
  return text;
}
}  // namespace

// A null pointer means the value is absent; a JSON null that is present is described differently,
// as null.
std::string DescribeJson(const Json* value) {
  if (value == nullptr) return "nothing";
  const Json& v = *value;
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
      return std::to_string(v.get<std::int64_t>());
    // The parser gives non-negative integers this type; those above the int64 range would come out
    // wrong through the signed case.
    case Json::value_t::number_unsigned:
      return std::to_string(v.get<std::uint64_t>());
    case Json::value_t::number_float:
      return ShortestNumber(v.get<double>());
    case Json::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      if (s.size() <= kMaxShownText) return "string " + Compact(v);
      // s is longer than cut here, so s[cut] is in bounds. If a three-byte character fills bytes
      // 39 to 41, cut moves from 40 back to 39 and the whole character is dropped.
      std::size_t cut = kMaxShownText;
      while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8
      return "string " + Compact(Json(s.substr(0, cut))) + "...";
    }
    case Json::value_t::array: {
      if (v.empty()) return "empty array";
      if (auto text = CompactIfShort(v, kMaxShownJson)) return "array " + *text;
      return "array of " + std::to_string(v.size()) + (v.size() == 1 ? " item" : " items");
    }
    case Json::value_t::object: {
      if (v.empty()) return "empty object";
      if (auto text = CompactIfShort(v, kMaxShownJson)) return "object " + *text;
      return "object with " + std::to_string(v.size()) + (v.size() == 1 ? " key" : " keys");
    }
    default:
      return "unsupported value";
  }
}

}  // namespace internal

namespace {
using internal::Json;

constexpr std::uintmax_t kMaxFileBytes = 8u << 20;  // content files are kilobytes; refuse junk

// Authored files nest a few levels and hold short strings.
JsonLimits ContentLimits() {
  // Depth and string length keep the JsonLimits defaults, 64 levels and 64 KiB.
  JsonLimits limits;
  limits.maxBytes = kMaxFileBytes;
  return limits;
}

// Second pass over text that failed to parse, only to learn where and why.
class ErrorFinder : public nlohmann::json_sax<Json> {
 public:
  std::size_t position = 0;
  std::string message;
  bool failed = false;

  // The callbacks ignore the values; returning true keeps the parser going until it meets the
  // error.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t pos, const std::string&,
                   const nlohmann::detail::exception& ex) override {
    failed = true;
    position = pos;
    message = ex.what();
    return false;
  }
};

// "line 3, column 7: syntax error while parsing object - unexpected end of input; ..."
std::string DescribeParseError(std::string_view text) {
  ErrorFinder finder;
  // Strict and without comments, as Json::parse is by default, so this pass stops at the same text
  // that FromText rejected.
  Json::sax_parse(text, &finder, nlohmann::detail::input_format_t::json, true, false);
  if (!finder.failed) return "not valid JSON";
  // The lexer's position is just past the offending character.
  std::size_t pos = std::min(finder.position, text.size());
  std::size_t at = pos > 0 ? pos - 1 : 0;
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  std::string where = "line " + std::to_string(line) + ", column " +
                      std::to_string(at - lineStart + 1) + " (byte " + std::to_string(at) + ")";
  // nlohmann's text: "[json.exception.parse_error.101] parse error at line 1, column 2: why".
  std::string why = finder.message;
  // The library's own position is dropped because where already gives it; a message without a
  // column is kept whole.
  if (auto c = why.find("column "); c != std::string::npos) {
    if (auto colon = why.find(": ", c); colon != std::string::npos) why = why.substr(colon + 2);
  }
  return where + ": " + why;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = "cannot open file (no such file)";
    return std::nullopt;
  }
  // On Linux fopen can open a directory and only the read then fails, so other file types are
  // turned away here.
  if (!std::filesystem::is_regular_file(status)) {
    error = "cannot open file (not a regular file)";
    return std::nullopt;
  }
  // If the size cannot be read the check is skipped; FromText still applies the same byte limit to
  // the text.
  auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxFileBytes) {
    error = "file too large (" + std::to_string(size) + " bytes)";
    return std::nullopt;
  }
  // Binary mode keeps the bytes as stored, so offsets in parse errors match the file on Windows
  // too.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    error = std::string("cannot open file (") + std::strerror(errno) + ")";
    return std::nullopt;
  }
  std::string text;
  char buf[16384];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  bool bad = std::ferror(f) != 0;
  // Saved before fclose, which may overwrite errno.
  int err = errno;
  std::fclose(f);
  if (bad) {
    error = std::string("cannot read file (") + std::strerror(err) + ")";
    return std::nullopt;
  }
  return text;
}
}  // namespace

std::optional<ContentFile> ContentFile::FromText(const std::string& displayName,
                                                 std::string_view text) {
  auto impl = std::make_shared<internal::ContentFileImpl>();
  impl->name = displayName;
  // Runs before the parse, so text that is too large or too deep builds no document. The depth
  // limit also bounds the functions that later recurse through it.
  if (std::string why = CheckJsonLimits(text, ContentLimits()); !why.empty()) {
    Log::Error(displayName + ": " + why);
    return std::nullopt;
  }
  // With exceptions turned off, malformed text gives a discarded value instead of a throw.
  impl->doc = Json::parse(text, nullptr, false);
  if (impl->doc.is_discarded()) {
    Log::Error(displayName + ": parse error at " + DescribeParseError(text));
    return std::nullopt;
  }
  return ContentFile(std::move(impl));
}

std::optional<ContentFile> ContentFile::Load(const std::string& path) {
  std::string error;
  auto text = ReadWholeFile(path, error);
  if (!text) {
    Log::Error(path + ": " + error);
    return std::nullopt;
  }
  auto file = FromText(path, *text);
  // Set only after success: a rejected file has already logged its one line and has no keys to
  // report.
  if (file) file->impl_->warnUnknownKeys = true;
  return file;
}

ContentFile::ContentFile(std::shared_ptr<internal::ContentFileImpl> impl)
    : impl_(std::move(impl)) {}
ContentFile::ContentFile(ContentFile&&) noexcept = default;
ContentFile& ContentFile::operator=(ContentFile&&) noexcept = default;
ContentFile::~ContentFile() = default;

// The node shares ownership of the document, so it stays usable after this ContentFile is
// destroyed. A moved-from file gives an absent node.
JsonNode ContentFile::root() const {
  if (!impl_) return JsonNode();
  return JsonNode(impl_, &impl_->doc, "$");
}

bool ContentFile::ok() const { return !impl_ || impl_->errors.empty(); }

// Worked out afresh from the reads made so far, so a call before loading is finished also lists
// keys that would be read later.
std::vector<std::string> ContentFile::UnknownKeys() const {
  if (!impl_) return {};
  impl_->FindUnknownKeys();
  return impl_->unknownKeys;
}

// The reference points into the shared state: it shows later errors too, and a failed read during
// a loop over it can invalidate the iterators.
const std::vector<std::string>& ContentFile::errors() const {
  static const std::vector<std::string> kNone;
  return impl_ ? impl_->errors : kNone;
}

const std::string& ContentFile::name() const {
  static const std::string kNone;
  return impl_ ? impl_->name : kNone;
}

}  // namespace engine
