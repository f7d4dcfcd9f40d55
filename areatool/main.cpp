// SPDX-License-Identifier: MIT
// areatool: the area file from the command line.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <iostream>

#include "areatool/descriptor_input.h"
#include "areatool/descriptor_output.h"
#include "areatool/tool.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // A write past a file-size limit fails with an error instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  const areatool::OutputText text(nl_langinfo(CODESET));
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Standard output through a buffer of our own, which keeps the reason of a failed write.
  areatool::DescriptorOutput out_buffer(STDOUT_FILENO);
  std::ostream out(&out_buffer);
  // Standard input likewise, which keeps the reason of a failed read.
  areatool::DescriptorInput in_buffer(STDIN_FILENO);
  std::istream in(&in_buffer);
  return areatool::RunTool(args, {in, out, std::cerr, text});
}
