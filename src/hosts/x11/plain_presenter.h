#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <vector>

#include "gfx/framebuffer.h"
#include "gfx/scaler.h"

namespace velmora {

// The window's pixels where the server's shared memory cannot be had (no
// MIT-SHM, a remote display): an image in the host's own memory, the
// changed box of it sent over the connection with each present.
class PlainPresenter {
 public:
  // Null when the window's visual has no colour masks or pixels of other
  // than 2 or 4 bytes.
  static std::unique_ptr<PlainPresenter> Open(Display* display, Window window);
  ~PlainPresenter();
  PlainPresenter(const PlainPresenter&) = delete;
  PlainPresenter& operator=(const PlainPresenter&) = delete;

  // Shows `changed` of `frame`, or the whole window when `whole`, in the
  // window now `width` x `height` (another size is drawn whole).
  void Present(const FrameImage& frame, const Box& changed, bool whole, int width, int height);

 private:
  PlainPresenter(Display* display, Window window, Visual* visual, int depth);
  bool MakeImage(int width, int height);
  void FreeImage();

  Display* display_;
  Window window_;
  Visual* visual_;
  int depth_;
  GC gc_ = nullptr;
  TargetColors colors_;
  XImage* image_ = nullptr;
  std::vector<char> pixels_;
};

}  // namespace velmora
