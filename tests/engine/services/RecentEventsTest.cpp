/*
 * Fills a ring of recent events past its small capacity and reads it back by index, in both
 * iteration directions and through front and back. The helpers reduce entries to their names, so a
 * whole ring compares against a plain list. Each test builds its own ring, so nothing passes from
 * one to the next.
 */
#include "engine/services/RecentEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using engine::RecentEvents;
using View = std::pair<std::string_view, std::string_view>;

std::vector<std::string> Names(const RecentEvents& r) {
  std::vector<std::string> out;
  for (const auto& e : r) out.push_back(e.name);
  return out;
}

std::vector<std::string> NamesNewestFirst(const RecentEvents& r) {
  std::vector<std::string> out;
  for (auto it = r.rbegin(); it != r.rend(); ++it) out.push_back(it->name);
  return out;
}

// The empty first argument is a prefix for the name: the last test passes "attribution:" with "x"
// there and reads back "attribution:x".
void Push(RecentEvents& r, const std::string& name, std::vector<View> params = {}) {
  r.Push({}, name, params.data(), params.size());
}

// A small ring wrapped several times still reads oldest first by index, iteration and reverse.
TEST(RecentEventsTest, KeepsTheNewestInOrderAcrossWraps) {
  struct Case {
    std::size_t pushed;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {0, {}},
      {2, {"e0", "e1"}},
      {3, {"e0", "e1", "e2"}},
      {4, {"e1", "e2", "e3"}},
      {8, {"e5", "e6", "e7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pushed);
    RecentEvents r(3);
    // With 8 pushes into a ring of 3, the indexes 5, 6 and 7 survive, hence "e5" to "e7".
    for (std::size_t i = 0; i < c.pushed; ++i) Push(r, std::string(1, 'e') += std::to_string(i));
    // Must stop the test on a mismatch, because the index loop below reads r[i] up to the expected
    // size.
    ASSERT_EQ(r.size(), c.expected.size());
    EXPECT_EQ(r.empty(), c.expected.empty());
    EXPECT_EQ(Names(r), c.expected);
    std::vector<std::string> reversed(c.expected.rbegin(), c.expected.rend());
    EXPECT_EQ(NamesNewestFirst(r), reversed);
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(r[i].name, c.expected[i]);
    if (!c.expected.empty()) {
      EXPECT_EQ(r.front().name, c.expected.front());
      EXPECT_EQ(r.back().name, c.expected.back());
    }
  }
}

// An entry taken over keeps nothing of the event before it, whatever the parameter counts and
// text lengths; the spare buffers handed between entries carry no old text either.
TEST(RecentEventsTest, ReusedEntriesHoldOnlyTheNewEvent) {
  RecentEvents r(2);
  const std::string longText(100, 'x');
  const std::string otherLong(40, 'y');
  Push(r, "first", {{"a", longText}, {"b", longText}, {"c", "3"}});
  Push(r, "second", {{"k", otherLong}});
  Push(r, "third", {{"z", "1"}});  // takes over "first", which had three parameters
  // Takes over "second", so this entry has to grow from one parameter to four.
  Push(r, "fourth", {{"p", otherLong}, {"q", longText}, {"r", "r"}, {"s", otherLong}});
  ASSERT_EQ(r.size(), 2u);
  using Params = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(r[0].name, "third");
  EXPECT_EQ(r[0].parameters, (Params{{"z", "1"}}));
  EXPECT_EQ(r[1].name, "fourth");
  EXPECT_EQ(r[1].parameters, (Params{{"p", otherLong}, {"q", longText}, {"r", "r"}, {"s", otherLong}}));
}

TEST(RecentEventsTest, ClearForgetsEverythingAndStartsOver) {
  RecentEvents r(2);
  Push(r, "a");
  Push(r, "b");
  // Overflows the capacity of 2, so clear() runs on a ring that has already wrapped.
  Push(r, "c");
  r.clear();
  EXPECT_TRUE(r.empty());
  EXPECT_EQ(r.begin(), r.end());
  r.Push("attribution:", "x", nullptr, 0);
  EXPECT_EQ(Names(r), (std::vector<std::string>{"attribution:x"}));
}

}  // namespace
