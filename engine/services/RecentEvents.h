#pragma once
// The latest analytics events of a run, oldest first, in a fixed ring: every entry and its
// buffers are made when the ring is, and a new event reuses the buffers of the entry it takes
// over, so logging in the middle of play allocates nothing.
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct AnalyticsEvent {
  std::string name;
  std::vector<std::pair<std::string, std::string>> parameters;
  double time = 0;  // real seconds since start
};

class RecentEvents {
 public:
  using value_type = AnalyticsEvent;

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = AnalyticsEvent;
    using difference_type = std::ptrdiff_t;
    using pointer = const AnalyticsEvent*;
    using reference = const AnalyticsEvent&;

    const_iterator() = default;
    const_iterator(const RecentEvents* ring, std::size_t index) : ring_(ring), index_(index) {}
    reference operator*() const { return (*ring_)[index_]; }
    pointer operator->() const { return &(*ring_)[index_]; }
    reference operator[](difference_type n) const { return (*ring_)[index_ + n]; }
    const_iterator& operator++() { ++index_; return *this; }
    const_iterator operator++(int) { auto old = *this; ++index_; return old; }
    const_iterator& operator--() { --index_; return *this; }
    const_iterator operator--(int) { auto old = *this; --index_; return old; }
    const_iterator& operator+=(difference_type n) { index_ += n; return *this; }
    const_iterator& operator-=(difference_type n) { index_ -= n; return *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.index_ <=> b.index_; }

   private:
    const RecentEvents* ring_ = nullptr;
    std::size_t index_ = 0;
  };
  using iterator = const_iterator;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  explicit RecentEvents(std::size_t limit);

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // i = 0 is the oldest entry.
  const AnalyticsEvent& operator[](std::size_t i) const { return entries_[(first_ + i) % entries_.size()]; }
  const AnalyticsEvent& front() const { return (*this)[0]; }
  const AnalyticsEvent& back() const { return (*this)[count_ - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

  // A new newest entry (the oldest one is dropped when the ring is full), with the given name
  // and parameters.
  AnalyticsEvent& Push(std::string_view prefix, std::string_view name,
                       const std::pair<std::string_view, std::string_view>* parameters, std::size_t count);
  // Forgets every entry; their buffers stay for the next events.
  void clear();

 private:
  void Assign(std::string& to, std::string_view text);
  void Recycle(std::string& text);

  std::vector<AnalyticsEvent> entries_;
  // Grown text buffers taken back from dropped parameters, for the next long texts.
  std::vector<std::string> spareTexts_;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

}  // namespace engine
