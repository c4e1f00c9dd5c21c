#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <memory>
#include <vector>

#include "gfx/framebuffer.h"
#include "gfx/scaler.h"

namespace velmora {

// The window's pixels on X11 through shared-memory images of the host's own,
// with no round trip per frame: a put is sent and the host goes on. The
// images only stage what is sent (every put is expanded from the frame just
// before), so the host waits only before writing where the server may still
// be reading an earlier put.
// - A large change goes out in bands of the window-sized image, each put
//   answered by a completion event, so that the next frame's band waits only
//   for the same band of the frame before and is expanded while the server
//   copies the others.
// - A small one (the clock) goes through a ring of small boxes in a second
//   segment, without completion events (they would wake the idle program);
//   a box reused before anything from the server said its put was done
//   costs one round trip.
class X11Presenter {
 public:
  // Null when the server's shared memory cannot be used from here (no
  // MIT-SHM, a remote display, a segment refused) or the window's visual has
  // no colour masks or pixels of other than 2 or 4 bytes: PlainPresenter
  // presents then. The image is made at the window's size `width` x `height`.
  static std::unique_ptr<X11Presenter> Open(Display* display, Window window, int width, int height);
  ~X11Presenter();
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  // Shows `changed` of `frame`, or the whole window when `whole`, in the
  // window now `width` x `height` (another size is another image, drawn
  // whole). False when no image of that size could be made: the caller
  // presents some other way from then on.
  bool Present(const FrameImage& frame, const Box& changed, bool whole, int width, int height);

 private:
  // A shared-memory segment attached on both sides, and the puts from it
  // the server may not have finished: where they read (window pixels of the
  // window-sized image; bytes of the ring, as a row of height 1) and their
  // serials.
  struct Segment {
    XShmSegmentInfo info{};
    std::size_t bytes = 0;
    struct Put {
      Box read;
      unsigned long serial;
    };
    std::vector<Put> puts;
  };

  X11Presenter(Display* display, Window window, Visual* visual, int depth);
  bool Attach(Segment& segment, std::size_t bytes);
  void Detach(Segment& segment);
  bool MakeImage(int width, int height);
  void FreeImage();
  // Waits until no put from `segment` the server may still be reading
  // overlaps `rect`: for their completion events, or with `round_trip` for
  // the server's answer to a round trip.
  void WaitUntilRead(Segment& segment, const Box& rect, bool round_trip);
  void PutBands(const FrameImage& frame, const Box& box, bool whole);
  // A box of the window through the ring; false when it does not fit.
  bool PutThroughRing(const FrameImage& frame, const Box& box, const Box& rect);

  Display* display_;
  Window window_;
  Visual* visual_;
  int depth_;
  GC gc_ = nullptr;
  int completion_type_ = 0;
  TargetColors colors_;
  XImage* image_ = nullptr;
  Segment image_segment_;
  Segment ring_;
  std::size_t ring_next_ = 0;
};

}  // namespace velmora
