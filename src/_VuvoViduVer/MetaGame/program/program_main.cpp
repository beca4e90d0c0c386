#include "_VuvoViduVer/MetaGame/program/program_entry.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    return program::Main(std::vector<std::string>(argv + 1, argv + argc));
}
