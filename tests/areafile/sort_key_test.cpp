// SPDX-License-Identifier: MIT
#include "areafile/sort_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "areafile/record.h"

namespace areafile::testing {
namespace {

// A record whose Description holds `length` as its length byte and `characters` from the
// first character on; the rest of the field is `padding`.
FileAreaRecord Described(std::uint8_t length, const std::string& characters,
                         std::uint8_t padding = ' ') {
  FileAreaRecord record;
  std::span<std::uint8_t> field = record.Description().Bytes();
  std::fill(field.begin() + 1, field.end(), padding);
  std::copy(characters.begin(), characters.end(), field.begin() + 1);
  field[0] = length;
  // The bytes after the field would sort the other way if the key reached into them.
  record.FilePath().Bytes()[0] = static_cast<std::uint8_t>(255 - length);
  return record;
}

FileAreaRecord Described(const std::string& value, std::uint8_t padding = ' ') {
  return Described(static_cast<std::uint8_t>(value.size()), value, padding);
}

// The definition: the first L stored characters (L limited to 40), compared byte by byte as
// unsigned codes, the shorter first when one is a prefix of the other.
bool DefinedLess(const FileAreaRecord& a, const FileAreaRecord& b) {
  const auto value = [](const FileAreaRecord& record) {
    const std::size_t length = std::min<std::size_t>(record.bytes[layout::kDescription], 40);
    const auto* first = record.bytes.data() + layout::kDescription + 1;
    return std::vector<std::uint8_t>(first, first + length);
  };
  const std::vector<std::uint8_t> va = value(a);
  const std::vector<std::uint8_t> vb = value(b);
  return std::lexicographical_compare(va.begin(), va.end(), vb.begin(), vb.end());
}

// Both ways round, as the definition has it; and the scan's quick test, where it decides,
// decides as the definition does.
void ExpectOrderAsDefined(const FileAreaRecord& a, const FileAreaRecord& b,
                          const std::string& what) {
  EXPECT_EQ(DescriptionLess(a.bytes.data(), b.bytes.data()), DefinedLess(a, b)) << what;
  EXPECT_EQ(DescriptionLess(b.bytes.data(), a.bytes.data()), DefinedLess(b, a)) << what;
  EXPECT_FALSE(SurelyNotBefore(a.bytes.data(), b.bytes.data()) && DefinedLess(a, b)) << what;
  EXPECT_FALSE(SurelyNotBefore(b.bytes.data(), a.bytes.data()) && DefinedLess(b, a)) << what;
}

TEST(SortKeyTest, EdgeCasesOrderAsTheByteByByteDefinition) {
  const std::string forty(40, 'K');
  const struct {
    const char* what;
    FileAreaRecord a, b;
    bool a_first;  // what the definition gives, written out
  } cases[] = {
      {"prefix", Described("Games"), Described("Games 2"), true},
      {"empty first", Described(""), Described("\x01"), true},
      {"prefix of a whole word", Described("ABCDEFGH"), Described("ABCDEFGHI"), true},
      {"prefix of a word and a bit", Described("ABCDEFGHI"), Described("ABCDEFGHIJ"), true},
      {"a zero byte after a prefix", Described("A"), Described(std::string("A\0", 2)), true},
      {"capitals before small letters", Described("Zoo"), Described("alpha"), true},
      {"0x80 after 0x7F", Described("\x7F"), Described("\x80"), true},
      {"0xFF after 0x00", Described(std::string("\0", 1)), Described("\xFF"), true},
      {"high bytes in the last word", Described(forty.substr(0, 39) + "\x81"),
       Described(forty.substr(0, 39) + "\xFE"), true},
      {"equal keys, different padding", Described("Same", 'a'), Described("Same", 'z'), false},
      {"padding past the shorter value", Described(3, "Abcz"), Described(4, "Abca"), true},
      {"padding in the longer value's word", Described(5, "Abcde"), Described(4, "Abcdz"), false},
      {"lengths 0 and 0", Described(0, "xyz"), Described(0, "abc"), false},
      {"length 40 against 45, same characters", Described(40, forty), Described(45, forty), false},
      {"length 255 against 41, the capacity", Described(255, forty, 'A'), Described(41, forty, 'Z'),
       false},
      {"length 40 against 39", Described(39, forty), Described(40, forty), true},
      {"length above 40 decides at the last character", Described(200, forty.substr(0, 39) + "A"),
       Described(40, forty.substr(0, 39) + "B"), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DefinedLess(c.a, c.b), c.a_first) << c.what;  // the table itself
    ExpectOrderAsDefined(c.a, c.b, c.what);
  }
}

// A single difference at each byte of each word, with every later byte ordered the other way,
// so that a word read in the wrong byte order shows; and the same difference just past the
// shorter of two lengths, where it must not count.
TEST(SortKeyTest, FirstDifferenceAtEveryByteOfEveryWord) {
  for (std::size_t at = 0; at < 40; ++at) {
    std::string low(40, 'z');
    std::string high(40, 'a');
    std::fill(low.begin(), low.begin() + static_cast<std::ptrdiff_t>(at), 'M');
    std::fill(high.begin(), high.begin() + static_cast<std::ptrdiff_t>(at), 'M');
    low[at] = '\x7F';
    high[at] = '\x80';
    const std::string where = "difference at " + std::to_string(at);
    ExpectOrderAsDefined(Described(low), Described(high), where);
    EXPECT_TRUE(DescriptionLess(Described(low).bytes.data(), Described(high).bytes.data()))
        << where;
    // A difference in the first word of two long values is the quick test's to decide.
    EXPECT_EQ(SurelyNotBefore(Described(high).bytes.data(), Described(low).bytes.data()), at < 8)
        << where;

    const auto shorter = static_cast<std::uint8_t>(at);
    ExpectOrderAsDefined(Described(shorter, high), Described(40, low), where + ", past a length");
    ExpectOrderAsDefined(Described(40, high), Described(shorter, low), where + ", past a length");
  }
}

// The quick test of the scan decides every pair whose keys differ inside their first eight
// characters or end there at different places, short keys too, with any bytes past their end.
TEST(SortKeyTest, TheQuickTestDecidesKeysThatDifferInTheirFirstWord) {
  const struct {
    FileAreaRecord before, after;
  } cases[] = {
      {Described("Games"), Described("Misc")},
      {Described(""), Described("x")},
      {Described(1, "Az", 'z'), Described(2, "Aa", 'a')},
      {Described(7, "Text Fi"), Described(8, "Text Fil")},
      {Described("Games 12"), Described("Games 7")},
      {Described(3, "abc", 0xFF), Described(4, "abcd", 0)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(DefinedLess(c.before, c.after));
    EXPECT_TRUE(SurelyNotBefore(c.after.bytes.data(), c.before.bytes.data()));
    EXPECT_FALSE(SurelyNotBefore(c.before.bytes.data(), c.after.bytes.data()));
    ExpectOrderAsDefined(c.before, c.after, "quick test");
  }
}

// Many pairs from a few telling bytes, with lengths around the words' ends and past the field.
TEST(SortKeyTest, RandomPairsOrderAsTheByteByByteDefinition) {
  std::mt19937 random(20);
  const std::uint8_t alphabet[] = {0x00, 0x20, 'A', 'a', 0x7F, 0x80, 0xFF};
  const std::uint8_t lengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 39, 40, 41, 45, 255};
  const auto pick = [&random](const auto& choices) {
    return choices[random() % std::size(choices)];
  };
  const auto record = [&] {
    FileAreaRecord r = Described(pick(lengths), "");
    // Long runs of one byte, so that many pairs share a prefix.
    std::uint8_t byte = pick(alphabet);
    for (std::size_t k = 0; k < 40; ++k) {
      if (random() % 8 == 0) byte = pick(alphabet);
      r.bytes[layout::kDescription + 1 + k] = byte;
    }
    return r;
  };
  for (int pair = 0; pair < 20000; ++pair) {
    const FileAreaRecord a = record();
    FileAreaRecord b = record();
    if (pair % 2 == 0) {
      // The same characters up to a random place, so that the difference falls anywhere.
      const std::size_t same = random() % 41;
      std::copy_n(a.bytes.begin() + layout::kDescription + 1, same,
                  b.bytes.begin() + layout::kDescription + 1);
    }
    ExpectOrderAsDefined(a, b, "pair " + std::to_string(pair));
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace areafile::testing
