/*
 * Writes a minidump of a crashed process and answers its path, or an empty string on failure.
 * Write starts the deadline and hands over to a DumpBuilder, which first gathers threads, maps,
 * stacks and the memory around the fault, then turns them into streams of a MinidumpFile. The
 * crashing thread's registers, and at need its stack, come from the client's request; the other
 * threads come from ProcessReader. Offsets recorded while one stream is built are reused by later
 * ones, so the order of the streams matters. The bytes are saved after the builder is gone.
 */
#include "MinidumpWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/random.h>
#include <sys/ucontext.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "ArgumentArea.h"
#include "DumpDeadline.h"
#include "ElfBuildId.h"
#include "MemoryMaps.h"
#include "MinidumpFile.h"
#include "ProcessReader.h"
#include "ProcessStartTime.h"
#include "ProcessWatch.h"
#include "StackCopy.h"

namespace
{
const uint32_t ThreadListStream = 3;
const uint32_t ModuleListStream = 4;
const uint32_t MemoryListStream = 5;
const uint32_t ExceptionStream = 6;
const uint32_t SystemInfoStream = 7;
const uint32_t MiscInfoStream = 15;
const uint32_t LinuxMapsStream = 0x47670009;
// Sizes the directory before any stream exists. AddStream drops what goes beyond it, so it must
// grow with the AddStream calls in Build.
const uint32_t StreamCount = 7;

const uint16_t ArchitectureAmd64 = 9;
const uint32_t PlatformLinux = 0x8201;
const uint32_t ContextAmd64 = 0x00100000;
const uint32_t ContextControl = 0x1;
const uint32_t ContextInteger = 0x2;
const uint32_t ContextSegments = 0x4;
const uint32_t ContextFloatingPoint = 0x8;
const size_t ContextSize = 1232;
const size_t VersionInfoSize = 52;
const uint32_t CodeViewElfSignature = 0x4270454c;  // "BpEL"
const uint32_t MiscInfoProcessId = 0x1;
const uint32_t MiscInfoProcessTimes = 0x2;

const uint64_t MaxStackBytes = 256 * 1024;
const uint64_t FaultAreaBytes = 256;

// A range of the process's memory. Its rva stays 0 until the bytes have been appended to the file.
struct DumpedMemory
{
    uint64_t start = 0;
    std::vector<uint8_t> bytes;
    uint32_t rva = 0;
};

// A thread with its stack; contextRva stays 0 until ThreadList has appended the context.
struct DumpedThread
{
    ThreadRegisters registers;
    DumpedMemory stack;
    uint32_t contextRva = 0;
};

// The crashing thread as its signal handler saw it: under ptrace it would show the handler.
ThreadRegisters RegistersFromRequest(const CrashMessages::DumpRequest& request)
{
    const uint64_t* g = request.generalRegisters;
    ThreadRegisters registers;
    registers.threadId = static_cast<pid_t>(request.threadId);
    user_regs_struct& r = registers.general;
    r.r8 = g[REG_R8], r.r9 = g[REG_R9], r.r10 = g[REG_R10], r.r11 = g[REG_R11];
    r.r12 = g[REG_R12], r.r13 = g[REG_R13], r.r14 = g[REG_R14], r.r15 = g[REG_R15];
    r.rdi = g[REG_RDI], r.rsi = g[REG_RSI], r.rbp = g[REG_RBP], r.rbx = g[REG_RBX];
    r.rdx = g[REG_RDX], r.rax = g[REG_RAX], r.rcx = g[REG_RCX], r.rsp = g[REG_RSP];
    r.rip = g[REG_RIP], r.eflags = g[REG_EFL];
    // cs, gs and fs share one word in the signal context, 16 bits each.
    r.cs = g[REG_CSGSFS] & 0xFFFF;
    r.gs = (g[REG_CSGSFS] >> 16) & 0xFFFF;
    r.fs = (g[REG_CSGSFS] >> 32) & 0xFFFF;
    registers.hasFloating = request.hasFloatState != 0;
    if (registers.hasFloating)
        std::memcpy(&registers.floating, request.floatState, sizeof(registers.floating));
    return registers;
}

// The AMD64 thread context of the format (the layout of the x64 CONTEXT record).
MinidumpFile::Data ContextOf(const ThreadRegisters& registers)
{
    const user_regs_struct& r = registers.general;
    uint32_t flags = ContextAmd64 | ContextControl | ContextInteger | ContextSegments;
    if (registers.hasFloating)
        flags |= ContextFloatingPoint;
    MinidumpFile::Data context;
    // Readers find registers by offset, so the order and widths here are fixed: six home slots,
    // flags and mxcsr come first. The debug registers after eflags are written as zeros.
    context.Zeros(6 * 8).U32(flags).U32(registers.hasFloating ? registers.floating.mxcsr : 0);
    context.U16(static_cast<uint16_t>(r.cs)).U16(static_cast<uint16_t>(r.ds)).U16(static_cast<uint16_t>(r.es));
    context.U16(static_cast<uint16_t>(r.fs)).U16(static_cast<uint16_t>(r.gs)).U16(static_cast<uint16_t>(r.ss));
    context.U32(static_cast<uint32_t>(r.eflags)).Zeros(6 * 8);
    for (uint64_t value : {r.rax, r.rcx, r.rdx, r.rbx, r.rsp, r.rbp, r.rsi, r.rdi, r.r8, r.r9, r.r10, r.r11, r.r12,
                           r.r13, r.r14, r.r15, r.rip})
        context.U64(value);
    // The floating-point save area is the FXSAVE image that the kernel hands out as well.
    if (registers.hasFloating)
        context.Bytes(&registers.floating, sizeof(registers.floating));
    else
        context.Zeros(sizeof(registers.floating));
    // Pads to the fixed record size: 48 + 8 + 12 + 52 + 136 + 512 = 768 bytes are in place, which
    // leaves 464.
    context.Zeros(ContextSize - context.Get().size());
    return context;
}

// Makes a random UUID in lowercase hex, with the extension, so that dumps need no shared counter
// to get distinct names.
std::string NewDumpName()
{
    uint8_t bytes[16];
    // A failed or short read is made up for by refilling the whole array from random_device.
    if (::getrandom(bytes, sizeof(bytes), 0) != sizeof(bytes))
    {
        std::random_device device;
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(device());
    }
    bytes[6] = (bytes[6] & 0x0F) | 0x40;  // version 4: random
    // The top two bits become 10, the UUID variant, so the fourth group starts with 8, 9, a or b.
    bytes[8] = (bytes[8] & 0x3F) | 0x80;
    static const char* const Hex = "0123456789abcdef";
    std::string name;
    for (int i = 0; i < 16; ++i)
    {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            name += '-';
        name += Hex[bytes[i] >> 4];
        name += Hex[bytes[i] & 0x0F];
    }
    return name + ".dmp";
}

bool WriteWhole(int file, const std::vector<uint8_t>& bytes)
{
    size_t written = 0;
    while (written < bytes.size())
    {
        // A write may take fewer bytes than offered, so the loop goes on from what was accepted.
        const ssize_t step = ::write(file, bytes.data() + written, bytes.size() - written);
        if (step <= 0)
            return false;
        written += static_cast<size_t>(step);
    }
    return true;
}

// Writes under a name the dump folder's readers ignore, then renames it into place.
std::string SaveDump(const std::string& folder, const std::vector<uint8_t>& bytes)
{
    const std::string path = folder + "/" + NewDumpName();
    const std::string partial = path + ".part";
    // O_EXCL refuses a name that already exists, so no other file is overwritten; mode 0600 keeps
    // the dump to its owner.
    const int file = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0)
        return std::string();
    // The data is flushed before the rename shows the final name; otherwise a power loss could
    // leave that name on incomplete contents.
    const bool complete = WriteWhole(file, bytes) && ::fsync(file) == 0;
    ::close(file);
    if (!complete || ::rename(partial.c_str(), path.c_str()) != 0)
    {
        ::unlink(partial.c_str());
        return std::string();
    }
    return path;
}

