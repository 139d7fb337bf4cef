#pragma once
// Memory backed by 2 MB pages, for a process that allocates many megabytes of fresh memory:
// where page faults are expensive (virtual machines) faulting it in 4 KB at a time costs more
// than the work done in it. Nothing here needs the toolkit: the command line's launcher uses it
// before the toolkit is loaded.
#include <cstddef>

namespace quill {

// A zeroed block of at least `bytes` starting on a 2 MB boundary, advised for huge pages.
// `data` is null when the memory cannot be had.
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

// Runs the program once more with the allocator's huge-page setting, which it reads only when
// a process starts. Returns only when the setting is already on, when QUILL_NO_RESTART is set,
// or when the program cannot be started again. Call it before anything has been initialised.
void RestartWithHugePages(char** argv);

// Reserves the heap in one step and advises it for huge pages, keeps freed blocks (up to 32 MB)
// for reuse and lets threads share the heap: for a short run whose allocations are mostly fresh
// memory and for which a restart (above) would cost more than it saves.
void KeepHeapInHugePages();

} // namespace quill
