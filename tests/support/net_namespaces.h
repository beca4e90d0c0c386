#pragma once
// Machines for network tests: network namespaces that the test makes and
// always deletes, so no test traffic or broadcast reaches the machine's own
// network. make(count) builds a hub namespace holding a bridge and `count`
// machine namespaces, each with one veth link "eth0" on the bridge and the
// address 10.87.0.<i + 1>/24. Names carry the test process's pid
// ("kexlan<pid>h", "kexlan<pid>m<i>"); namespaces left by a test process
// that died are deleted on the next make().
//
// with_delay(i, ms, jitterMs) routes machine i's link through a VDE hub and
// wire filter that delay each datagram ms ± jitterMs each way;
// with_loss(i, percent) drops that share of machine i's incoming and
// outgoing datagrams (nftables). in_machine(i, program) is the command line
// prefix that runs a program in machine i.
//
// Needs root (CAP_NET_ADMIN); available() says whether a test may run here:
// true as root, false (skip) otherwise, unless CI=true asks for a failure.
// Runs `ip`, `nft` and the VDE tools as child processes; one thread.

#include <memory>
#include <string>
#include <vector>

namespace test_support {

class NetNamespaces {
public:
    static bool may_run();
    // Nothing, with what failed in `error`, when a namespace or link could
    // not be made (what was made is deleted again).
    static std::unique_ptr<NetNamespaces> make(int count, std::string& error);
    ~NetNamespaces();
    NetNamespaces(const NetNamespaces&) = delete;
    NetNamespaces& operator=(const NetNamespaces&) = delete;

    std::string machine(int i) const;
    std::string address(int i) const { return "10.87.0." + std::to_string(i + 1); }
    // "ip netns exec <machine>" then the program.
    std::vector<std::string> in_machine(int i, const std::string& program) const;
    // The bytes machine i has sent on its link.
    long long sent_bytes(int i) const;

    bool with_delay(int i, int ms, int jitterMs, std::string& error);
    bool with_loss(int i, int percent, std::string& error);

private:
    explicit NetNamespaces(std::string prefix) : _prefix(std::move(prefix)) {}
    std::string hub() const { return _prefix + "h"; }

    std::string _prefix;
    int _count = 0;
    std::vector<std::string> _folders;  // the VDE switches' folders
};

}  // namespace test_support
