// SPDX-License-Identifier: MIT
#include "forms/desktop.h"

#include <algorithm>
#include <stdexcept>

#include "codepage/ascii.h"
#include "codepage/codepage.h"
#include "forms/chrome.h"
#include "forms/desktop_impl.h"
#include "forms/window_impl.h"

namespace forms {
namespace {

// Restores the modal stack however the nested loop is left.
class ModalScope {
 public:
  ModalScope(std::vector<Window*>& stack, Window& window) : stack_(stack), pin_(window) {
    stack_.push_back(&window);
  }
  ~ModalScope() { stack_.pop_back(); }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  std::vector<Window*>& stack_;
  WindowPin pin_;
};

}  // namespace

void Desktop::Impl::Define(FormDefinition definition) {
  const std::string name(definition.window.name);
  definitions_[name] = std::move(definition);
}

Window& Desktop::Impl::Form(std::string_view name) {
  for (const auto& w : loaded_) {
    if (!w->GetImpl().transient && w->Name() == name) return *w;
  }
  const auto found = definitions_.find(name);
  if (found == definitions_.end()) {
    throw std::logic_error("no window named " + std::string(name) + " is defined");
  }
  return Load(found->second, false);
}

Window& Desktop::Impl::LoadTransient(const FormDefinition& definition) {
  return Load(definition, true);
}

// The window is counted as loaded before its Load procedure runs, so that the procedure can
// reach the window and its controls by name.
Window& Desktop::Impl::Load(const FormDefinition& definition, bool transient) {
  loaded_.push_back(std::make_unique<Window>(desktop_, definition, transient));
  Window& window = *loaded_.back();
  z_order_.push_back(&window);
  window.GetImpl().FireLoad();
  return window;
}

bool Desktop::Impl::IsLoaded(std::string_view name) const {
  return std::any_of(loaded_.begin(), loaded_.end(),
                     [&](const auto& w) { return !w->GetImpl().transient && w->Name() == name; });
}

int Desktop::Impl::LoadedCount() const {
  return static_cast<int>(std::count_if(loaded_.begin(), loaded_.end(),
                                        [](const auto& w) { return !w->GetImpl().transient; }));
}

void Desktop::Impl::Raise(Window& window) {
  const auto at = std::find(z_order_.begin(), z_order_.end(), &window);
  if (at == z_order_.end()) return;
  z_order_.erase(at);
  z_order_.push_back(&window);
}

void Desktop::Impl::Show(Window& window) {
  if (!window.GetImpl().Loaded()) return;
  window.GetImpl().Show();
  Raise(window);
}

void Desktop::Impl::ShowModal(Window& window) {
  Window::Impl& w = window.GetImpl();
  if (!w.Loaded()) return;
  if (std::find(modal_.begin(), modal_.end(), &window) != modal_.end()) {
    throw std::logic_error("window " + w.name + " is already shown modally");
  }
  Show(window);
  ModalScope scope(modal_, window);
  RunUntil([&w] { return !w.Visible(); });
}

void Desktop::Impl::Hide(Window& window) {
  window.GetImpl().Hide();
}

// Takes the window out of the desktop at once; the object itself lives on until no procedure
// of it and no modal loop showing it is on the stack (see CollectUnloaded).
void Desktop::Impl::Unload(Window& window) {
  Window::Impl& w = window.GetImpl();
  if (!w.Loaded()) return;
  w.Unload();
  if (active_ == &window) active_ = nullptr;
  if (press_window_ == &window) press_window_ = nullptr;
  last_press_.valid = false;
  z_order_.erase(std::remove(z_order_.begin(), z_order_.end(), &window), z_order_.end());
  const auto at = std::find_if(loaded_.begin(), loaded_.end(),
                               [&](const auto& p) { return p.get() == &window; });
  if (at == loaded_.end()) return;
  unloaded_.push_back(std::move(*at));
  loaded_.erase(at);
}

void Desktop::Impl::CollectUnloaded() {
  std::erase_if(unloaded_, [](const auto& w) { return !w->GetImpl().InUse(); });
}

void Desktop::Impl::RunUntil(const std::function<bool()>& done) {
  while (!done())
    Step();
}

void Desktop::Impl::Step() {
  CollectUnloaded();
  NoteActiveWindow();
  if (!backend_.InputPending()) Draw();
  Dispatch(backend_.WaitEvent());
}

// While the operator cannot see the screen (a terminal too small shows a notice instead), no
// key, click or paste reaches a window; a resize still draws, and the end still ends.
void Desktop::Impl::Dispatch(const InputEvent& event) {
  event_time_ = event.time;
  const bool input = event.type == InputEvent::Type::kKey ||
                     event.type == InputEvent::Type::kMouse ||
                     event.type == InputEvent::Type::kPaste;
  if (input) ++input_events_;
  if (input && !backend_.ScreenShown()) return;
  switch (event.type) {
    case InputEvent::Type::kInputEnded:
    case InputEvent::Type::kQuit:
      throw SessionEnded{};
    case InputEvent::Type::kResize:
      return;
    case InputEvent::Type::kKey:
      DispatchKey(event.key);
      return;
    case InputEvent::Type::kMouse:
      DispatchMouse(event.mouse, event.time);
      return;
    case InputEvent::Type::kPaste:
      DispatchPaste(event.text);
      return;
  }
}

// Control characters are ignored; a typed character the code page cannot hold is refused.
void Desktop::Impl::DispatchKey(const KeyEvent& key) {
  if (key.key == Key::kNone) return;
  if (key.key == Key::kChar && !key.ctrl) {
    if (codepage::IsControlCharacter(key.ch)) return;
    if (!codepage::UnicodeToCodePage(key.ch)) {
      backend_.Beep();
      return;
    }
  }
  Window* window = InputWindow();
  if (window == nullptr) return;
  WindowPin pin(window->GetImpl());
  window->GetImpl().HandleKey(key);
}

// A paste is text for the focused control of the window that takes the input.
void Desktop::Impl::DispatchPaste(std::u32string_view text) {
  Window* window = InputWindow();
  if (window == nullptr) return;
  WindowPin pin(window->GetImpl());
  window->GetImpl().HandlePaste(text);
}

bool Desktop::Impl::IsDoubleClick(const PressTarget& target, std::chrono::milliseconds time) {
  const bool twice = last_press_.valid && last_press_.target == target &&
                     time - last_press_.time <= kDoubleClickInterval;
  // The press that completes a double click starts no new one.
  last_press_ = Press{target, time, !twice};
  return twice;
}

// Presses and wheel turns go to the window under them (a press on another window raises it
// when no modal window is up); the release after a press goes to the window that took the
// press, as long as it takes the input.
void Desktop::Impl::DispatchMouse(const MouseEvent& mouse, std::chrono::milliseconds time) {
  const bool press = mouse.action == MouseAction::kPress;
  const bool wheel =
      mouse.action == MouseAction::kWheelUp || mouse.action == MouseAction::kWheelDown;
  if (!wheel && mouse.button != 1) return;
  Window* window = InputWindow();
  if (window == nullptr) return;
  if (!press && !wheel) {
    Window* holder = press_window_;
    if (mouse.action == MouseAction::kRelease) press_window_ = nullptr;
    if (holder != window) {
      if (holder != nullptr && mouse.action == MouseAction::kRelease) {
        holder->GetImpl().CancelPress();
      }
      return;
    }
    WindowPin pin(window->GetImpl());
    window->GetImpl().HandleMouse(mouse, false);
    return;
  }
  Window::Impl& w = window->GetImpl();
  if (!w.Contains(mouse.row, mouse.col) && w.style == WindowStyle::kPopup) {
    if (press) PressOutsidePopup(*window);
    return;
  }
  if (!w.Contains(mouse.row, mouse.col)) {
    // Without a modal window a press on another window brings it to the top.
    if (!modal_.empty() || !press) return;
    window = nullptr;
    for (auto it = z_order_.rbegin(); it != z_order_.rend(); ++it) {
      if ((*it)->GetImpl().Visible() && (*it)->GetImpl().Contains(mouse.row, mouse.col)) {
        window = *it;
        break;
      }
    }
    if (window == nullptr) return;
    Raise(*window);
    NoteActiveWindow();  // before the press, which may place a caret
  }
  bool double_click = false;
  if (press) {
    double_click = IsDoubleClick(window->GetImpl().TargetAt(mouse.row, mouse.col), time);
    if (press_window_ != nullptr && press_window_ != window) press_window_->GetImpl().CancelPress();
    press_window_ = window;
  }
  WindowPin pin(window->GetImpl());
  window->GetImpl().HandleMouse(mouse, double_click);
}

void Desktop::Impl::PressOutsidePopup(Window& popup) {
  if (press_window_ != nullptr) press_window_->GetImpl().CancelPress();
  press_window_ = nullptr;
  last_press_.valid = false;
  WindowPin pin(popup.GetImpl());
  popup.GetImpl().Dismiss();
}

void Desktop::Impl::NoteActiveWindow() {
  Window* active = InputWindow();
  if (active != nullptr && active->GetImpl().transient) return;
  if (active == active_) return;
  active_ = active;
  if (active != nullptr && active->GetImpl().Focused() != nullptr) {
    Window::Impl& w = active->GetImpl();
    w.Focus(*w.Focused(), FocusReason::kProgram);
  }
}

Window* Desktop::Impl::InputWindow() const {
  if (!modal_.empty()) {
    Window* top = modal_.back();
    return top->GetImpl().Visible() ? top : nullptr;
  }
  for (auto it = z_order_.rbegin(); it != z_order_.rend(); ++it) {
    if ((*it)->GetImpl().Visible()) return *it;
  }
  return nullptr;
}

Window* Desktop::Impl::ServedByPopup() const {
  Window* input = InputWindow();
  if (input == nullptr || input->GetImpl().style != WindowStyle::kPopup) return nullptr;
  if (modal_.size() >= 2) return modal_[modal_.size() - 2];
  for (auto it = z_order_.rbegin(); it != z_order_.rend(); ++it) {
    if (*it != input && (*it)->GetImpl().Visible()) return *it;
  }
  return nullptr;
}

// Minimized windows line up as strips from the bottom left, three to a row, above the last
// screen row so that they stay on a 24-row terminal.
Rect Desktop::Impl::StripRect(const Window::Impl& window) const {
  constexpr int kWidth = Screen::kCols / 3;
  int slot = 0;
  for (const auto& w : loaded_) {
    if (&w->GetImpl() == &window) break;
    if (w->GetImpl().Visible() && w->GetImpl().State() == WindowState::kMinimized) ++slot;
  }
  return Rect{Screen::kRows - 2 - slot / 3, (slot % 3) * kWidth, 1, kWidth};
}

void Desktop::Impl::Draw() {
  screen_.Unclip();
  screen_.Fill(0, 0, Screen::kRows, Screen::kCols, chrome::kLightShade, chrome::kDesktopFore,
               chrome::kDesktopBack);
  screen_.caret = Caret{};
  const Window* input = InputWindow();
  const Window* served = ServedByPopup();
  for (Window* window : z_order_) {
    if (window->GetImpl().Visible()) {
      window->GetImpl().Draw(screen_, window == input || window == served);
    }
  }
  backend_.Present(screen_);
  last_draw_ = backend_.Now();
}

void Desktop::Impl::NoteProgress() {
  if (backend_.Now() - last_draw_ >= kProgressInterval) Draw();
}

Desktop::Desktop(Backend& backend)
    : backend_(backend), impl_(std::make_unique<Impl>(*this, backend)) {}

Desktop::~Desktop() = default;

void Desktop::Define(FormDefinition definition) {
  impl_->Define(std::move(definition));
}
Window& Desktop::Form(std::string_view name) {
  return impl_->Form(name);
}
Window& Desktop::LoadTransient(const FormDefinition& definition) {
  return impl_->LoadTransient(definition);
}
bool Desktop::IsLoaded(std::string_view name) const {
  return impl_->IsLoaded(name);
}
int Desktop::LoadedCount() const {
  return impl_->LoadedCount();
}
void Desktop::Show(Window& window) {
  impl_->Show(window);
}
void Desktop::ShowModal(Window& window) {
  impl_->ShowModal(window);
}
void Desktop::Hide(Window& window) {
  impl_->Hide(window);
}
void Desktop::Unload(Window& window) {
  impl_->Unload(window);
}
void Desktop::Run() {
  impl_->RunUntil([this] { return impl_->LoadedCount() == 0; });
}
void Desktop::NoteProgress() {
  impl_->NoteProgress();
}

}  // namespace forms
