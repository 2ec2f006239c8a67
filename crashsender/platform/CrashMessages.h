#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The messages between the crash client and the crash server, one per SOCK_SEQPACKET packet.
// Fixed layouts of plain integers and byte arrays: the client fills its request inside a signal
// handler, so nothing here may allocate. Both ends are built from this header on one machine.
namespace CrashMessages
{
const uint32_t RegisterTag = 1;
const uint32_t RegisterAckTag = 2;
const uint32_t DumpRequestTag = 4;
const uint32_t DumpDoneTag = 5;
const uint32_t ProtocolVersion = 1;

// A name or value holds at most 63 bytes of UTF-8 and its terminating zero.
const size_t EntryTextSize = 64;
const size_t MaxEntries = 8;
// Stack bytes the client copies from its stack pointer: what the server falls back on when
// it may not read the process.
const size_t RequestStackSize = 32 * 1024;
// The general registers of the crashing thread's signal context (mcontext gregs).
const size_t GeneralRegisterCount = 23;
// The FXSAVE image of the floating-point and vector registers.
const size_t FloatStateSize = 512;

struct Entry
{
    char name[EntryTextSize];
    char value[EntryTextSize];
};

struct Register
{
    uint32_t tag;
    uint32_t version;
    uint32_t dumpType;
    uint32_t entryCount;
    Entry entries[MaxEntries];
};

struct RegisterAck
{
    uint32_t tag;
    uint32_t status;
    uint32_t serverPid;
};

struct DumpRequest
{
    uint32_t tag;
    uint32_t threadId;
    int32_t signalNumber;
    int32_t signalCode;
    uint64_t faultAddress;
    uint64_t generalRegisters[GeneralRegisterCount];
    uint8_t floatState[FloatStateSize];
    uint32_t hasFloatState;
    uint32_t entryCount;
    Entry entries[MaxEntries];
    uint64_t stackStart;
    uint32_t stackLength;
    uint8_t stack[RequestStackSize];
};

struct DumpDone
{
    uint32_t tag;
    uint32_t result;  // 0 written, 1 failed
};

// Copies `text` into an entry field, cut at a UTF-8 character boundary so that at most 63
// bytes remain. Allocation-free.
void CopyEntryText(char (&field)[EntryTextSize], const char* text, size_t length);

struct NamedValue
{
    std::string name;
    std::string value;
};

// The entries a message carries, in order; a count beyond the array is clamped.
std::vector<NamedValue> ReadEntries(const Entry* entries, uint32_t count);
}
