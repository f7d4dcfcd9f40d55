// SPDX-License-Identifier: MIT
#include "forms/testing/driver.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "codepage/codepage.h"
#include "forms/key_decoder.h"
#include "forms/screen_placement.h"
#include "forms/testing/scripted_backend.h"

namespace forms::testing {
namespace {

using std::chrono::milliseconds;

// Steps are this far apart on the program's clock, so that two steps never make a double click
// and long work after a step may draw its progress once.
constexpr milliseconds kStepInterval{1000};
// Events within one step (a click's press and release, the two clicks of a double click).
constexpr milliseconds kEventInterval{50};

InputEvent MouseAt(MouseAction action, int row, int col) {
  InputEvent event;
  event.type = InputEvent::Type::kMouse;
  event.mouse = MouseEvent{action, row, col, 1};
  return event;
}

}  // namespace

class Driver::Impl : public Backend {
 public:
  explicit Impl(milliseconds patience) : patience_(patience) {}
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Starts the program on a thread of its own, which shares the ownership of the Impl so that a
  // program left running keeps its backend, and waits until it first asks for input.
  static void Start(const std::shared_ptr<Impl>& self, std::function<int(Backend&)> program) {
    self->thread_ = std::thread([self, program = std::move(program)] { self->Main(program); });
    std::unique_lock lock(self->mutex_);
    try {
      self->Await(lock, "its start", [&] { return self->finished_ || self->waiting_; });
    } catch (...) {
      self->thread_.detach();
      throw;
    }
  }

  // Ends the input and waits for the program to end; one that does not is left to itself.
  void Stop() {
    std::unique_lock lock(mutex_);
    ended_ = true;
    changed_.notify_all();
    const bool ended = changed_.wait_for(lock, patience_, [this] { return finished_; });
    lock.unlock();
    if (ended) {
      thread_.join();
    } else {
      thread_.detach();
    }
  }

  // Hands the events to the program and waits until it has taken them all and waits again.
  void Step(std::vector<InputEvent> events, std::string_view step) {
    std::unique_lock lock(mutex_);
    if (finished_) return;
    for (auto& event : events) {
      event.time = now_;
      now_ += kEventInterval;
      queue_.push_back(event);
    }
    changed_.notify_all();
    Await(lock, step, [this] { return finished_ || (queue_.empty() && waiting_); });
    now_ += kStepInterval;
  }

  // Ends the input and waits until the program has ended, or has been told twice that the
  // input is over and still asks for more.
  void End() {
    std::unique_lock lock(mutex_);
    ended_ = true;
    const int told = ends_told_;
    changed_.notify_all();
    Await(lock, "EndInput()", [this, told] { return finished_ || ends_told_ >= told + 2; });
  }

  // The backend side, on the program's thread.
  InputEvent WaitEvent() override {
    std::unique_lock lock(mutex_);
    waiting_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !queue_.empty() || ended_; });
    if (queue_.empty()) {
      // Keeps waiting_ set: a program that goes on asking is waiting for input that never comes.
      ++ends_told_;
      changed_.notify_all();
      InputEvent ended;
      ended.type = InputEvent::Type::kInputEnded;
      return ended;
    }
    waiting_ = false;
    InputEvent event = queue_.front();
    queue_.pop_front();
    if (event.type == InputEvent::Type::kResize && !sizes_.empty()) {
      shown_ = PlaceScreen(sizes_.front().first, sizes_.front().second).fits;
      sizes_.pop_front();
    }
    return event;
  }

  bool InputPending() override {
    std::lock_guard lock(mutex_);
    return !queue_.empty();
  }

  // Each resize event takes the next size when the program takes the event.
  void StepResize(int rows, int cols, std::string_view step) {
    {
      std::lock_guard lock(mutex_);
      sizes_.emplace_back(rows, cols);
    }
    InputEvent resize;
    resize.type = InputEvent::Type::kResize;
    Step({resize}, step);
  }

  bool ScreenShown() override {
    std::lock_guard lock(mutex_);
    return shown_;
  }

  void Present(const Screen& screen) override {
    std::lock_guard lock(mutex_);
    screen_ = screen;
    ++presents_;
  }

  void Beep() override {
    std::lock_guard lock(mutex_);
    ++beeps_;
  }

  milliseconds Now() override {
    std::lock_guard lock(mutex_);
    return now_;
  }

  const Screen& Cells() const { return screen_; }
  bool Finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
  }
  int ExitStatus() const {
    std::lock_guard lock(mutex_);
    if (!finished_) throw std::logic_error("the program is still running");
    if (error_) std::rethrow_exception(error_);
    return status_;
  }
  int Presents() const {
    std::lock_guard lock(mutex_);
    return presents_;
  }
  int Beeps() const {
    std::lock_guard lock(mutex_);
    return beeps_;
  }

 private:
  // Waits until `done` holds, for as long as the patience lasts; then the step fails.
  template <typename Done>
  void Await(std::unique_lock<std::mutex>& lock, std::string_view step, Done done) {
    if (changed_.wait_for(lock, patience_, done)) return;
    throw std::runtime_error("the program did not come back to wait for input within " +
                             std::to_string(patience_.count()) + " ms of " + std::string(step));
  }

  void Main(const std::function<int(Backend&)>& program) {
    int status = 0;
    std::exception_ptr error;
    try {
      status = program(*this);
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    status_ = status;
    error_ = error;
    finished_ = true;
    changed_.notify_all();
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<InputEvent> queue_;
  std::deque<std::pair<int, int>> sizes_;  // of the resize events queued, in order
  bool shown_ = true;
  bool waiting_ = false;
  bool ended_ = false;
  int ends_told_ = 0;
  bool finished_ = false;
  int status_ = 0;
  std::exception_ptr error_;
  Screen screen_;
  int presents_ = 0;
  int beeps_ = 0;
  milliseconds now_{0};
  const milliseconds patience_;
  std::thread thread_;
};

Driver::Driver(std::function<int(Backend&)> program, milliseconds patience)
    : impl_(std::make_shared<Impl>(patience)) {
  Impl::Start(impl_, std::move(program));
}

Driver::~Driver() {
  impl_->Stop();
}

namespace {

InputEvent KeyNamed(std::string_view name) {
  const auto key = ParseKey(name);
  if (!key) throw std::invalid_argument("unknown key name " + std::string(name));
  InputEvent event;
  event.type = InputEvent::Type::kKey;
  event.key = *key;
  return event;
}

std::string Place(int row, int col) {
  std::string place = "(";
  place.append(std::to_string(row)).append(", ").append(std::to_string(col)).append(")");
  return place;
}

}  // namespace

Driver& Driver::Key(std::string_view name) {
  std::string step = "Key(\"";
  step.append(name).append("\")");
  impl_->Step({KeyNamed(name)}, step);
  return *this;
}

Driver& Driver::Keys(std::initializer_list<std::string_view> names) {
  std::vector<InputEvent> keys;
  std::string step = "Keys(";
  for (const std::string_view name : names) {
    keys.push_back(KeyNamed(name));
    step.append(step.size() > 5 ? ", \"" : "\"").append(name).append("\"");
  }
  step.append(")");
  impl_->Step(std::move(keys), step);
  return *this;
}

Driver& Driver::Type(std::string_view utf8) {
  std::vector<InputEvent> keys;
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t ch = 0;
    // A byte that starts no character goes on alone, and KeyNamed refuses it.
    const std::size_t length = std::max<std::size_t>(codepage::DecodeUtf8(utf8, i, ch), 1);
    keys.push_back(KeyNamed(utf8.substr(i, length)));
    i += length;
  }
  std::string step = "Type(\"";
  step.append(utf8).append("\")");
  impl_->Step(std::move(keys), step);
  return *this;
}

