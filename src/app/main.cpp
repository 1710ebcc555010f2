#include <cstdio>

int main() {
  std::puts("orbalune");
  return 0;
}
