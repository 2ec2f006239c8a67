#include "OpenSslHeap.h"

#include <openssl/crypto.h>

#include <cstddef>

// The C library's allocator under its own names, which the sanitizer does not replace.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_realloc(void* pointer, std::size_t size);
extern "C" void __libc_free(void* pointer);

namespace
{
void* Allocate(std::size_t size, const char*, int) { return __libc_malloc(size); }
void* Reallocate(void* pointer, std::size_t size, const char*, int) { return __libc_realloc(pointer, size); }
void Release(void* pointer, const char*, int) { __libc_free(pointer); }
}

bool OpenSslHeap::UsePlainHeap()
{
    return CRYPTO_set_mem_functions(Allocate, Reallocate, Release) == 1;
}