// Gathers the state of one process and turns it into dump bytes, in a single call of Build. It
// keeps references to the request and the deadline, so both must outlive it.
class DumpBuilder
{
public:
    DumpBuilder(pid_t pid, int processWatch, const CrashMessages::DumpRequest& request, bool refuseTracing,
                const DumpDeadline& deadline)
        : pid_(pid)
        , processWatch_(processWatch)
        , request_(request)
        , reader_(pid, refuseTracing)
        , deadline_(deadline)
        , maps_(std::string())
    {
    }

    // Empty when the process ended before its tasks were held: its pid may name another
    // process by now.
    std::vector<uint8_t> Build()
    {
        // Threads are suspended first, so that the maps and stacks are read while those threads
        // are held.
        CollectThreads();
        // This check has to follow the suspension: made earlier, the process could still end and
        // its pid be reused in between.
        if (ProcessWatch::HasEnded(processWatch_))
            return {};
        // Each step needs the one before: the argument area is looked up in the maps, the stacks
        // use both, and CollectFaultArea compares against the finished stacks.
        mapsText_ = reader_.ReadProcFile("maps");
        maps_ = MemoryMaps(mapsText_);
        argumentArea_ = ArgumentAreaOf(reader_.ReadProcFile("stat"));
        for (DumpedThread& thread : threads_)
            thread.stack = ReadStack(thread.registers);
        CollectFaultArea();

        MinidumpFile file(StreamCount, static_cast<uint32_t>(std::time(nullptr)));
        file.AddStream(SystemInfoStream, SystemInfo(file));
        // Must precede MemoryList and Exception, which write the stack and context offsets that
        // ThreadList records. Data appended while a stream is built lands ahead of the stream
        // itself.
        file.AddStream(ThreadListStream, ThreadList(file));
        file.AddStream(MemoryListStream, MemoryList(file));
        file.AddStream(ModuleListStream, ModuleList(file));
        file.AddStream(ExceptionStream, Exception());
        file.AddStream(MiscInfoStream, MiscInfo());
        file.AddStream(LinuxMapsStream, MinidumpFile::Data().Bytes(mapsText_.data(), mapsText_.size()));
        return file.Bytes();
    }

private:
    void CollectThreads()
    {
        const ThreadRegisters crashed = RegistersFromRequest(request_);
        // The suspended threads may include the crashing one; that copy is dropped in favour of
        // the request's registers.
        for (const ThreadRegisters& registers : reader_.SuspendThreads(deadline_))
            if (registers.threadId != crashed.threadId)
                threads_.push_back({registers, {}, 0});
        // Exception relies on the crashing thread being in front. It is there even when no thread
        // could be suspended.
        threads_.insert(threads_.begin(), {crashed, {}, 0});
    }

