// SPDX-License-Identifier: MIT
#include "forms/window.h"

#include <algorithm>
#include <stdexcept>

#include "forms/desktop.h"
#include "forms/desktop_impl.h"
#include "forms/window_impl.h"

namespace forms {
namespace {

// Builds a window from its form definition and carries out the public Window calls by passing them
// to Window::Impl. Construction makes and places the controls, checks each event binding against
// them, finds the cancel button and sets the first focus; the controls come first because the
// later steps search them. Afterwards a control raises an event through its ControlContext, and
// Fire looks it up by name and runs the bound procedure with the window pinned. The loaded,
// visible and state members decide whether and where the window appears.
std::unique_ptr<Control> MakeControl(ControlContext& window, const ControlLayout& layout,
                                     Color fore) {
  switch (layout.kind) {
    case ControlKind::kLabel:
      return std::make_unique<Label>(window, layout, fore);
    case ControlKind::kFrame:
      return std::make_unique<Frame>(window, layout, fore);
    case ControlKind::kCommandButton:
      return std::make_unique<CommandButton>(window, layout, fore);
    case ControlKind::kListBox:
      return std::make_unique<ListBox>(window, layout, fore);
    case ControlKind::kTextBox:
      return std::make_unique<TextBox>(window, layout, fore);
    case ControlKind::kOptionButton:
      return std::make_unique<OptionButton>(window, layout, fore);
    case ControlKind::kMenuEntry:
      return std::make_unique<MenuEntry>(window, layout, fore);
  }
  throw std::logic_error("unknown control kind");
}

// Whether a control of the kind raises the event: what an event table may bind to it.
bool Raises(ControlKind kind, Event event) {
  switch (event) {
    case Event::kLoad:
      // Load belongs to the window itself and is fired with a null control, so a binding that
      // names a control for it could never run.
      return false;
    case Event::kClick:
      return kind == ControlKind::kCommandButton || kind == ControlKind::kOptionButton ||
             kind == ControlKind::kMenuEntry;
    case Event::kDoubleClick:
      return kind == ControlKind::kListBox;
  }
  return false;
}

std::string_view EventName(Event event) {
  switch (event) {
    case Event::kLoad:
      return "Load";
    case Event::kClick:
      return "Click";
    case Event::kDoubleClick:
      return "DoubleClick";
  }
  return "?";
}

std::string Describe(std::string_view control, int index) {
  std::string text(control);
  // A negative index marks a single control and adds nothing: "Open" with 2 gives "Open(2)", with
  // -1 just "Open".
  if (index >= 0) text += "(" + std::to_string(index) + ")";
  return text;
}

}  // namespace

Window::Impl::Impl(Window& owner, Desktop& desk, const FormDefinition& definition,
                   bool is_transient)
    : self(owner),
      desktop(desk),
      name(definition.window.name),
      normal_rect(definition.window.rect),
      back(definition.window.back),
      fore(definition.window.fore),
      transient(is_transient),
      style(definition.window.style),
      has_min_max(definition.window.min_max_buttons),
      closable(definition.window.closable),
      title(definition.window.title),
      on_close_(definition.window.on_close),
      on_help_(definition.window.on_help),
      state_(definition.window.state) {
  BuildControls(definition);
  for (const auto& binding : definition.events) {
    CheckBinding(binding);
    // The name is copied into a string of its own, so the table does not depend on the
    // definition's text after construction.
    events_.push_back({std::string(binding.control), binding.event, binding.procedure});
  }
  if (!definition.window.cancel_button.empty()) {
    // Get throws when the button is missing or of another kind, so a wrong name in the definition
    // stops the window from being built.
    cancel_ = &Get<CommandButton>(definition.window.cancel_button, definition.window.cancel_index,
                                  ControlKind::kCommandButton);
  }
  // A loaded window starts on its first tab stop.
  FocusFirstStop();
}

// A binding that could never run is a mistake of the event table, told when the window loads
// (and so by any test that loads it) rather than found as a button that does nothing.
void Window::Impl::CheckBinding(const EventBinding& binding) const {
  const std::string what = std::string(EventName(binding.event)) + " of " +
                           (binding.control.empty() ? "the window" : std::string(binding.control)) +
                           " in window " + name;
  // An empty control name stands for the window, which accepts Load and nothing else.
  if (binding.control.empty()) {
    if (binding.event != Event::kLoad) throw std::logic_error(what + ": no window event");
    return;
  }
  // The index plays no part: one binding by name serves all elements of a control array, and the
  // procedure is told which one raised the event.
  const bool raised = std::any_of(controls_.begin(), controls_.end(), [&](const auto& c) {
    return c->Name() == binding.control && Raises(c->Kind(), binding.event);
  });
  if (raised) return;
  // This second search only chooses the wording of the error.
  const bool named = std::any_of(controls_.begin(), controls_.end(),
                                 [&](const auto& c) { return c->Name() == binding.control; });
  throw std::logic_error(what + (named ? ": the control never raises it" : ": no such control"));
}

// Places every control in client-area cells (a frame's controls inside its border) and orders
// them so that each frame is drawn before what it holds.
void Window::Impl::BuildControls(const FormDefinition& definition) {
  std::vector<std::unique_ptr<Control>> made;
  for (const auto& layout : definition.controls)
    made.push_back(MakeControl(*this, layout, fore));

  // -1 marks a control not placed yet; from 0 up the value is its nesting depth, and its bounds
  // are final.
  std::vector<int> depth(made.size(), -1);
  // A lambda cannot name itself, so it is handed itself as an argument in order to recurse.
  auto resolve = [&](auto& self_ref, std::size_t i, int guard) -> void {
    if (depth[i] >= 0) return;
    // A chain of containers without a loop is no longer than the number of controls, so a deeper
    // call proves a loop. Two frames holding each other are visited at guard 0, 1 and 2, and the
    // visit at 3 throws.
    if (guard > static_cast<int>(made.size())) throw std::logic_error("frames hold each other");
    Control& control = *made[i];
    const ControlLayout& layout = definition.controls[i];
    Rect bounds{layout.top, layout.left, layout.height, layout.width};
    if (layout.container.empty()) {
      depth[i] = 0;
    } else {
      const auto frame = std::find_if(made.begin(), made.end(), [&](const auto& c) {
        return c->Kind() == ControlKind::kFrame && c->Name() == layout.container;
      });
      if (frame == made.end()) {
        throw std::logic_error("no frame " + std::string(layout.container) + " for " +
                               Describe(layout.name, layout.index));
      }
      const auto f = static_cast<std::size_t>(frame - made.begin());
      // The frame must be placed first, since its final bounds are the origin for this control;
      // its depth is needed below as well.
      self_ref(self_ref, f, guard + 1);
      const Rect outer = made[f]->Bounds();
      // The extra 1 steps over the frame's border: in a frame at top 2, left 4, a control laid out
      // at 0, 1 lands at 3, 6.
      bounds.top += outer.top + 1;
      bounds.left += outer.left + 1;
      depth[i] = depth[f] + 1;
    }
    control.SetBounds(bounds);
  };
  for (std::size_t i = 0; i < made.size(); ++i)
    resolve(resolve, i, 0);

  std::vector<std::size_t> order(made.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  // Being stable, the sort keeps the layout's order among controls of equal depth: depths 1, 0, 0
  // give the order 1, 2, 0. Indices are sorted instead of the controls because depth is looked up
  // by layout position.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return depth[a] < depth[b]; });
  for (const std::size_t i : order)
    controls_.push_back(std::move(made[i]));
}

void Window::Impl::Show() {
  if (loaded_) visible_ = true;
}

// A window shown again starts on its first tab stop, as it did when it was loaded.
void Window::Impl::Hide() {
  // Hiding a window that is already hidden leaves its focus alone, so a focus the program set in
  // the meantime survives.
  if (visible_) FocusFirstStop();
  visible_ = false;
}

void Window::Impl::Unload() {
  // Only the flags change; the controls stay, because a procedure of this window may still be
  // running.
  loaded_ = false;
  visible_ = false;
}

void Window::Impl::SetState(WindowState state) {
  switch (state) {
    case WindowState::kMinimized:
      Run(WindowCommand::kMinimize);
      break;
    case WindowState::kMaximized:
      Run(WindowCommand::kMaximize);
      break;
    case WindowState::kNormal:
      state_ = WindowState::kNormal;
      break;
  }
}

// Worked out from the state on each call; normal_rect is never overwritten, so a window set back
// to normal regains its place.
Rect Window::Impl::Outer() const {
  switch (state_) {
    case WindowState::kMaximized:
      return Rect{0, 0, Screen::kRows, Screen::kCols};
    case WindowState::kMinimized:
      return desktop.GetImpl().StripRect(*this);
    case WindowState::kNormal:
      break;
  }
  return normal_rect;
}

Rect Window::Impl::Client() const {
  // The border takes one cell on each side: 10 rows by 30 columns leave 8 by 28. A window too
  // small for that gets an empty area, not a negative size.
  const Rect outer = Outer();
  return Rect{outer.top + 1, outer.left + 1, std::max(0, outer.height - 2),
              std::max(0, outer.width - 2)};
}

bool Window::Impl::Contains(int row, int col) const {
  const Rect r = Outer();
  // The far edges are exclusive: top 2 with height 3 covers rows 2, 3 and 4.
  return row >= r.top && row < r.top + r.height && col >= r.left && col < r.left + r.width;
}

void Window::Impl::Fire(const Control* control, Event event, int index) {
  // A null control becomes the empty name, which is how the table records the window's own
  // bindings.
  const std::string_view wanted = control != nullptr ? std::string_view(control->Name()) : "";
  for (const auto& binding : events_) {
    // An entry without a procedure is passed over and the search goes on; the first match that has
    // one runs, and later matches are ignored.
    if (binding.event != event || binding.control != wanted || !binding.procedure) continue;
    // Keeps the busy count raised during the call, and lowers it even if the procedure throws.
    WindowPin pin(*this);
    binding.procedure(index);
    return;
  }
}

std::chrono::milliseconds Window::Impl::EventTime() const {
  return desktop.GetImpl().EventTime();
}

std::uint64_t Window::Impl::EventNumber() const {
  return desktop.GetImpl().EventNumber();
}

void Window::Impl::Beep() {
  desktop.GetBackend().Beep();
}

void Window::Impl::Raise(const Control& control, Event event) {
  Fire(&control, event, control.Index());
}

bool Window::Impl::Owns(const Control& control) const {
  // Compares addresses, so a control of the same name in another window does not count.
  return std::any_of(controls_.begin(), controls_.end(),
                     [&](const auto& c) { return c.get() == &control; });
}

Control* Window::Impl::Find(std::string_view control, int index) const {
  for (const auto& c : controls_) {
    if (c->Name() == control && c->Index() == index) return c.get();
  }
  return nullptr;
}

// The kind test guards the cast, since static_cast checks nothing at run time; a caller must
// therefore pass the kind that belongs to T.
template <typename T>
T& Window::Impl::Get(std::string_view control, int index, ControlKind kind) const {
  Control* found = Find(control, index);
  if (found == nullptr || found->Kind() != kind) {
    throw std::logic_error("window " + name + " has no such control " + Describe(control, index));
  }
  return static_cast<T&>(*found);
}

// Impl keeps a reference to this object, which stays valid because a Window can be neither copied
// nor moved.
Window::Window(Desktop& desktop, const FormDefinition& definition, bool transient)
    : impl_(std::make_unique<Impl>(*this, desktop, definition, transient)) {}

// Defaulted here because the unique_ptr needs the complete Impl to delete it, and window.h only
// declares that class.
Window::~Window() = default;

const std::string& Window::Name() const {
  return impl_->name;
}
const std::string& Window::Title() const {
  return impl_->title;
}

void Window::SetTitle(std::string title) {
  impl_->title = std::move(title);
  // A window that is not visible has no title on the screen to bring up to date.
  if (impl_->Visible()) impl_->desktop.NoteProgress();
}

WindowState Window::State() const {
  return impl_->State();
}

void Window::SetState(WindowState state) {
  impl_->SetState(state);
}

bool Window::Visible() const {
  return impl_->Visible();
}

Label& Window::GetLabel(std::string_view name, int index) {
  return impl_->Get<Label>(name, index, ControlKind::kLabel);
}
CommandButton& Window::GetButton(std::string_view name, int index) {
  return impl_->Get<CommandButton>(name, index, ControlKind::kCommandButton);
}
ListBox& Window::GetListBox(std::string_view name, int index) {
  return impl_->Get<ListBox>(name, index, ControlKind::kListBox);
}
TextBox& Window::GetTextBox(std::string_view name, int index) {
  return impl_->Get<TextBox>(name, index, ControlKind::kTextBox);
}
OptionButton& Window::GetOption(std::string_view name, int index) {
  return impl_->Get<OptionButton>(name, index, ControlKind::kOptionButton);
}

void Window::SetFocus(Control& control) {
  impl_->Focus(control, FocusReason::kProgram);
}

Control* Window::Focused() const {
  return impl_->Focused();
}

}  // namespace forms
