// SPDX-License-Identifier: MIT
#include "forms/terminal/input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <utility>

#include "codepage/ascii.h"

namespace forms::terminal {
namespace {

// Bytes taken in one read: a paste or keys typed far ahead arrive in few reads.
constexpr std::size_t kReadSize = 16384;

// The characters of a single-byte character set, by the locale; none for UTF-8.
std::optional<std::array<char32_t, 256>> SingleByteTable(std::string_view charset) {
  if (codepage::IsUtf8Charset(charset)) return std::nullopt;
  std::array<char32_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    const std::wint_t wide = btowc(byte);
    if (wide != WEOF) table[static_cast<std::size_t>(byte)] = static_cast<char32_t>(wide);
  }
  return table;
}

keys::Decoder MakeDecoder(std::string_view charset, std::vector<keys::KeyString> key_strings) {
  const auto table = SingleByteTable(charset);
  keys::Decoder decoder = table ? keys::Decoder(*table) : keys::Decoder();
  decoder.SetKeyStrings(std::move(key_strings));
  return decoder;
}

enum class ReadOutcome : std::uint8_t { kNothing, kRead, kGone };

}  // namespace

struct Input::State {
  int fd = -1;
  std::chrono::milliseconds escape_delay{0};
  keys::Decoder decoder;
  bool ended = false;
  std::chrono::milliseconds read_time{0};  // of the latest read that brought input
  std::array<char, kReadSize> bytes{};

  ReadOutcome Read(std::chrono::milliseconds wait);
};

Input::Input(int fd, std::string_view charset, std::vector<keys::KeyString> key_strings,
             std::chrono::milliseconds escape_delay)
    : state_(std::make_unique<State>()) {
  state_->fd = fd;
  state_->escape_delay = escape_delay;
  state_->decoder = MakeDecoder(charset, std::move(key_strings));
}

Input::~Input() = default;

bool Input::Ended() const {
  return state_->ended;
}

bool Input::HasEvent() const {
  return state_->decoder.HasEvents();
}

InputEvent Input::NextEvent() {
  InputEvent event = state_->decoder.NextEvent();
  event.time = state_->read_time;
  return event;
}

bool Input::ReadAvailable() {
  State& state = *state_;
  keys::Decoder& decoder = state.decoder;
  bool any = false;
  // Taken once for all the input this call reads; at least 1 ms, as 0 means "not stamped".
  state.read_time = std::max(std::chrono::milliseconds{1},
                             std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch()));
  for (;;) {
    // The rest of a sequence under way (or the key after an Esc) may be on its way.
    const std::chrono::milliseconds wait =
        decoder.AwaitsMoreBytes() ? state.escape_delay : std::chrono::milliseconds{0};
    const ReadOutcome outcome = state.Read(wait);
    if (outcome == ReadOutcome::kRead) {
      any = true;
      // Handed out at once; a sequence cut at the end of the read waits in the decoder.
      if (decoder.HasEvents()) return true;
      continue;
    }
    if (outcome == ReadOutcome::kGone) state.ended = true;
    decoder.Flush();
    return any || decoder.HasEvents();
  }
}

// One read of what the terminal has sent, into the decoder, after waiting up to `wait` for it.
// kGone at the end of file, or on EIO from a terminal that hung up.
ReadOutcome Input::State::Read(std::chrono::milliseconds wait) {
  pollfd p{fd, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&p, 1, static_cast<int>(wait.count()));
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return ReadOutcome::kNothing;
  if ((p.revents & POLLIN) == 0) {
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ? ReadOutcome::kGone
                                                             : ReadOutcome::kNothing;
  }
  ssize_t got = 0;
  do {
    got = read(fd, bytes.data(), bytes.size());
  } while (got < 0 && errno == EINTR);
  if (got > 0) {
    decoder.Feed(std::string_view(bytes.data(), static_cast<std::size_t>(got)));
    return ReadOutcome::kRead;
  }
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadOutcome::kNothing;
  return ReadOutcome::kGone;
}

}  // namespace forms::terminal
