#pragma once
// Memory advised for 2 MB pages, for the large buffers of a run (pictures, rasters, encoded
// files): where page faults are expensive (virtual machines) faulting many megabytes in 4 KB at a
// time costs more than the work done in them. Only a hint: where the system offers no huge
// pages the memory is ordinary. Sanitizer builds get no such blocks (null data), so that their
// buffers come from the allocator the sanitizer watches.
#include <cstddef>

namespace quill {

// Buffers from this size up are worth huge pages (a 1024 x 1024 ARGB32 picture).
constexpr std::size_t kLargeBufferBytes = std::size_t(4) << 20;

// A zeroed block of at least `bytes` starting on a 2 MB boundary, advised for huge pages.
// `data` is null when the memory cannot be had, and always in sanitizer builds.
class HugePageBlock {
  public:
    HugePageBlock() = default;
    explicit HugePageBlock(std::size_t bytes);
    HugePageBlock(HugePageBlock&& other) noexcept;
    HugePageBlock& operator=(HugePageBlock&& other) noexcept;
    HugePageBlock(const HugePageBlock&) = delete;
    HugePageBlock& operator=(const HugePageBlock&) = delete;
    ~HugePageBlock();

    unsigned char* data() const { return data_; }
    // Hands the mapping over to the caller, who frees it with FreeHugePages(base, length).
    void release(void*& base, std::size_t& length);

  private:
    void* base_ = nullptr;
    std::size_t length_ = 0;
    unsigned char* data_ = nullptr;
};
void FreeHugePages(void* base, std::size_t length);

// Advises the whole 2 MB pages inside [data, data + bytes) for huge pages: for a large buffer
// that was just allocated elsewhere (a picture the decoder fills) and is not written yet.
// Nothing in sanitizer builds.
void AdviseHugePages(void* data, std::size_t bytes);

} // namespace quill