    ArgumentArea ArgumentAreaOf(const std::string& statText) const
    {
        // A start of 0 gives a default area. Otherwise the area runs to the end of the region that
        // holds the start, or to the top of the address space when no region does.
        const uint64_t start = ArgumentArea::LowestStart(statText);
        if (start == 0)
            return ArgumentArea();
        const MemoryMaps::Region* stack = maps_.Find(start);
        return ArgumentArea(start, stack ? stack->end : UINT64_MAX);
    }

    // Past the deadline only the crashing thread's stack is read.
    DumpedMemory ReadStack(const ThreadRegisters& registers) const
    {
        DumpedMemory stack;
        const bool crashed = registers.threadId == static_cast<pid_t>(request_.threadId);
        const uint64_t pointer = registers.general.rsp;
        const MemoryMaps::Region* region = maps_.ReadableFrom(pointer);
        if (region && (crashed || !deadline_.Passed()))
        {
            // Start and length both come from the plan, so the recorded address matches the bytes
            // read even when the stack pointer lies below the region.
            const StackCopy copy = StackCopy::Plan(pointer, region->start, region->end, MaxStackBytes, argumentArea_);
            stack.start = copy.start;
            stack.bytes = reader_.ReadMemory(copy.start, copy.length);
        }
        // When nothing could be read, the crashing thread falls back on the stack bytes in the
        // request. Another thread keeps an empty stack, which MemoryList leaves out.
        if (stack.bytes.empty() && crashed)
        {
            stack.start = request_.stackStart;
            // The length is the client's own figure, so it is capped at the array's 32768 bytes
            // before anything is copied.
            const uint64_t length = argumentArea_.CopyableLength(
                request_.stackStart, std::min<uint64_t>(request_.stackLength, sizeof(request_.stack)));
            stack.bytes.assign(request_.stack, request_.stack + length);
        }
        return stack;
    }

