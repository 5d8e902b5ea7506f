// SPDX-License-Identifier: MIT
// Writes the hostile files for scripts that measure the program reading them.
// Usage: quillon_hostile_file FOLDER  (writes FOLDER/NAME.EXT for each, lists them)
#include <cstdio>
#include <string>

#include "support/hostile_files.h"
#include "support/test_support.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  for (const quillon::test::HostileFile& file : quillon::test::HostileFiles()) {
    const std::string path = std::string(argv[1]) + "/" + file.name + file.ending;
    quillon::test::WriteBytes(path, file.make());
    std::printf("%s\t%s\n", path.c_str(), file.what);
  }
  return 0;
}
