// SPDX-License-Identifier: MIT
// Every window of the program loads with its event table: a binding that names a control the
// layout lacks, or an event its control never raises, fails here.
#include <gtest/gtest.h>

#include "areafile/file_services.h"
#include "forms/desktop.h"
#include "forms/testing/scripted_backend.h"
#include "tests/windows/board.h"
#include "windows/program.h"

namespace windows::testing {
namespace {

TEST(EveryWindow, LoadsWithEveryBindingOnAControlThatRaisesIt) {
  ScratchDirectory directory;
  WriteFile("VIVUDUZ.DAT", BoardBytes(NumberedAreas(2)));
  forms::testing::ScriptedBackend backend;
  forms::Desktop desktop(backend);
  ProgramState state(desktop, areafile::SystemFileServices());
  DefineWindows(state);
  for (const char* name : {kAboutForm, kListareaForm, kMainForm}) {
    EXPECT_NO_THROW(desktop.Form(name)) << name;
    EXPECT_TRUE(desktop.IsLoaded(name)) << name;
  }
  EXPECT_EQ(state.AreaCount(), 2) << "the list window's load opened the board";
}

}  // namespace
}  // namespace windows::testing
