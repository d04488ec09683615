/*
 * Hands the arguments to run_main, whose result becomes the exit code.
 */
#include "Entry.h"

int main(int argc, char** argv) {
    return tarvikd::run_main(argc, argv);
}
