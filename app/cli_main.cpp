/*
 * Runs the command-line program with no rendering and returns its exit code.
 */
#include "app/cli.h"

int main(int argc, char** argv)
{
    return cli_main(argc, argv, nullptr);
}
