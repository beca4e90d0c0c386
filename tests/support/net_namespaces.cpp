/*
 * Builds a small virtual network out of network namespaces by running command line tools, and
 * takes it down again in the destructor. make sets up the hub and its bridge first, then links
 * each machine to it; with_delay and with_loss change one machine of the finished network. The
 * setup commands go through run, whose bool result lets a chain of && stop at the first failure
 * with the command and its output in error. Names start with the process id, which is how
 * delete_orphans finds namespaces whose owner is gone.
 */
#include "support/net_namespaces.h"

#include "support/run_program.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace test_support {

namespace {

constexpr const char* namePrefix = "kexlan";

// Searches fixed folders instead of PATH and falls back to the bare name when none of them has the
// tool.
std::string tool(const std::string& name)
{
    for (const char* folder : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"})
        if (std::filesystem::exists(std::string(folder) + name)) return folder + name;
    return name;
}

// Only exit code 0 counts as success. A failure is appended to error, not written over it, so one
// string can gather several failed commands.
bool run(const std::string& program, const std::vector<std::string>& args, std::string& error)
{
    const ProgramRun result = run_program(tool(program), args, {}, "/", std::chrono::seconds(20));
    if (result.exitCode == 0) return true;
    std::string line = program;
    for (const std::string& arg : args) line += " " + arg;
    error += line + ": " + result.output;
    return false;
}

// The directory iterator throws when /run/netns does not exist, so callers must check for the
// folder first. Names are collected before any are used, so deleting namespaces does not disturb
// the listing.
std::vector<std::string> namespaces()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/run/netns", std::filesystem::directory_options::skip_permission_denied))
        names.push_back(entry.path().filename().string());
    return names;
}

// Namespaces of test processes that died before deleting theirs.
void delete_orphans()
{
    std::error_code ignored;
    if (!std::filesystem::exists("/run/netns", ignored)) return;
    std::string error;
    for (const std::string& name : namespaces()) {
        if (name.rfind(namePrefix, 0) != 0) continue;
        const std::string rest = name.substr(std::string(namePrefix).size());
        // strtol stops at the first character that is not a digit: "4321n0m1" gives 4321. Without
        // leading digits it gives 0, which the next test skips.
        const long pid = std::strtol(rest.c_str(), nullptr, 10);
        // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone means it
        // is gone; EPERM means it lives under another user, so its namespaces stay.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) run("ip", {"netns", "del", name}, error);
    }
}

// A missing or still empty pid file fails the read and gives false, so this can be polled while
// the program is starting.
bool running_group(const std::string& pidFile)
{
    std::ifstream in(pidFile);
    long pid = 0;
    return in >> pid && pid > 1 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

void stop_group_in(const std::string& pidFile)
{
    std::ifstream in(pidFile);
    long pid = 0;
    // The lower bound matters because the pid is negated below: kill with -1 would signal every
    // process this one may signal, and 0 would signal the test's own group.
    if (!(in >> pid) || pid <= 1) return;
    ::kill(static_cast<pid_t>(-pid), SIGKILL);  // the wire filter's shell leads its group
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

}  // namespace

bool NetNamespaces::may_run()
{
    if (::geteuid() == 0) return true;
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

std::unique_ptr<NetNamespaces> NetNamespaces::make(int count, std::string& error)
{
    delete_orphans();
    static int made = 0;
    // The counter keeps several networks of one process apart: process 4321 gets "kexlan4321n0",
    // then "kexlan4321n1". The object exists before the first command runs, so the destructor
    // covers every early exit.
    std::unique_ptr<NetNamespaces> machinesMade(new NetNamespaces(namePrefix + std::to_string(::getpid()) + "n" + std::to_string(made++)));
    NetNamespaces& machines = *machinesMade;
    const std::string hub = machines.hub();
    bool ok = run("ip", {"netns", "add", hub}, error) && run("ip", {"-n", hub, "link", "add", "br0", "type", "bridge"}, error) &&
              run("ip", {"-n", hub, "link", "set", "br0", "up"}, error);
    for (int i = 0; ok && i < count; ++i) {
        const std::string m = machines.machine(i), port = "p" + std::to_string(i);
        // Counted before its namespace is made, so the destructor also deletes a machine whose
        // setup stopped halfway. If the namespace was never added, the delete just fails and its
        // error is dropped.
        ++machines._count;
        ok = run("ip", {"netns", "add", m}, error) &&
             run("ip", {"-n", hub, "link", "add", port, "type", "veth", "peer", "name", "eth0", "netns", m}, error) &&
             run("ip", {"-n", hub, "link", "set", port, "master", "br0", "up"}, error) &&
             run("ip", {"-n", m, "addr", "add", machines.address(i) + "/24", "broadcast", "10.87.0.255", "dev", "eth0"}, error) &&
             run("ip", {"-n", m, "link", "set", "eth0", "up"}, error) && run("ip", {"-n", m, "link", "set", "lo", "up"}, error);
    }
    if (!ok) return nullptr;  // the destructor deletes what was made
    return machinesMade;
}

NetNamespaces::~NetNamespaces()
{
    // The processes are stopped first: their pid files lie in the folder about to be removed, and
    // a process still running in a namespace would keep it alive after its name is deleted.
    for (const std::string& folder : _folders) {
        stop_group_in(folder + "/filter.pid");
        stop_group_in(folder + "/switch.pid");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string error;
    for (int i = 0; i < _count; ++i) run("ip", {"netns", "del", machine(i)}, error);
    run("ip", {"netns", "del", hub()}, error);
}

std::string NetNamespaces::machine(int i) const { return _prefix + "m" + std::to_string(i); }

std::vector<std::string> NetNamespaces::in_machine(int i, const std::string& program) const
{
    return {tool("ip"), "netns", "exec", machine(i), program};
}

// The counter is read inside the machine's namespace, because eth0 exists under that name only
// there. Gives -1 when the read fails, so a caller can tell that from 0 bytes sent.
long long NetNamespaces::sent_bytes(int i) const
{
    const ProgramRun read =
        run_program(tool("ip"), {"netns", "exec", machine(i), tool("cat"), "/sys/class/net/eth0/statistics/tx_bytes"}, {}, "/",
                    std::chrono::seconds(10));
    return read.exitCode == 0 ? std::atoll(read.output.c_str()) : -1;
}

// Takes the machine's port off br0 and puts it on a bridge of its own, with the delay in between.
// For machine 1 the path is p1, bd1, ta1, VDE switch, wire filter, tb1, br0, and the same
// backwards.
bool NetNamespaces::with_delay(int i, int ms, int jitterMs, std::string& error)
{
    const std::string hub = this->hub(), n = std::to_string(i), port = "p" + n, a = "ta" + n, b = "tb" + n, bridge = "bd" + n;
    char pattern[] = "/tmp/kexlan-vde-XXXXXX";
    if (!::mkdtemp(pattern)) return error = "no folder for the VDE switch", false;
    const std::string folder = pattern;
    // Noted before anything is started, so the destructor stops the processes and removes the
    // folder even if a later step fails.
    _folders.push_back(folder);
    const std::string sock = folder + "/switch";
    const std::string in_hub = tool("ip") + " netns exec " + hub + " ";
    // The taps and the bridge must exist before the port moves, and the switch must start before
    // the filter that connects to its socket. The single quotes leave $$ to the inner shell, which
    // setsid has made a group leader, so filter.pid holds the group that stop_group_in kills. The
    // endless sleep keeps the filter's input open. A delay of 50 with jitter 10 is passed as
    // "50+10".
    const bool started = run("ip", {"-n", hub, "tuntap", "add", "dev", a, "mode", "tap"}, error) &&
           run("ip", {"-n", hub, "tuntap", "add", "dev", b, "mode", "tap"}, error) &&
           run("ip", {"-n", hub, "link", "add", bridge, "type", "bridge"}, error) &&
           run("ip", {"-n", hub, "link", "set", port, "nomaster"}, error) &&
           run("ip", {"-n", hub, "link", "set", port, "master", bridge}, error) &&
           run("ip", {"-n", hub, "link", "set", a, "master", bridge, "up"}, error) &&
           run("ip", {"-n", hub, "link", "set", b, "master", "br0", "up"}, error) &&
           run("ip", {"-n", hub, "link", "set", bridge, "up"}, error) &&
           run("sh", {"-c", in_hub + tool("vde_switch") + " --daemon --hub --tap " + a + " --sock " + sock + " --pidfile " +
                                folder + "/switch.pid </dev/null >" + folder + "/switch.log 2>&1"},
               error) &&
           run("sh", {"-c", in_hub + tool("setsid") + " -f sh -c 'echo $$ >" + folder + "/filter.pid; sleep infinity | " +
                                tool("wirefilter") + " -v " + sock + ":tap://" + b + " -d " + std::to_string(ms) + "+" +
                                std::to_string(jitterMs) + "' </dev/null >" + folder + "/filter.log 2>&1"},
               error);
    if (!started) return false;
    // Both must run, or the link carries nothing and the test would wait for nothing.
    for (int t = 0; t < 250; ++t) {
        // setsid -f returns before the inner shell has written its pid file, so the first tries
        // may find nothing. 250 tries 20 ms apart give about five seconds.
        if (running_group(folder + "/switch.pid") && running_group(folder + "/filter.pid")) return true;
        ::usleep(20000);
    }
    return error = "the VDE switch or wire filter did not start (see " + folder + ")", false;
}

// The random number runs from 0 to 99, so percent 30 drops on 0 to 29. Each direction draws
// separately: at 10 percent on one machine, a request and its reply both get through about 81
// times in 100. The rules live in the machine's namespace and vanish with it.
bool NetNamespaces::with_loss(int i, int percent, std::string& error)
{
    const std::string rules = "table inet kexloss { chain in { type filter hook input priority 0; numgen random mod 100 < " +
                              std::to_string(percent) + " drop; }; chain out { type filter hook output priority 0; " +
                              "numgen random mod 100 < " + std::to_string(percent) + " drop; }; }";
    return run("ip", {"netns", "exec", machine(i), tool("nft"), rules}, error);
}

}  // namespace test_support
