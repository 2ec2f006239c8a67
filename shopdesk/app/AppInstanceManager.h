#pragma once

#include <functional>
#include <memory>

#include <wx/string.h>

class AppServer;
class InstanceLock;

// One logged-in program per seller on this desktop. While a seller is logged in the program
// holds the seller's instance lock and serves the seller's socket; a second start with a link
// for that seller hands the link over and ends. Before login, and for links of other sellers,
// a start runs as an instance of its own.
class AppInstanceManager
{
public:
    static const char* const Topic;
    static const char* const NamePrefix;

    AppInstanceManager();
    virtual ~AppInstanceManager();
    AppInstanceManager(const AppInstanceManager&) = delete;
    AppInstanceManager& operator=(const AppInstanceManager&) = delete;

    // What a start with this argument does: run as a program of its own, or end because the
    // link went (or was meant to go) to this seller's running instance. The check takes
    // nothing: the name is taken at login.
    enum class Start
    {
        RunHere,
        HandedOver,
        NotTaken,
    };
    Start CheckInstance(const wxString& argument);
    // Hands the argument to the instance of that name; when none answers, or it is busy with
    // a dialog, the merchant is told so. Answers whether it was delivered.
    bool SendToRunning(const wxString& name, const wxString& argument);
    // Takes the seller's instance lock and serves the seller's socket; nothing for an id that
    // is not a decimal number, nor while another process holds that seller's lock.
    void RegisterInstance(const wxString& sellerId);
    // Gives up the lock and the socket (logout and exit).
    void Drop();

    bool IsRegistered() const { return server_ != nullptr; }
    static wxString InstanceName(const wxString& sellerId);

    // The box a refused or unanswered hand-over shows; tests record it instead.
    void SetBusyNotice(std::function<void()> notice) { busyNotice_ = std::move(notice); }

private:
    std::unique_ptr<InstanceLock> checker_;
    std::unique_ptr<AppServer> server_;
    std::function<void()> busyNotice_;
};