    void CollectFaultArea()
    {
        const uint64_t fault = request_.faultAddress;
        DumpedMemory area;
        // Puts the fault address in the middle of 256 bytes: 0x5000 gives a start of 0x4F80. An
        // address of 128 or less starts at 0 instead of wrapping around.
        area.start = fault > FaultAreaBytes / 2 ? fault - FaultAreaBytes / 2 : 0;
        const uint64_t length = argumentArea_.CopyableLength(area.start, FaultAreaBytes);
        const uint64_t end = area.start + length;
        // Ranges overlap when each starts before the other ends; 0x1000-0x1100 and 0x1100-0x1200
        // merely touch and are both kept.
        for (const DumpedThread& thread : threads_)
            if (area.start < thread.stack.start + thread.stack.bytes.size() && thread.stack.start < end)
                return;  // already in a stack: memory ranges must not overlap
        // If nothing can be read there, no range is added; the address itself is still reported by
        // Exception.
        area.bytes = reader_.ReadMemory(area.start, length);
        if (!area.bytes.empty())
            extraMemory_.push_back(area);
    }

    MinidumpFile::Data SystemInfo(MinidumpFile& file) const
    {
        struct utsname system;
        ::uname(&system);
        // Parts that the release string lacks stay 0: "6.1-rc2" gives 6, 1 and 0.
        unsigned major = 0, minor = 0, patch = 0;
        std::sscanf(system.release, "%u.%u.%u", &major, &minor, &patch);
        const std::string kernel = std::string(system.sysname) + " " + system.release + " " + system.version + " "
                                 + system.machine;
        const uint32_t kernelRva = file.AppendString(kernel);
        // The field is one byte wide and sysconf answers -1 on failure, hence the range of 1 to
        // 255.
        const long processors = std::clamp(::sysconf(_SC_NPROCESSORS_ONLN), 1L, 255L);
        MinidumpFile::Data info;
        // The fields add up to the 56 bytes of the format's record: 8 + 20 + 4 + 24.
        info.U16(ArchitectureAmd64).U16(0).U16(0).U8(static_cast<uint8_t>(processors)).U8(0);
        info.U32(major).U32(minor).U32(patch).U32(PlatformLinux).U32(kernelRva).U16(0).U16(0).Zeros(24);
        return info;
    }

    MinidumpFile::Data ThreadList(MinidumpFile& file)
    {
        MinidumpFile::Data list;
        list.U32(static_cast<uint32_t>(threads_.size()));
        for (DumpedThread& thread : threads_)
        {
            // The offsets are stored in the thread as well as used here, because later streams
            // point at the same context and stack.
            thread.contextRva = file.Append(ContextOf(thread.registers));
            thread.stack.rva = file.Append(thread.stack.bytes);
            // Suspend count, priority class, priority and the thread block's address are written
            // as zeros.
            list.U32(static_cast<uint32_t>(thread.registers.threadId)).U32(0).U32(0).U32(0).U64(0);
            AddDescriptor(list, thread.stack);
            list.U32(static_cast<uint32_t>(ContextSize)).U32(thread.contextRva);
        }
        return list;
    }

    // Writes the 16-byte start, size and RVA by which both the thread list and the memory list
    // refer to a range. The rva must be set by then.
    static void AddDescriptor(MinidumpFile::Data& data, const DumpedMemory& memory)
    {
        data.U64(memory.start).U32(static_cast<uint32_t>(memory.bytes.size())).U32(memory.rva);
    }

    MinidumpFile::Data MemoryList(MinidumpFile& file)
    {
        // The stacks were already appended by ThreadList, so they are only pointed at here and
        // their bytes lie in the file once.
        std::vector<const DumpedMemory*> ranges;
        for (const DumpedThread& thread : threads_)
            if (!thread.stack.bytes.empty())
                ranges.push_back(&thread.stack);
        MinidumpFile::Data list;
        // The count must equal the number of descriptors that follow, which is why empty stacks
        // were filtered out first.
        list.U32(static_cast<uint32_t>(ranges.size() + extraMemory_.size()));
        for (const DumpedMemory* range : ranges)
            AddDescriptor(list, *range);
        for (DumpedMemory& area : extraMemory_)
        {
            area.rva = file.Append(area.bytes);
            AddDescriptor(list, area);
        }
        return list;
    }

