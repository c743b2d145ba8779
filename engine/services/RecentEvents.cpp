#include "engine/services/RecentEvents.h"

namespace engine {

namespace {

// Room made up front for each entry: most events have a short name and a few parameters.
constexpr std::size_t kNameCapacity = 40;
constexpr std::size_t kParameterCapacity = 6;
// Long parameter texts (past the string's inline room) get a spare buffer of this size; there
// are as many spares as entries, and a dropped parameter gives its buffer back.
constexpr std::size_t kSpareTextCapacity = 64;
const std::size_t kInlineText = std::string().capacity();

}  // namespace

RecentEvents::RecentEvents(std::size_t limit) : entries_(limit > 0 ? limit : 1) {
  for (AnalyticsEvent& e : entries_) {
    e.name.reserve(kNameCapacity);
    e.parameters.reserve(kParameterCapacity);
  }
  // Twice the count: a full ring can hand back every spare while holding as many in its entries.
  spareTexts_.reserve(2 * entries_.size());
  spareTexts_.resize(entries_.size());
  for (std::string& t : spareTexts_) t.reserve(kSpareTextCapacity);
}

void RecentEvents::Recycle(std::string& text) {
  if (text.capacity() > kInlineText && spareTexts_.size() < spareTexts_.capacity()) {
    text.clear();
    spareTexts_.push_back(std::move(text));
  }
}

void RecentEvents::Assign(std::string& to, std::string_view text) {
  if (text.size() > to.capacity() && !spareTexts_.empty() && spareTexts_.back().capacity() >= text.size()) {
    to = std::move(spareTexts_.back());
    spareTexts_.pop_back();
  }
  to.assign(text);
}

AnalyticsEvent& RecentEvents::Push(std::string_view prefix, std::string_view name,
                                   const std::pair<std::string_view, std::string_view>* parameters,
                                   std::size_t count) {
  std::size_t slot;
  if (count_ < entries_.size()) {
    slot = (first_ + count_) % entries_.size();
    ++count_;
  } else {
    slot = first_;
    first_ = (first_ + 1) % entries_.size();
  }
  AnalyticsEvent& e = entries_[slot];
  e.name.assign(prefix);
  e.name.append(name);
  // The entry's own texts are kept where they fit; extra ones go back to the spares.
  for (std::size_t i = count; i < e.parameters.size(); ++i) {
    Recycle(e.parameters[i].first);
    Recycle(e.parameters[i].second);
  }
  if (e.parameters.size() > count) e.parameters.resize(count);
  while (e.parameters.size() < count) e.parameters.emplace_back();
  for (std::size_t i = 0; i < count; ++i) {
    Assign(e.parameters[i].first, parameters[i].first);
    Assign(e.parameters[i].second, parameters[i].second);
  }
  e.time = 0;
  return e;
}

void RecentEvents::clear() {
  first_ = 0;
  count_ = 0;
}

}  // namespace engine
