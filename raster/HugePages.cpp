#include "raster/HugePages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace quill {

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::uintptr_t alignUp(std::uintptr_t value) { return (value + kHugePage - 1) & ~(kHugePage - 1); }
} // namespace

HugePageBlock::HugePageBlock(std::size_t bytes) {
    const std::size_t length = bytes + kHugePage;
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return;
    const std::uintptr_t aligned = alignUp(reinterpret_cast<std::uintptr_t>(base));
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
    data_ = nullptr;
}

void FreeHugePages(void* base, std::size_t length) {
    if (base)
        munmap(base, length);
}

void RestartWithHugePages(char** argv) {
    const char* current = std::getenv("GLIBC_TUNABLES");
    if (current && std::strstr(current, "glibc.malloc.hugetlb"))
        return;
    if (std::getenv("QUILL_NO_RESTART"))
        return;
    std::string tunables = "glibc.malloc.hugetlb=1";
    if (current && *current)
        tunables = std::string(current) + ":" + tunables;
    setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
    execv("/proc/self/exe", argv);
    // Could not start again: go on as we are.
    unsetenv("GLIBC_TUNABLES");
    if (current)
        setenv("GLIBC_TUNABLES", current, 1);
}

void KeepHeapInHugePages() {
    constexpr std::size_t kReserve = std::size_t(64) << 20;
    // Blocks up to 32 MB (the largest threshold the allocator accepts) come from the heap; the
    // heap is never trimmed, and threads share it instead of opening arenas of their own.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_ARENA_MAX, 1);
    // One block larger than the heap's free top makes the heap grow by the reserve.
    mallopt(M_TOP_PAD, int(kReserve));
    void* volatile grow = std::malloc(mallinfo2().keepcost + (std::size_t(1) << 20));
    const bool grown = grow != nullptr;
    std::free(grow);
    mallopt(M_TOP_PAD, 0);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t top = end - mallinfo2().keepcost;
    const std::uintptr_t from = alignUp(top);
    const std::uintptr_t to = end & ~(kHugePage - 1);
    if (!grown || to <= from)
        return;
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    // The space below the first 2 MB boundary goes to a block that is never touched, so that
    // the run's allocations start in memory that huge pages back.
    if (from - top > 64) {
        void* volatile filler = std::malloc(from - top - 8);
        static_cast<void>(filler);
    }
}

} // namespace quill
