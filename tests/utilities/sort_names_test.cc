#include "utilities/sort_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/dos_path.h"

namespace lk::utilities {
namespace {

using Names = std::vector<std::string>;

TEST(SortNamesTest, OrdersByKey) {
  struct Case {
    const char* what;
    Names in;
    bool case_sensitive;
    Names out;
  } cases[] = {
      {"empty", {}, false, {}},
      {"one", {"B.TXT"}, false, {"B.TXT"}},
      {"upper-cased keys", {"b.txt", "C.TXT", "a.TXT"}, false, {"a.TXT", "b.txt", "C.TXT"}},
      {"capitals first when case counts", {"b", "C", "a"}, true, {"C", "a", "b"}},
      {"a prefix is the smaller", {"ABC", "AB", "ABCD", "A"}, false, {"A", "AB", "ABC", "ABCD"}},
      // "_" (95) lies between the capitals and the small letters: upper-cased
      // keys put it after Z, exact keys before a.
      {"underscore, no case", {"_A", "ZZ", "aa"}, false, {"aa", "ZZ", "_A"}},
      {"underscore, case", {"_A", "ZZ", "aa"}, true, {"ZZ", "_A", "aa"}},
      // CP437 letters above 127 compare as unsigned bytes and are not
      // upper-cased (only a..z are).
      {"high bytes last", {"\x82T", "ZT", "\x90T"}, false, {"ZT", "\x82T", "\x90T"}},
      {"dot before letters", {"AB.TXT", "A.TXT", "AA"}, false, {"A.TXT", "AA", "AB.TXT"}},
      // Equal keys fall back on the names' bytes, whatever order they came in.
      {"equal keys by their bytes",
       {"readme", "README", "ReadMe"},
       false,
       {"README", "ReadMe", "readme"}},
      // Names alike in their first eight letters are told apart further on,
      // and a trailing byte 0 still counts as longer.
      {"alike in the first eight",
       {"longname.txb", "LONGNAME.TXA", "LongName.txa", "LONGNAME"},
       false,
       {"LONGNAME", "LONGNAME.TXA", "LongName.txa", "longname.txb"}},
      {"byte 0 after a prefix",
       {std::string("AB\0", 3), "AB", "ab"},
       false,
       {"AB", "ab", std::string("AB\0", 3)}},
      {"equal keys, other start",
       {"ReadMe", "readme", "README"},
       false,
       {"README", "ReadMe", "readme"}},
  };
  for (Case& c : cases) {
    SortNames(c.in, static_cast<int>(c.in.size()), c.case_sensitive);
    EXPECT_EQ(c.in, c.out) << c.what;
  }
}

TEST(SortNamesTest, SortsOnlyTheFirstCountEntries) {
  Names names = {"D", "C", "B", "A"};
  SortNames(names, 2, false);
  EXPECT_EQ(names, (Names{"C", "D", "B", "A"}));
  SortNames(names, 0, false);
  EXPECT_EQ(names, (Names{"C", "D", "B", "A"}));
  SortNames(names, 99, false);  // held to the list
  EXPECT_EQ(names, (Names{"A", "B", "C", "D"}));
}

TEST(SortNamesTest, NamesDifferingOnlyInCaseEndUpTogether) {
  Names names = {"readme", "LOG.TXT", "ReadMe", "log.txt", "README", "A.B"};
  SortNames(names, static_cast<int>(names.size()), false);
  ASSERT_EQ(names.size(), 6u);
  EXPECT_EQ(names[0], "A.B");
  for (int k : {1, 2}) EXPECT_EQ(platform::AsciiUpper(names[k]), "LOG.TXT");
  for (int k : {3, 4, 5}) EXPECT_EQ(platform::AsciiUpper(names[k]), "README");
}

// Many names in every starting order a folder may give: already sorted (as a
// directory search returns them), reversed, all equal, and shuffled. Each
// must come out as a sorted permutation of what went in, whatever the count.
TEST(SortNamesTest, LargeListsInAnyStartingOrder) {
  Names base;
  for (int k = 0; k < 70000; ++k) {
    std::string name = "F" + std::to_string(k * 7919 % 100003);
    if (k % 3 == 0) name = platform::AsciiUpper(name) + ".txt";
    // Long names alike but for case, to be ordered past their first letters.
    if (k % 5 == 0) name = (k % 2 == 0 ? "longname." : "LONGNAME.") + std::to_string(k % 97);
    base.push_back(name);
  }
  std::sort(base.begin(), base.end());
  Names reversed(base.rbegin(), base.rend());
  Names equal(5000, "SAME.TXT");
  Names shuffled = base;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(12));
  const auto key_less = [](const std::string& a, const std::string& b) {
    return platform::AsciiUpper(a) < platform::AsciiUpper(b);
  };
  const auto full_less = [](const std::string& a, const std::string& b) {
    const std::string ka = platform::AsciiUpper(a);
    const std::string kb = platform::AsciiUpper(b);
    return ka != kb ? ka < kb : a < b;
  };
  for (Names* in : {&base, &reversed, &equal, &shuffled}) {
    Names sorted = *in;
    SortNames(sorted, static_cast<int>(sorted.size()), false);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), key_less));
    Names expected = *in;
    std::sort(expected.begin(), expected.end(), full_less);
    EXPECT_EQ(sorted, expected);
    Names a = sorted;
    Names b = *in;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);  // nothing lost, nothing made up
  }
}

}  // namespace
}  // namespace lk::utilities
