// SPDX-License-Identifier: MIT
// Shows what the terminal backend reports, without the toolkit above it: a fixed pattern of
// colours and code-page glyphs, and one numbered line per event received. The pty tests run it
// to check the backend in a real terminal emulator.
//
// q ends it with status 0, k makes it crash (abort) through a handler that restores the
// terminal first. The end of input ends it with status 3, a termination request with status 4.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <string>

#include "forms/input.h"
#include "forms/key_table.h"
#include "forms/screen.h"
#include "forms/terminal/backend.h"

namespace {

using forms::Color;
using forms::InputEvent;
using forms::Key;

constexpr int kLogTop = 5;
constexpr int kLogRows = 16;

std::string KeyName(const forms::KeyEvent& key) {
  if (key.key != Key::kChar) return std::string(forms::KeyName(key.key));
  if (key.ch > 0x20 && key.ch < 0x7F) return std::string(1, static_cast<char>(key.ch));
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(key.ch));
  return code;
}

std::string Describe(const InputEvent& event) {
  switch (event.type) {
    case InputEvent::Type::kKey: {
      std::string text = "key " + KeyName(event.key);
      if (event.key.shift) text += " shift";
      if (event.key.ctrl) text += " ctrl";
      if (event.key.alt) text += " alt";
      return text;
    }
    case InputEvent::Type::kMouse: {
      static constexpr const char* kActions[] = {"press", "release", "wheelup", "wheeldown"};
      std::string text = std::string("mouse ") + kActions[static_cast<int>(event.mouse.action)];
      if (event.mouse.action == forms::MouseAction::kPress ||
          event.mouse.action == forms::MouseAction::kRelease) {
        text.append(" ").append(std::to_string(event.mouse.button));
      }
      return text + " at " + std::to_string(event.mouse.row) + "," +
             std::to_string(event.mouse.col);
    }
    case InputEvent::Type::kResize:
      return "resize";
    case InputEvent::Type::kPaste: {
      std::string text = "paste ";
      for (const char32_t c : event.text) {
        if (c < 0x20) {
          text += '^';
          text += static_cast<char>('@' + c);
        } else {
          text += c < 0x80 ? static_cast<char>(c) : '?';
        }
      }
      return text;
    }
    default:
      return "other";
  }
}

void DrawPattern(forms::Screen& screen) {
  screen.Clear();
  screen.Text(0, 0, "backend probe ready", Color::kLightGrey, Color::kBlack);
  for (int i = 0; i < 16; ++i) {
    const auto color = static_cast<Color>(i);
    screen.Put(1, i * 3, '#', color, Color::kBlack);
    screen.Fill(2, i * 3, 1, 2, ' ', Color::kLightGrey, color);
  }
  screen.Text(3, 0, "\xC9\xCD\xBB\x01\xB0\xDB", Color::kYellow, Color::kBlue);
  // Curses sends a screen top to bottom, so a test that sees row 23 has all rows above it.
  screen.Text(23, 0, "end of probe screen", Color::kLightGrey, Color::kBlack);
  screen.Text(24, 0, "the last row", Color::kLightGrey, Color::kBlack);
  screen.caret = {4, 7, true};
}

int Run(forms::TerminalBackend& terminal) {
  forms::Screen screen;
  std::deque<std::string> log;
  int count = 0;
  for (;;) {
    DrawPattern(screen);
    for (std::size_t i = 0; i < log.size(); ++i) {
      screen.Text(kLogTop + static_cast<int>(i), 0, log[i], Color::kWhite, Color::kBlack);
    }
    terminal.Present(screen);
    const InputEvent event = terminal.WaitEvent();
    if (event.type == InputEvent::Type::kInputEnded) return 3;
    if (event.type == InputEvent::Type::kQuit) return 4;
    if (event.type == InputEvent::Type::kKey && event.key.key == Key::kChar && !event.key.alt &&
        !event.key.ctrl) {
      if (event.key.ch == 'q') return 0;
      if (event.key.ch == 'k') std::abort();
    }
    char number[16];
    std::snprintf(number, sizeof number, "%03d ", ++count);
    log.push_back(number + Describe(event) + ";");  // ";" marks a line drawn whole
    if (log.size() > kLogRows) log.pop_front();
  }
}

extern "C" void OnTerminate(int) {
  forms::TerminalBackend::RequestQuit();
}

extern "C" void OnCrash(int signal_number) {
  forms::TerminalBackend::RestoreTerminal();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

int main() {
  int status = 0;
  {
    std::unique_ptr<forms::TerminalBackend> terminal;
    try {
      terminal = std::make_unique<forms::TerminalBackend>();
    } catch (const std::exception& error) {
      std::cerr << "backend_probe: " << error.what() << '\n';
      return 1;
    }
    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGHUP, SIG_IGN);  // so that a closed terminal shows as the end of input
    std::signal(SIGABRT, OnCrash);
    status = Run(*terminal);
  }
  return status;
}
