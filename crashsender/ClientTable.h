#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

// The crash server's clients: a reference count per process id, held by the process's
// registration and by every upload still running for it.
class ClientTable
{
public:
    using Output = std::function<void(const std::string&)>;

    explicit ClientTable(Output output);

    // Enters the process with one reference unless it is in already: one reference for the
    // registration, however often the process registers.
    void Register(uint32_t pid);
    // One more reference for an upload, when the process is in the table.
    void AddReference(uint32_t pid);
    // Gives back one reference and drops the process at zero; answers whether the table is
    // empty afterwards (also when the process was not in it).
    bool Release(uint32_t pid);
    bool HasHadClients() const;

private:
    Output output_;
    mutable std::recursive_mutex lock_;
    std::map<uint32_t, int32_t> references_;
    bool hasHadClients_ = false;
};
