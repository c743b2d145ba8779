#pragma once
// One authored JSON file, parsed once. Loading failures (missing, unreadable, malformed) log one
// line naming the file and give no ContentFile; field errors found while reading through
// root() are collected here so the loader can skip a bad level or preset and keep going.
// A file loaded from disk also logs, once its last reader is gone, one line for every key of an
// object that was read but never asked for (a misspelt key):
//   <file>: <json path>: unknown key, ignored
// A "comment" key is the author's note, never unknown; an object read whole is not looked into.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonNode.h"

namespace engine {

namespace internal {
struct ContentFileImpl;
}

class ContentFile {
 public:
  static std::optional<ContentFile> Load(const std::string& path);
  // Parses text as if it came from a file called displayName (tests, stored JSON).
  static std::optional<ContentFile> FromText(const std::string& displayName, std::string_view text);

  ContentFile(ContentFile&&) noexcept;
  ContentFile& operator=(ContentFile&&) noexcept;
  ContentFile(const ContentFile&) = delete;
  ContentFile& operator=(const ContentFile&) = delete;
  ~ContentFile();

  JsonNode root() const;
  bool ok() const;  // no field errors recorded so far
  // The paths of the keys nobody has asked for so far.
  std::vector<std::string> UnknownKeys() const;
  const std::vector<std::string>& errors() const;
  const std::string& name() const;

 private:
  explicit ContentFile(std::shared_ptr<internal::ContentFileImpl> impl);
  std::shared_ptr<internal::ContentFileImpl> impl_;
};

}  // namespace engine
