// The memory behind XML trees: pieces never overlap and are aligned, a freed
// piece is reused for its size, and trees made, kept and dropped in any order
// (sharing the blocks released trees leave behind) keep their contents.
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text.h"
#include "xml/xml_arena.h"
#include "xml/xml_document.h"
#include "xml_test_util.h"

namespace px {
namespace {

struct Piece {
  unsigned char* bytes;
  size_t size;
};

// Fills each piece with its own number and checks none was overwritten.
void ExpectIntact(const std::vector<Piece>& pieces) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    for (size_t b = 0; b < pieces[i].size; ++b) ASSERT_EQ(pieces[i].bytes[b], static_cast<unsigned char>(i)) << i;
  }
}

TEST(XmlArena, PiecesOfEverySizeAreAlignedAndApart) {
  const std::vector<size_t> sizes = {0, 1, 8, 15, 16, 17, 24, 112, 136, 4095, 4096, 4097, 70000, 5 << 20};
  XmlArena arena;
  std::vector<Piece> pieces;
  for (int round = 0; round < 3; ++round) {
    for (size_t size : sizes) {
      auto* bytes = static_cast<unsigned char*>(arena.allocate(size, alignof(std::max_align_t)));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % alignof(std::max_align_t), 0u) << size;
      std::memset(bytes, static_cast<int>(pieces.size()), size);
      pieces.push_back({bytes, size});
    }
  }
  ExpectIntact(pieces);
  for (const Piece& piece : pieces) arena.deallocate(piece.bytes, piece.size, alignof(std::max_align_t));
}

TEST(XmlArena, FreedPieceIsTheNextOfItsSize) {
  XmlArena arena;
  for (size_t size : {size_t{8}, size_t{136}, size_t{4096}}) {
    void* first = arena.allocate(size);
    void* kept = arena.allocate(size);
    arena.deallocate(first, size);
    EXPECT_EQ(arena.allocate(size), first) << size;
    EXPECT_NE(arena.allocate(size), kept) << size;
  }
}

TEST(XmlArena, FreeingAndTakingAgainStaysInTheFirstBlocks) {
  // What a streamed load does with each child: a few pieces taken and given back.
  XmlArena arena;
  std::vector<void*> seen;
  for (int child = 0; child < 100000; ++child) {
    void* element = arena.allocate(136);
    void* list = arena.allocate(24);
    if (child < 2) seen.push_back(element);
    arena.deallocate(list, 24);
    arena.deallocate(element, 136);
    if (child >= 2) {
      ASSERT_EQ(element, seen[1]) << child;
    }
  }
}

TEST(XmlArena, ElementNamesStayAsGivenWhileThousandsMoreAreKept) {
  // Each distinct name twice: the second element shares the first one's copy.
  auto name_of = [](int i) {
    return "name_" + std::string(static_cast<size_t>(i / 2 % 40), 'x') + std::to_string(i / 2);
  };
  CXmlDocument document;
  CXmlElement* root = document.CreateRoot(u"r");
  std::vector<const std::u16string*> names;
  for (int i = 0; i < 20000; ++i) names.push_back(&root->AddChild(Utf8ToUtf16(name_of(i)))->GetName());
  for (int i = 0; i < 20000; ++i) {
    ASSERT_EQ(root->GetChild(i)->GetName(), Utf8ToUtf16(name_of(i))) << i;
    ASSERT_EQ(&root->GetChild(i)->GetName(), names[static_cast<size_t>(i)]) << i;
    ASSERT_EQ(names[static_cast<size_t>(i)], names[static_cast<size_t>(i - i % 2)]) << i;
  }
}

// A root with `count` children, each with an attribute and a text of its own.
std::string Wide(int count, const std::string& name) {
  std::string text = "<r>";
  for (int i = 0; i < count; ++i) {
    const std::string number = std::to_string(i);
    text += "<" + name + " n=\"" + number + "\"><![CDATA[ " + name + number + " ]]></" + name + ">";
  }
  return text + "</r>";
}

std::string Loaded(CXmlDocument& document, const std::string& text) {
  std::istringstream in(text);
  EXPECT_TRUE(document.Load(in).ok());
  return DescribeXml(document.GetRoot());
}

TEST(XmlArena, TreesKeptAndDroppedInAnyOrderKeepTheirContents) {
  // Large enough that the trees take blocks released by the ones before.
  const std::string big = Wide(20000, "b"), small = Wide(3, "longer_name_than_any"), other = Wide(9000, "o");
  std::string big_tree, small_tree, other_tree;
  {
    CXmlDocument once;
    big_tree = Loaded(once, big);
    small_tree = Loaded(once, small);  // the same document loads again
    other_tree = Loaded(once, other);
  }
  auto first = std::make_unique<CXmlDocument>();
  EXPECT_EQ(Loaded(*first, big), big_tree);
  CXmlDocument second;
  EXPECT_EQ(Loaded(second, small), small_tree);
  first.reset();
  CXmlDocument third;
  EXPECT_EQ(Loaded(third, other), other_tree);
  CXmlDocument fourth;
  EXPECT_EQ(Loaded(fourth, big), big_tree);
  EXPECT_EQ(DescribeXml(second.GetRoot()), small_tree);
  EXPECT_EQ(DescribeXml(third.GetRoot()), other_tree);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(XmlArenaDeathTest, AddressSanitizerStillFindsAUseOfAFreedPiece) {
  // A piece freed, the rest of a block not yet handed out, and a block kept
  // for the next tree: none of them may be read, although the arena holds them.
  XmlArena arena;
  auto* freed = static_cast<volatile char*>(arena.allocate(40));
  auto* neighbour = static_cast<volatile char*>(arena.allocate(40));
  arena.deallocate(const_cast<char*>(freed), 40);
  EXPECT_DEATH(static_cast<void>(freed[0]), "use-after-poison");
  EXPECT_DEATH(static_cast<void>(neighbour[48]), "use-after-poison");
  arena.Release();  // kept for the next tree, or freed when the spares are full
  EXPECT_DEATH(static_cast<void>(neighbour[0]), "use-after-poison|heap-use-after-free");
}
#endif

}  // namespace
}  // namespace px
