// The text window, dialog and menu toolkit. Its state is one plain object, a
// Toolkit over the Machine; every operation is a free function taking it and
// keeping the name the program knows it by (OpenWindow, ShowAlert, PollMenu,
// MenuChoice, ...). All drawing goes to the Machine's video memory and all
// input comes from its keyboard buffer and mouse, so the same code runs on the
// terminal and on the headless test platform. Including this header gives the
// whole toolkit.
#pragma once

#include <string>

#include "platform/machine/machine.h"
#include "platform/toolkit/alert.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/dialog.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/mouse.h"
#include "platform/toolkit/toolkit_types.h"
#include "platform/toolkit/window.h"

namespace lk::platform {

struct Toolkit {
  // The lifetime of `machine` must exceed that of the toolkit.
  explicit Toolkit(Machine& m) : machine(m) {}
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  Machine& machine;
  WindowTable windows;
  ControlTable controls;
  DialogEvent event;
  MenuSystem menus;
  MouseRecord mouse;

  Screen& screen() { return machine.screen(); }
};

// Prints a fatal message at the screen's cursor and ends the program.
[[noreturn]] void ToolkitFatal(Toolkit& tk, std::string_view message);

// The wait of the modal boxes (alerts, list boxes): the next key, or else the
// mouse's state, goes to the box until its OnKey or OnMouse gives an answer
// (0 or more).
template <class Box>
int AwaitAnswer(Toolkit& tk, Box& box) {
  while (true) {
    const std::string key = tk.machine.InKey();
    const int answer = key.empty() ? box.OnMouse(ReadMouseAtRest(tk)) : box.OnKey(key);
    if (answer >= 0) return answer;
  }
}

}  // namespace lk::platform
