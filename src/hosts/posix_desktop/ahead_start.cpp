#include "hosts/posix_desktop/ahead_start.h"

#include <unistd.h>

#include "hosts/posix_desktop/held_stderr.h"

namespace velmora {

AheadStart::~AheadStart() {
  if (held_ >= 0) close(held_);
}

void AheadStart::BeginAhead() {
  if (tried_ahead_ || state_ != State::kIdle) return;
  tried_ahead_ = true;
  // A start that failed is tried again when graphics mode opens: the
  // display may have come up since, and if not, the failure is told in the
  // same words and at the same point.
  held_ = StartHeldBack([this] {
    Begin();
    if (state_ == State::kUp) StartMore();
    return state_ == State::kUp;
  });
  if (state_ != State::kUp) state_ = State::kIdle;
}

void AheadStart::Begin() {
  if (state_ != State::kIdle) return;
  state_ = Start(failure_) ? State::kUp : State::kFailed;
}

const char* AheadStart::Ready() {
  TellHeldStderr(held_);
  Begin();
  if (state_ == State::kUp) return nullptr;
  state_ = State::kIdle;
  return failure_;
}

void AheadStart::End() {
  if (state_ == State::kUp) Stop();
  state_ = State::kIdle;
}

}  // namespace velmora
