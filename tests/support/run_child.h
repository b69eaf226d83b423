// Starts a planned child and waits for its end as the program does, doing
// `on_stop` at each stop before the child goes on.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/dos/child_programs.h"

namespace lk::testing {

inline int RunToEnd(platform::ChildPrograms& children, const platform::ChildCommand& plan,
                    const std::function<void()>& on_stop = {}) {
  const std::unique_ptr<platform::Child> child = children.Start(plan);
  for (;;) {
    if (const std::optional<int> status = child->Wait()) return *status;
    if (on_stop) on_stop();
    child->Continue();
  }
}

}  // namespace lk::testing