    // Past the deadline modules are left out, or listed without their build ids.
    MinidumpFile::Data ModuleList(MinidumpFile& file) const
    {
        const std::vector<MemoryMaps::Module> modules = maps_.ElfModules(deadline_);
        MinidumpFile::Data list;
        list.U32(static_cast<uint32_t>(modules.size()));
        for (const MemoryMaps::Module& module : modules)
        {
            const uint32_t nameRva = file.AppendString(module.path);
            const std::vector<uint8_t> buildId = deadline_.Passed() ? std::vector<uint8_t>() : ElfBuildId::Read(module.path);
            MinidumpFile::Data codeView;
            // Without a build id the record is just the four-byte signature, and the module is
            // still listed. A 20-byte id makes it 24 bytes.
            codeView.U32(CodeViewElfSignature).Bytes(buildId.data(), buildId.size());
            const uint32_t codeViewRva = file.Append(codeView);
            // An entry takes 24 + 52 + 8 + 24 = 108 bytes. Checksum, time stamp, version
            // information, the miscellaneous record and the reserved fields are zeros.
            list.U64(module.base).U32(static_cast<uint32_t>(module.size)).U32(0).U32(0).U32(nameRva);
            list.Zeros(VersionInfoSize);
            list.U32(static_cast<uint32_t>(codeView.Get().size())).U32(codeViewRva);
            list.U32(0).U32(0).U64(0).U64(0);
        }
        return list;
    }

    MinidumpFile::Data Exception() const
    {
        MinidumpFile::Data stream;
        stream.U32(request_.threadId).U32(0);
        // The signal number goes where the format has the exception code, and the signal code
        // where it has the flags.
        stream.U32(static_cast<uint32_t>(request_.signalNumber)).U32(static_cast<uint32_t>(request_.signalCode));
        // No nested record and no parameters; the fifteen empty parameter slots still have to be
        // there to keep the record's fixed size.
        stream.U64(0).U64(request_.faultAddress).U32(0).U32(0).Zeros(15 * 8);
        stream.U32(static_cast<uint32_t>(ContextSize)).U32(threads_.front().contextRva);
        return stream;
    }

    MinidumpFile::Data MiscInfo() const
    {
        MinidumpFile::Data info;
        // 24 is the record's own size, this field included: six 32-bit values.
        info.U32(24).U32(MiscInfoProcessId | MiscInfoProcessTimes).U32(static_cast<uint32_t>(pid_));
        info.U32(static_cast<uint32_t>(ProcessStartTime::SecondsSinceEpoch(pid_))).U32(0).U32(0);
        return info;
    }

    pid_t pid_;
    int processWatch_;
    const CrashMessages::DumpRequest& request_;
    ProcessReader reader_;
    const DumpDeadline& deadline_;
    // Kept besides the parsed maps because LinuxMapsStream carries the listing as it was read.
    std::string mapsText_;
    MemoryMaps maps_;
    ArgumentArea argumentArea_;
    // Once CollectThreads has run, this is not empty and its first entry is the crashing thread.
    std::vector<DumpedThread> threads_;
    // Memory outside the stacks: at most the one range around the fault address.
    std::vector<DumpedMemory> extraMemory_;
};
}

MinidumpWriter::MinidumpWriter(const std::string& dumpFolder, bool refuseTracing, std::chrono::milliseconds timeBound)
    : dumpFolder_(dumpFolder)
    , refuseTracing_(refuseTracing)
    , timeBound_(timeBound)
{
}

std::string MinidumpWriter::Write(pid_t pid, int processWatch, const CrashMessages::DumpRequest& request) const
{
    // The clock starts here, so suspending threads, reading stacks and examining modules draw on
    // one budget. Saving the file does not consult it.
    const DumpDeadline deadline(timeBound_);
    std::vector<uint8_t> bytes;
    {
        // The inner scope ends the builder before SaveDump, so the process is not held up by
        // writing and flushing the file.
        DumpBuilder builder(pid, processWatch, request, refuseTracing_, deadline);
        bytes = builder.Build();
    }  // the process's tasks run on from here
    return bytes.empty() ? std::string() : SaveDump(dumpFolder_, bytes);
}
