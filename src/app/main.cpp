/*
 * Hands the command line and the standard streams to run_program.
 */
#include <iostream>

#include "app/program.h"

int main(int argc, char** argv) { return bc::run_program(argc, argv, std::cout, std::cerr); }
