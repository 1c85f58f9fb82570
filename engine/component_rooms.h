#pragma once
// Memory for the components of a level (and what the world keeps beside each), cut
// from large blocks. A level of 100,000
// objects holds a few hundred thousand components; taking each from the heap and
// giving each back on its own made destroying a level cost more than building it.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace fp::engine {

class ComponentRooms {
 public:
  ComponentRooms() = default;
  ComponentRooms(const ComponentRooms&) = delete;
  ComponentRooms& operator=(const ComponentRooms&) = delete;

  /// Room for `size` bytes aligned to `align`: one given back earlier for that size,
  /// or the next piece of the current block.
  void* Take(std::size_t size, std::size_t align);
  /// Takes the room back for the next component of its size.
  void Give(void* room, std::size_t size, std::size_t align);
  /// Every room is free again, the blocks kept for the next level. Only when nothing
  /// lives in any room.
  void Reset();

 private:
  static constexpr std::size_t kGrain = 16;  ///< sizes are rounded up to this
  static constexpr std::size_t kLargest = 2048;
  static constexpr std::size_t kBlockSize = 64 * 1024;
  /// Larger or more strictly aligned components come from the heap on their own.
  static bool OnItsOwn(std::size_t size, std::size_t align) {
    return size > kLargest || align > kGrain;
  }
  struct Free {
    Free* next;
  };
  struct Block {
    alignas(kGrain) std::byte bytes[kBlockSize];
  };
  std::vector<std::unique_ptr<Block>> blocks_;
  std::size_t block_ = 0;  ///< the block being cut
  std::size_t used_ = 0;   ///< bytes of it already cut
  std::array<Free*, kLargest / kGrain + 1> free_{};
};

/// Lets a container keep its elements in rooms (the heap's when there are none).
template <class T>
class RoomAllocator {
 public:
  using value_type = T;
  explicit RoomAllocator(ComponentRooms* rooms = nullptr) : rooms_(rooms) {}
  template <class U>
  RoomAllocator(const RoomAllocator<U>& other) : rooms_(other.rooms()) {}
  T* allocate(std::size_t n) {
    return static_cast<T*>(rooms_ ? rooms_->Take(n * sizeof(T), alignof(T))
                                  : ::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    if (rooms_)
      rooms_->Give(p, n * sizeof(T), alignof(T));
    else
      ::operator delete(p);
  }
  ComponentRooms* rooms() const { return rooms_; }
  friend bool operator==(const RoomAllocator& a, const RoomAllocator& b) {
    return a.rooms_ == b.rooms_;
  }

 private:
  ComponentRooms* rooms_;
};

}  // namespace fp::engine