Driver& Driver::Paste(std::string_view utf8) {
  keys::Decoder decoder;
  decoder.Feed("\033[200~");
  decoder.Feed(utf8);
  decoder.Feed("\033[201~");
  std::vector<InputEvent> events;
  while (decoder.HasEvents())
    events.push_back(decoder.NextEvent());
  std::string name = "Paste(\"";
  name.append(utf8).append("\")");
  impl_->Step(std::move(events), name);
  return *this;
}

Driver& Driver::Click(int row, int col) {
  impl_->Step({MouseAt(MouseAction::kPress, row, col), MouseAt(MouseAction::kRelease, row, col)},
              "Click" + Place(row, col));
  return *this;
}

Driver& Driver::DoubleClick(int row, int col) {
  return DoubleClick(row, col, row, col);
}

Driver& Driver::DoubleClick(int row, int col, int second_row, int second_col) {
  impl_->Step({MouseAt(MouseAction::kPress, row, col), MouseAt(MouseAction::kRelease, row, col),
               MouseAt(MouseAction::kPress, second_row, second_col),
               MouseAt(MouseAction::kRelease, second_row, second_col)},
              "DoubleClick" + Place(row, col));
  return *this;
}

Driver& Driver::PressMouse(int row, int col) {
  impl_->Step({MouseAt(MouseAction::kPress, row, col)}, "PressMouse" + Place(row, col));
  return *this;
}

Driver& Driver::ReleaseMouse(int row, int col) {
  impl_->Step({MouseAt(MouseAction::kRelease, row, col)}, "ReleaseMouse" + Place(row, col));
  return *this;
}

Driver& Driver::Wheel(int row, int col, bool down) {
  impl_->Step({MouseAt(down ? MouseAction::kWheelDown : MouseAction::kWheelUp, row, col)},
              "Wheel" + Place(row, col));
  return *this;
}

Driver& Driver::Resize(int rows, int cols) {
  impl_->StepResize(rows, cols, "Resize" + Place(rows, cols));
  return *this;
}

Driver& Driver::EndInput() {
  impl_->End();
  return *this;
}

const Screen& Driver::Cells() const {
  return impl_->Cells();
}
Cell Driver::At(int row, int col) const {
  return impl_->Cells().At(row, col);
}
std::string Driver::Row(int row) const {
  return RowText(impl_->Cells(), row);
}

std::string Driver::Row(int row, int col, int count) const {
  return codepage::CodePageToUtf8(impl_->Cells().RowBytes(row).substr(
      static_cast<std::size_t>(col), static_cast<std::size_t>(count)));
}

std::string Driver::Text() const {
  std::string text;
  for (int row = 0; row < Screen::kRows; ++row) {
    if (row > 0) text += '\n';
    text += Row(row);
  }
  return text;
}

bool Driver::Shows(std::string_view utf8) const {
  return Find(utf8).has_value();
}

std::optional<std::pair<int, int>> Driver::Find(std::string_view utf8) const {
  const std::string bytes = codepage::Utf8ToCodePage(utf8);
  if (bytes.empty()) return std::nullopt;
  for (int row = 0; row < Screen::kRows; ++row) {
    const auto at = impl_->Cells().RowBytes(row).find(bytes);
    if (at != std::string::npos) return std::pair{row, static_cast<int>(at)};
  }
  return std::nullopt;
}

bool Driver::Finished() const {
  return impl_->Finished();
}
int Driver::ExitStatus() const {
  return impl_->ExitStatus();
}
int Driver::Presents() const {
  return impl_->Presents();
}
int Driver::Beeps() const {
  return impl_->Beeps();
}

}  // namespace forms::testing
