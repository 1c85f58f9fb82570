/*
 * Cuts component memory out of large blocks and recycles returned pieces through one free list per
 * rounded size. Take prefers a returned room, then the uncut part of the current block, then the
 * next block. Give needs the same size and align that Take got, because they alone select the free
 * list or the heap.
 */
#include "engine/component_rooms.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Free rooms read as freed memory, so a component used after its object went is still
// reported by the sanitizer build.
#define FP_ROOM_FREED(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define FP_ROOM_TAKEN(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define FP_ROOM_FREED(p, n) ((void)(p), (void)(n))
#define FP_ROOM_TAKEN(p, n) ((void)(p), (void)(n))
#endif

namespace fp::engine {

namespace {
// Zero bytes still take a whole grain; with a grain of 16, 16 stays 16 and 17 becomes 32.
std::size_t Rounded(std::size_t size, std::size_t grain) {
  return size == 0 ? grain : (size + grain - 1) / grain * grain;
}
}  // namespace

void* ComponentRooms::Take(std::size_t size, std::size_t align) {
  if (OnItsOwn(size, align)) return ::operator new(size, std::align_val_t(align));
  const std::size_t rounded = Rounded(size, kGrain);
  Free*& list = free_[rounded / kGrain];
  if (Free* room = list) {
    FP_ROOM_TAKEN(room, rounded);
    list = room->next;
    return room;
  }
  if (blocks_.empty() || used_ + rounded > kBlockSize) {
    // What is left of the old block stays uncut until Reset. After a Reset the kept blocks are
    // used up before another is allocated.
    if (!blocks_.empty()) ++block_;
    if (block_ == blocks_.size()) blocks_.push_back(std::make_unique<Block>());
    used_ = 0;
    FP_ROOM_FREED(blocks_[block_]->bytes, kBlockSize);
  }
  void* room = blocks_[block_]->bytes + used_;
  used_ += rounded;
  FP_ROOM_TAKEN(room, rounded);
  return room;
}

void ComponentRooms::Give(void* room, std::size_t size, std::size_t align) {
  if (OnItsOwn(size, align)) return ::operator delete(room, std::align_val_t(align));
  const std::size_t rounded = Rounded(size, kGrain);
  Free*& list = free_[rounded / kGrain];
  list = new (room) Free{list};
  FP_ROOM_FREED(room, rounded);  // the link too: Take makes the room readable first
}

void ComponentRooms::Reset() {
  free_.fill(nullptr);
  block_ = 0;
  used_ = 0;
  for (auto& b : blocks_) FP_ROOM_FREED(b->bytes, kBlockSize);
}

}  // namespace fp::engine
