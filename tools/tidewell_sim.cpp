#include <cstdio>

int main() {
    std::fputs("tidewell-sim: not ready yet\n", stderr);
    return 2;
}
