// SPDX-License-Identifier: MIT
// The whole program from the About window to its end, on any backend: the terminal in use, the
// scripted one in tests.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/failure_report.h"
#include "areafile/file_services.h"
#include "forms/backend.h"

namespace app {

// The status of an end because another program has the area file open to change it.
inline constexpr int kBoardInUseStatus = 4;

struct Outcome {
  // 0 on a normal end, kBoardInUseStatus when the file is open elsewhere, kFailureStatus after
  // a failure.
  int status = 0;
  std::optional<FailureReport> failure;  // what to show once the screen is handed back
};

// Told every title the list window is given (see ProgramState); the program passes none.
using TitleObserver = std::function<void(const std::string& title)>;

// Runs the start-up sequence and the event loop in the current directory. Returns once every
// window is down and the area file is closed; never exits the process.
Outcome RunProgram(forms::Backend& backend,
                   areafile::FileServices& services = areafile::SystemFileServices(),
                   TitleObserver list_title_observer = {});

}  // namespace app
