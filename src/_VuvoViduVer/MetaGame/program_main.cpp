#include <cstdio>

int main()
{
    std::puts("kex4");
    return 0;
}
