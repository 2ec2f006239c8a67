#pragma once

// Where OpenSSL takes its memory in a test process.
class OpenSslHeap
{
public:
    // Hands OpenSSL the C library's own heap instead of the sanitizer's. Every sign-in derives
    // the databases' keys with 64,000 PBKDF2 rounds, and OpenSSL allocates and frees an HMAC
    // context in each: through AddressSanitizer's allocator (quarantine, fresh pages, fill)
    // that took seconds per sign-in, a third of a signed-in case. OpenSSL is not instrumented,
    // so its own accesses were never checked; our code checks as before. Must run before
    // OpenSSL's first allocation: false when it came too late and nothing changed.
    static bool UsePlainHeap();
};
