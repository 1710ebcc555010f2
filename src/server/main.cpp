/*
 * Passes the command line and standard streams on; ServerMain's result becomes the exit status.
 */
#include <iostream>

#include "server/ServerMain.hpp"

int main(int argc, char** argv) {
  return server::ServerMain(argc, argv, std::cout, std::cerr);
}
