/*
 * Runs SimCli on the arguments after the program name and exits with its result.
 */
#include "platform/headless/DesktopAssets.h"
#include "tools/sim/SimCli.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    DesktopAssets::Use();
    std::vector<std::string> args(argv + 1, argv + argc);
    return SimCli::Run(args, std::cin, std::cout, std::cerr);
}
