/*
 * Runs a Prosody process of its own for a test and stops it again. The constructor picks a port,
 * creates the data folder and writes the configuration; AddAccount then puts account files where
 * that configuration points, and Start spawns the process and polls the port until a connection
 * succeeds. From then on pid_ ties the object to its child process, which the destructor ends and
 * reaps. Accounts and configuration are plain files that must agree on folder, domain and password
 * format.
 */
#include "ProsodyServer.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "WaitUntil.h"

// POSIX leaves the declaration of environ to the program. Spawn passes it on so that the child
// gets this process's environment.
extern char** environ;

namespace
{
const unsigned short SystemDaemonPort = 5222;
}

// The members are initialised in the order of their declaration, so config_ can use folder_, which
// already holds the moved string, and port_ is known before WriteConfig puts it into the file.
ProsodyServer::ProsodyServer(std::string domain, std::string folder)
    : domain_(std::move(domain)), folder_(std::move(folder)), config_(folder_ + "/prosody.cfg.lua"), port_(FreePort())
{
    std::filesystem::create_directories(folder_ + "/data");
    WriteConfig();
}

ProsodyServer::~ProsodyServer()
{
    // A pid of -1 means that nothing was spawned. It must not reach kill, where -1 addresses every
    // process the caller may signal.
    if (pid_ <= 0)
        return;
    // A server that does not finish its orderly shutdown must not hold the test run.
    kill(pid_, SIGTERM);
    if (!WaitForExit(std::chrono::seconds(5)))
    {
        // SIGKILL cannot be caught or ignored, so the blocking wait after it comes to an end and
        // leaves no zombie.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool ProsodyServer::AddAccount(const std::string& node, const std::string& password) const
{
    // The account file of Prosody's "internal" storage, written directly: running prosodyctl
    // costs a Lua start per account and is one more process that could stall a test.
    const std::string accounts = folder_ + "/data/" + EncodeStoreName(domain_) + "/accounts";
    std::filesystem::create_directories(accounts);
    std::ofstream file(accounts + "/" + EncodeStoreName(node) + ".dat");
    file << "return {\n\t[\"password\"] = \"" << password << "\";\n};\n";
    return static_cast<bool>(file);
}

bool ProsodyServer::Start(std::chrono::milliseconds timeout)
{
    // The first argument is the program's own name, argv[0]. With -F the server stays in the
    // foreground, so the pid from Spawn is that of the server itself and the destructor signals
    // the right process.
    pid_ = Spawn("prosody", {"prosody", "--config", config_, "-F"});
    // On a timeout pid_ stays set, so the destructor still stops a server that came up too slowly.
    return pid_ > 0 && WaitUntil([this] { return Accepts(); }, timeout);
}

// Gives an empty string while the log file does not exist yet.
std::string ProsodyServer::Log() const
{
    std::ifstream file(folder_ + "/prosody.log");
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

bool ProsodyServer::WaitForExit(std::chrono::milliseconds timeout)
{
    // With WNOHANG waitpid returns 0 while the child runs and its pid once it has ended. That call
    // also reaps the child, so the pid is matched only once.
    return WaitUntil([this] { return waitpid(pid_, nullptr, WNOHANG) == pid_; }, timeout);
}

// Prosody's storage names escape every character but letters and digits as "%xx".
std::string ProsodyServer::EncodeStoreName(const std::string& name)
{
    std::string encoded;
    // The unsigned type matters twice: isalnum must not be given a negative value, and a byte
    // above 0x7f has to print as two hex digits.
    for (unsigned char c : name)
    {
        if (std::isalnum(c))
        {
            encoded += static_cast<char>(c);
            continue;
        }
        // Room for the percent sign, two digits and the closing null.
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02x", c);
        encoded += escaped;
    }
    return encoded;
}

unsigned short ProsodyServer::FreePort()
{
    boost::asio::io_context io;
    unsigned short port = SystemDaemonPort;
    while (port == SystemDaemonPort)
    {
        // Port 0 lets the system choose a free port. The acceptor is closed at the end of each
        // pass, so the port is free again for the server to bind.
        boost::asio::ip::tcp::acceptor probe(io, {boost::asio::ip::address_v4::loopback(), 0});
        port = probe.local_endpoint().port();
    }
    return port;
}

void ProsodyServer::WriteConfig() const
{
    std::ofstream config(config_);
    // Three entries depend on other methods: data_path is the folder AddAccount writes to,
    // internal_plain expects the clear password it stores, and c2s_ports is the port Accepts
    // tries. Encryption is not required and plain authentication is allowed, so clients can log in
    // without a certificate.
    config << "pidfile = \"" << folder_ << "/prosody.pid\"\n"
           << "data_path = \"" << folder_ << "/data\"\n"
           << "log = { debug = \"" << folder_ << "/prosody.log\" }\n"
           << "run_as_root = true\n"
           << "interfaces = { \"127.0.0.1\" }\n"
           << "c2s_ports = { " << port_ << " }\n"
           << "c2s_direct_tls_ports = { }\n"
           << "legacy_ssl_ports = { }\n"
           << "s2s_ports = { }\n"
           << "c2s_require_encryption = false\n"
           << "allow_unencrypted_plain_auth = true\n"
           << "authentication = \"internal_plain\"\n"
           << "storage = \"internal\"\n"
           << "modules_enabled = { \"roster\", \"saslauth\", \"disco\", \"posix\" }\n"
           << "modules_disabled = { \"s2s\", \"http\", \"tls\" }\n"
           << "VirtualHost \"" << domain_ << "\"\n";
}

// The socket is closed on return, so each poll is a short connection that sends nothing.
bool ProsodyServer::Accepts() const
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    boost::system::error_code error;
    socket.connect({boost::asio::ip::address_v4::loopback(), port_}, error);
    return !error;
}

pid_t ProsodyServer::Spawn(const char* program, const std::vector<std::string>& arguments) const
{
    // The pointers refer to the strings in arguments, which outlive the spawn call. The cast is
    // needed because the interface takes char*, though it does not change the text.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Prosody's own chatter (missing optional Lua libraries) goes beside its log.
    const std::string output = folder_ + "/output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order counts: descriptor 1 is opened on the file first, then 2 is made a copy of it, so
    // both streams share one file and one offset.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawnp returns an error number instead of setting errno. The pid is put back to -1
    // then, because its value is unspecified after a failure.
    if (posix_spawnp(&pid, program, &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}
