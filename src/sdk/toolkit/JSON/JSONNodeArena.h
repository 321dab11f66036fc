#pragma once
// JSONNodeArena: memory for the nodes one parse creates. The parser makes every node with
// std::allocate_shared and a JSONNodeArenaAllocator, so that a document costs a few large
// allocations instead of one per value, and its nodes lie side by side in memory.
//
// Blocks are cut in sequence from 32 KiB chunks and never reused. A chunk counts the blocks still
// alive in it and is freed with the last of them, on whichever thread that happens; the arena only
// has to outlive the allocations, not the nodes. A node kept after the rest of its document is
// gone keeps its chunk (at most 32 KiB) alive with it.
//
// Each thread keeps one arena for its parses (ForThisThread), so that the many small documents of
// a frame share chunks instead of starting one each; the chunk it is cutting from stays alive
// until the thread ends or moves on to the next.
#include <atomic>
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VORLIN_JSON_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLIN_JSON_ASAN 1
#endif
#endif

namespace Vorlin::Libs::JSON::detail {

class JSONNodeArena {
  public:
    // The largest block the arena hands out (a node with its shared_ptr control block), and the
    // alignment of every block (that of pointers and doubles, all a node holds).
    static constexpr std::size_t kLargestBlock = 256;
    static constexpr std::size_t kAlignment = 8;

    JSONNodeArena() noexcept = default;
    JSONNodeArena(const JSONNodeArena&) = delete;
    JSONNodeArena& operator=(const JSONNodeArena&) = delete;
    ~JSONNodeArena();

    // A block of aSize bytes (at most kLargestBlock).
    [[nodiscard]] void* Allocate(std::size_t aSize) {
        const std::size_t size = (aSize + kAlignment - 1) & ~(kAlignment - 1);
        if (static_cast<std::size_t>(m_End - m_Next) < size) {
            StartChunk();
        }
        std::byte* const block = m_Next;
        m_Next += size;
        ++m_Blocks;
        Unpoison(block, size);
        return block;
    }
    // Returns a block; the arena that handed it out may be gone.
    static void Free(void* aBlock, std::size_t aSize) noexcept;

    // The calling thread's arena; null while the thread ends (its arena is gone by then).
    [[nodiscard]] static JSONNodeArena* ForThisThread() noexcept;

  private:
    struct Chunk;

    void StartChunk();
    void Retire() noexcept;
    // Under AddressSanitizer, blocks not handed out or already returned are unaddressable.
#if defined(VORLIN_JSON_ASAN)
    static void Unpoison(void* aBlock, std::size_t aSize) noexcept;
#else
    static void Unpoison(void*, std::size_t) noexcept {}
#endif

    Chunk* m_Chunk = nullptr;
    std::byte* m_Next = nullptr;
    std::byte* m_End = nullptr;
    std::size_t m_Blocks = 0;  // handed out from m_Chunk
};

// A standard allocator over a JSONNodeArena, for std::allocate_shared. The copy kept in a
// shared_ptr's control block only ever deallocates, which does not touch the arena.
template <class T>
class JSONNodeArenaAllocator {
  public:
    using value_type = T;

    explicit JSONNodeArenaAllocator(JSONNodeArena& aArena) noexcept : m_Arena(&aArena) {}
    template <class U>
    JSONNodeArenaAllocator(const JSONNodeArenaAllocator<U>& aOther) noexcept
        : m_Arena(aOther.m_Arena) {}

    [[nodiscard]] T* allocate(std::size_t aCount) {
        static_assert(sizeof(T) <= JSONNodeArena::kLargestBlock);
        static_assert(alignof(T) <= JSONNodeArena::kAlignment);
        if (aCount != 1) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(m_Arena->Allocate(sizeof(T)));
    }
    void deallocate(T* aBlock, std::size_t aCount) noexcept {
        JSONNodeArena::Free(aBlock, aCount * sizeof(T));
    }

    template <class U>
    bool operator==(const JSONNodeArenaAllocator<U>& aOther) const noexcept {
        return m_Arena == aOther.m_Arena;
    }

  private:
    template <class U>
    friend class JSONNodeArenaAllocator;
    JSONNodeArena* m_Arena;
};

}  // namespace Vorlin::Libs::JSON::detail
