// The memory of one XML tree: its elements and their attribute and child lists
// come from large blocks that are handed back together when the tree goes, so
// a tree of any size costs a handful of allocations and no per-element frees.
// Each block is twice the one before (up to a cap); released blocks are kept,
// up to a bound, for the next tree (see xml_arena.cpp).
// A subtree dropped while loading (a streamed child) returns its pieces for
// reuse, so a streamed load holds little more than the part being read.
// Element names are kept once per tree: a file has few distinct ones.
#ifndef PXVIEW_XML_XML_ARENA_H_
#define PXVIEW_XML_XML_ARENA_H_

#include <array>
#include <cstddef>
#include <memory_resource>
#include <string>
#include <unordered_set>

namespace px {

class XmlArena : public std::pmr::memory_resource {
 public:
  XmlArena() = default;
  ~XmlArena() override { Release(); }
  XmlArena(const XmlArena&) = delete;
  XmlArena& operator=(const XmlArena&) = delete;

  // The tree's one copy of `name`; it stays until Release.
  const std::u16string& Name(std::u16string&& name) { return *names_.insert(std::move(name)).first; }

  // Gives every block back at once; whatever was allocated is gone. Pieces
  // larger than kReusedUpTo come from the system directly and must have been
  // deallocated before (the tree's lists always are).
  void Release();

 private:
  // Pieces are kept in steps of kStep bytes; a piece freed goes to the list of
  // its size and is the next one handed out of that size.
  static constexpr size_t kStep = alignof(std::max_align_t);
  static constexpr size_t kReusedUpTo = 4096;
  static constexpr size_t kFirstBlock = 4096;
  static constexpr size_t kLargestBlock = size_t{16} << 20;
  struct FreePiece {
    FreePiece* next;
  };
  struct alignas(kStep) Block {
    Block* previous;
    size_t bytes;  // with this header
  };

  // `bytes` (a multiple of kStep) from the current block or a new one.
  void* Carve(size_t bytes);

  void* do_allocate(size_t bytes, size_t alignment) override;
  void do_deallocate(void* piece, size_t bytes, size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  Block* last_ = nullptr;
  char* cursor_ = nullptr;  // the free rest of the last block
  size_t left_ = 0;
  size_t next_block_ = kFirstBlock;
  std::array<FreePiece*, kReusedUpTo / kStep + 1> free_{};
  std::unordered_set<std::u16string> names_;
};

}  // namespace px

#endif  // PXVIEW_XML_XML_ARENA_H_
