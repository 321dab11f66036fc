#include "sdk/toolkit/JSON/JSONNodeArena.h"

#include <cstdint>
#include <utility>

#if defined(VORLIN_JSON_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace Vorlin::Libs::JSON::detail {

namespace {

// Chunks are aligned to their size, so a block finds its chunk by clearing the low bits.
constexpr std::size_t kChunkSize = 32 * 1024;

void Poison([[maybe_unused]] void* aBlock, [[maybe_unused]] std::size_t aSize) noexcept {
#if defined(VORLIN_JSON_ASAN)
    ASAN_POISON_MEMORY_REGION(aBlock, aSize);
#endif
}

}  // namespace

// The chunk's header; its blocks follow it.
//
// `live` counts blocks not yet returned plus a credit held by the arena while it cuts blocks from
// the chunk: the credit starts above the number of blocks a chunk can hold, so that handing out a
// block needs no atomic operation, and the arena gives back what it did not use when it moves on.
struct JSONNodeArena::Chunk {
    std::atomic<std::size_t> live;
};

namespace {
constexpr std::size_t kHeader = (sizeof(std::atomic<std::size_t>) + JSONNodeArena::kAlignment - 1) &
                                ~(JSONNodeArena::kAlignment - 1);
constexpr std::size_t kCredit = (kChunkSize - kHeader) / JSONNodeArena::kAlignment + 1;
static_assert(JSONNodeArena::kLargestBlock <= kChunkSize - kHeader);

// Trivially destructible, so that they can still be read after the thread's arena is gone.
thread_local bool tThreadArenaMade = false;
thread_local bool tThreadArenaGone = false;
// One chunk freed on this thread, kept for its next chunk while the thread's arena lives (which
// frees it at the end): many small documents then cost no allocation of a chunk each.
thread_local void* tSpareChunk = nullptr;

void DeleteChunk(void* aChunk) noexcept {
    if (tThreadArenaMade && !tThreadArenaGone && tSpareChunk == nullptr) {
        tSpareChunk = aChunk;
        return;
    }
#if defined(VORLIN_JSON_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(aChunk, kChunkSize);
#endif
    ::operator delete (aChunk, std::align_val_t{kChunkSize});
}

void Release(std::atomic<std::size_t>& aLive, void* aChunk, std::size_t aCount) noexcept {
    if (aLive.fetch_sub(aCount, std::memory_order_acq_rel) == aCount) {
        DeleteChunk(aChunk);
    }
}
}  // namespace

JSONNodeArena::~JSONNodeArena() {
    Retire();
}

void JSONNodeArena::StartChunk() {
    Retire();
    void* memory = std::exchange(tSpareChunk, nullptr);
    if (memory == nullptr) {
        memory = ::operator new (kChunkSize, std::align_val_t{kChunkSize});
    }
    m_Chunk = ::new (memory) Chunk{kCredit};
    m_Next = static_cast<std::byte*>(memory) + kHeader;
    m_End = static_cast<std::byte*>(memory) + kChunkSize;
    m_Blocks = 0;
    Poison(m_Next, static_cast<std::size_t>(m_End - m_Next));
}

void JSONNodeArena::Retire() noexcept {
    if (m_Chunk == nullptr) {
        return;
    }
    Chunk* const chunk = std::exchange(m_Chunk, nullptr);
    m_Next = m_End = nullptr;
    Release(chunk->live, chunk, kCredit - m_Blocks);
}

void JSONNodeArena::Free(void* aBlock, std::size_t aSize) noexcept {
    Poison(aBlock, (aSize + kAlignment - 1) & ~(kAlignment - 1));
    const auto address = reinterpret_cast<std::uintptr_t>(aBlock);
    auto* const chunk = reinterpret_cast<Chunk*>(address & ~(std::uintptr_t{kChunkSize} - 1));
    Release(chunk->live, chunk, 1);
}

namespace {
struct ThreadArena {
    JSONNodeArena arena;
    ThreadArena() noexcept { tThreadArenaMade = true; }
    ~ThreadArena() {
        tThreadArenaGone = true;  // chunks freed from now on are deleted at once
        if (void* const spare = std::exchange(tSpareChunk, nullptr)) {
            DeleteChunk(spare);
        }
    }
};
}  // namespace

JSONNodeArena* JSONNodeArena::ForThisThread() noexcept {
    if (tThreadArenaGone) {
        return nullptr;
    }
    thread_local ThreadArena tArena;
    return &tArena.arena;
}

#if defined(VORLIN_JSON_ASAN)
void JSONNodeArena::Unpoison(void* aBlock, std::size_t aSize) noexcept {
    ASAN_UNPOISON_MEMORY_REGION(aBlock, aSize);
}
#endif

}  // namespace Vorlin::Libs::JSON::detail
