/*
 * Maps anonymous memory 2 MB larger than asked, so that a 2 MB-aligned start can be handed out,
 * and advises it for huge pages; it also advises buffers allocated elsewhere. HugePageBlock keeps
 * the whole mapping's base and length for unmapping and exposes only the aligned pointer. Moves
 * pass that ownership on, and release hands it to a caller who frees it through FreeHugePages.
 */
#include "raster/HugePages.h"

#include <cstdint>
#include <sys/mman.h>
#include <utility>

namespace quill {

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;

// This needs kHugePage to be a power of two. For example, 0x1234 rounds up to 0x200000, and an
// aligned value stays as it is.
std::uintptr_t alignUp(std::uintptr_t value) { return (value + kHugePage - 1) & ~(kHugePage - 1); }

// AddressSanitizer and ThreadSanitizer see overruns and races only in memory from the allocator.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
constexpr bool kOwnBlocks = false;
#else
constexpr bool kOwnBlocks = true;
#endif
#else
constexpr bool kOwnBlocks = true;
#endif
} // namespace

HugePageBlock::HugePageBlock(std::size_t bytes) {
    if (!kOwnBlocks)
        return;
    // Aligning skips at most kHugePage - 1 bytes, so the extra page guarantees that bytes still
    // fit after the aligned start. Anonymous mappings come zero-filled.
    const std::size_t length = bytes + kHugePage;
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return;
    const std::uintptr_t aligned = alignUp(reinterpret_cast<std::uintptr_t>(base));
    // The madvise result is ignored: where it fails the pages are simply ordinary.
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    base_ = base;
    length_ = length;
    data_ = reinterpret_cast<unsigned char*>(aligned);
}

HugePageBlock::HugePageBlock(HugePageBlock&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)), length_(std::exchange(other.length_, 0)),
      data_(std::exchange(other.data_, nullptr)) {}

HugePageBlock& HugePageBlock::operator=(HugePageBlock&& other) noexcept {
    if (this != &other) {
        // The block's own mapping is unmapped before it takes the other's; the self-check keeps a
        // self-move from freeing live memory.
        FreeHugePages(base_, length_);
        base_ = std::exchange(other.base_, nullptr);
        length_ = std::exchange(other.length_, 0);
        data_ = std::exchange(other.data_, nullptr);
    }
    return *this;
}

HugePageBlock::~HugePageBlock() { FreeHugePages(base_, length_); }

void HugePageBlock::release(void*& base, std::size_t& length) {
    base = std::exchange(base_, nullptr);
    length = std::exchange(length_, 0);
    // data_ is cleared as well, so the block no longer points into memory it has given away, and
    // its destructor then unmaps nothing.
    data_ = nullptr;
}

void FreeHugePages(void* base, std::size_t length) {
    if (base)
        munmap(base, length);
}

void AdviseHugePages(void* data, std::size_t bytes) {
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t from = alignUp(begin);
    // Start is rounded up and end rounded down, so only whole 2 MB pages inside the buffer are
    // advised. For example, data 0x100000 with 4 MB gives [0x200000, 0x400000). A buffer holding
    // no whole aligned page gives to <= from and is skipped.
    const std::uintptr_t to = (begin + bytes) & ~(kHugePage - 1);
    if (kOwnBlocks && data && to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

} // namespace quill
