/*
 * Keeps reference counts by process id behind one lock, so that the caller learns from Release
 * when the last process has gone. For example, a registration and one upload make 2; the process's
 * exit leaves 1, and the end of the upload removes the entry.
 */
#include "ClientTable.h"

ClientTable::ClientTable(Output output)
    : output_(std::move(output))
{
}

void ClientTable::Register(uint32_t pid)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    references_.emplace(pid, 1);
    hasHadClients_ = true;
}

void ClientTable::AddReference(uint32_t pid)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const auto client = references_.find(pid);
    // An unknown process gets no entry, since nothing might ever release it and the table would
    // not become empty.
    if (client != references_.end())
        ++client->second;
}

bool ClientTable::Release(uint32_t pid)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const auto client = references_.find(pid);
    if (client != references_.end() && --client->second <= 0)
    {
        output_("Client reference is zero, remove it, pid = " + std::to_string(pid));
        references_.erase(client);
    }
    return references_.empty();
}

bool ClientTable::HasHadClients() const
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return hasHadClients_;
}
