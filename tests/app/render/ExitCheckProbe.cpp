// Lays a loaded library's thread-local block 16 bytes into a page, where the
// sanitizer runtime's __tls_get_addr interceptor (g++ 12) mistakes it for an
// old glibc's header, then exits so that the leak check runs. With the drawn
// tests' LSAN_OPTIONS the check must pass; exit 77 when the allocator did not
// lay the block out as planned (nothing was shown).
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kOldHeaderSize = 16;
// The block is allocated at its first use, in the size class of 48-byte
// requests: chunks one 64 bytes after another.
constexpr std::size_t kFiller = 48;
constexpr std::uintptr_t kChunk = 64;

}  // namespace

int main(int, char** argv) {
    void* library = dlopen(argv[1], RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto touch = reinterpret_cast<char* (*)()>(dlsym(library, "touchThreadLocalBlock"));
    if (!touch) return 2;
    std::vector<void*> kept;  // reachable at exit: no leak of ours
    kept.reserve(4096);  // before the fill: its own chunk is of another size
    while (kept.size() < 4096) {
        void* p = std::malloc(kFiller);
        kept.push_back(p);
        if ((reinterpret_cast<std::uintptr_t>(p) + kChunk) % kPage == kOldHeaderSize) break;
    }
    const auto block = reinterpret_cast<std::uintptr_t>(touch());
    std::printf("thread-local block at page offset %ju\n", static_cast<std::uintmax_t>(block % kPage));
    for (void* p : kept) std::free(p);
    return block % kPage == kOldHeaderSize ? 0 : 77;
}
