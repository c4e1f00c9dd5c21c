#include "hosts/x11/x11_presenter.h"

#include <X11/Xutil.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "hosts/posix_desktop/console.h"
#include "hosts/posix_desktop/page_prefault.h"
#include "hosts/x11/display_loss.h"
#include "hosts/x11/visual_colors.h"

namespace velmora {
namespace {

// A frame goes out in bands of about this many bytes, at least two, each
// sent as soon as it is expanded: the server copies one band while the next
// is expanded, and the next frame's first band waits only for the server to
// have copied this frame's first.
constexpr std::size_t kBandBytes = 512u << 10;
constexpr int kMinBands = 2;
// The ring of small boxes: the clock's box at scale 4 four times over.
constexpr std::size_t kRingBytes = std::size_t{256} * 1024;
constexpr std::size_t kRingBoxBytes = kRingBytes / 4;
// A server that does not finish a put in this time is not waited for.
constexpr int kCompletionWaitMs = 2000;

bool LocalDisplay(Display* display) {
  const char* name = DisplayString(display);
  return name[0] == ':' || std::strncmp(name, "unix:", 5) == 0;
}

// The image record of `width` x `height` pixels at `pixels` in a segment;
// the record is freed with FreeRecord, the pixels stay the segment's.
XImage* MakeRecord(Display* display, Visual* visual, int depth, XShmSegmentInfo* info, char* pixels,
                   int width, int height) {
  XImage* image =
      XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, info,
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image != nullptr) image->data = pixels;
  return image;
}

void FreeRecord(XImage* image) {
  // The pixels and the segment record are not the image's to free.
  image->data = nullptr;
  image->obdata = nullptr;
  XDestroyImage(image);
}

}  // namespace

std::unique_ptr<X11Presenter> X11Presenter::Open(Display* display, Window window, int width,
                                                 int height) {
  if (XShmQueryExtension(display) == False || !LocalDisplay(display)) return nullptr;
  XWindowAttributes attributes{};
  if (!ReadMaskedVisual(display, window, attributes)) return nullptr;
  std::unique_ptr<X11Presenter> presenter(
      new X11Presenter(display, window, attributes.visual, attributes.depth));
  if (!presenter->Attach(presenter->ring_, kRingBytes)) return nullptr;
  if (!presenter->MakeImage(width, height)) return nullptr;
  return presenter;
}

X11Presenter::X11Presenter(Display* display, Window window, Visual* visual, int depth)
    : display_(display), window_(window), visual_(visual), depth_(depth) {
  colors_ = VisualColors(visual);
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  completion_type_ = XShmGetEventBase(display_) + ShmCompletion;
}

X11Presenter::~X11Presenter() {
  FreeImage();
  Detach(ring_);
  // Only queued, never sent by itself: on a failed connection Xlib drops it,
  // and the GC's own memory goes either way.
  XFreeGC(display_, gc_);
}

bool X11Presenter::Attach(Segment& segment, std::size_t bytes) {
  segment = {};
  segment.info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment.info.shmid < 0) return false;
  void* pixels = shmat(segment.info.shmid, nullptr, 0);
  if (pixels == reinterpret_cast<void*>(-1)) {
    shmctl(segment.info.shmid, IPC_RMID, nullptr);
    segment = {};
    return false;
  }
  segment.info.shmaddr = static_cast<char*>(pixels);
  segment.info.readOnly = False;
  bool refused = true;
  {
    ToleratedErrors tolerated(display_);
    refused = XShmAttach(display_, &segment.info) == False || tolerated.Refused();
  }
  // Removed once both sides hold it, the segment goes with the last process
  // detached from it, however the program ends.
  shmctl(segment.info.shmid, IPC_RMID, nullptr);
  if (refused || DisplayLost()) {
    shmdt(pixels);
    segment = {};
    return false;
  }
  segment.bytes = bytes;
  return true;
}

void X11Presenter::Detach(Segment& segment) {
  if (segment.info.shmaddr == nullptr) return;
  if (!DisplayLost()) {
    WaitUntilRead(segment, {0, 0, 1 << 30, 1 << 30}, true);
    XShmDetach(display_, &segment.info);
    // The server detaches when it handles the request; the memory stays
    // until then whatever this process does.
    XFlush(display_);
  }
  shmdt(segment.info.shmaddr);
  segment = {};
}

bool X11Presenter::MakeImage(int width, int height) {
  FreeImage();
  image_ = MakeRecord(display_, visual_, depth_, &image_segment_.info, nullptr, width, height);
  if (image_ == nullptr) return false;
  const std::size_t bytes = static_cast<std::size_t>(image_->bytes_per_line) * height;
  if (!DrawableImage(image_) || !Attach(image_segment_, bytes)) {
    FreeRecord(image_);
    image_ = nullptr;
    return false;
  }
  image_->data = image_segment_.info.shmaddr;
  PrefaultPages(image_->data, bytes);
  return true;
}

void X11Presenter::FreeImage() {
  if (image_ == nullptr) return;
  Detach(image_segment_);
  FreeRecord(image_);
  image_ = nullptr;
}

void X11Presenter::WaitUntilRead(Segment& segment, const Box& rect, bool round_trip) {
  unsigned long last = 0;
  for (const Segment::Put& put : segment.puts) {
    if (Overlap(put.read, rect)) last = std::max(last, put.serial);
  }
  // A reply or event read off the connection by anyone (SDL's event loop
  // too) moves the last request known processed past what came before it.
  if (last != 0 && LastKnownRequestProcessed(display_) < last && round_trip) {
    XSync(display_, False);
  }
  const std::int64_t deadline = MonotonicMs() + kCompletionWaitMs;
  while (last != 0 && LastKnownRequestProcessed(display_) < last && !DisplayLost()) {
    XEvent event;
    if (XCheckTypedEvent(display_, completion_type_, &event) == True) continue;
    const std::int64_t left_ms = deadline - MonotonicMs();
    if (left_ms <= 0) break;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left_ms));
  }
  const unsigned long processed = LastKnownRequestProcessed(display_);
  std::erase_if(segment.puts, [&](const Segment::Put& put) {
    return put.serial <= processed || (put.serial <= last && Overlap(put.read, rect));
  });
}

void X11Presenter::PutBands(const FrameImage& frame, const Box& box, bool whole) {
  const PixelTarget target{reinterpret_cast<std::uint8_t*>(image_->data), image_->bytes_per_line,
                           image_->bits_per_pixel / 8, image_->width, image_->height};
  if (whole) {
    WaitUntilRead(image_segment_, Box::OfSize(0, 0, target.width, target.height), false);
    FillBorders(colors_, target);
  }
  const std::size_t frame_bytes = static_cast<std::size_t>(image_->bytes_per_line) * target.height;
  const int bands = std::max<int>(kMinBands, static_cast<int>(frame_bytes / kBandBytes));
  const int band_rows = (kScreenHeight + bands - 1) / bands;
  bool first = true;
  for (int top = box.y1; top <= box.y2; top += band_rows) {
    const Box rows{box.x1, top, box.x2, std::min(top + band_rows - 1, box.y2)};
    Box put = WindowBox(rows, target.width, target.height);
    if (put.Empty()) continue;
    if (whole) {
      // The borders beside, above and below the frame go with its bands.
      const int y1 = first ? 0 : put.y1;
      const int y2 = rows.y2 == box.y2 ? target.height - 1 : put.y2;
      put = {0, y1, target.width - 1, y2};
    }
    first = false;
    WaitUntilRead(image_segment_, put, false);
    ScaleFrameBox(frame, rows, colors_, target);
    XShmPutImage(display_, window_, gc_, image_, put.x1, put.y1, put.x1, put.y1,
                 static_cast<unsigned>(put.Width()), static_cast<unsigned>(put.Height()), True);
    image_segment_.puts.push_back({put, NextRequest(display_) - 1});
    XFlush(display_);
  }
}

bool X11Presenter::PutThroughRing(const FrameImage& frame, const Box& box, const Box& rect) {
  const int bytes_per_pixel = image_->bits_per_pixel / 8;
  const int pitch = (rect.Width() * bytes_per_pixel + 3) & ~3;
  const std::size_t bytes = static_cast<std::size_t>(pitch) * rect.Height();
  if (bytes > kRingBoxBytes) return false;
  if (ring_next_ + bytes > ring_.bytes) ring_next_ = 0;
  // The ring's bytes it takes, as a box one row high.
  const Box read = Box::OfSize(static_cast<int>(ring_next_), 0, static_cast<int>(bytes), 1);
  WaitUntilRead(ring_, read, true);
  char* pixels = ring_.info.shmaddr + ring_next_;
  XImage* image =
      MakeRecord(display_, visual_, depth_, &ring_.info, pixels, rect.Width(), rect.Height());
  if (image == nullptr) return false;
  if (image->bytes_per_line != pitch) {
    FreeRecord(image);
    return false;
  }
  const PixelTarget target{reinterpret_cast<std::uint8_t*>(pixels),
                           pitch,
                           bytes_per_pixel,
                           image_->width,
                           image_->height,
                           rect.x1,
                           rect.y1};
  ScaleFrameBox(frame, box, colors_, target);
  XShmPutImage(display_, window_, gc_, image, 0, 0, rect.x1, rect.y1,
               static_cast<unsigned>(rect.Width()), static_cast<unsigned>(rect.Height()), False);
  ring_.puts.push_back({read, NextRequest(display_) - 1});
  XFlush(display_);
  FreeRecord(image);
  ring_next_ += bytes;
  return true;
}

bool X11Presenter::Present(const FrameImage& frame, const Box& changed, bool whole, int width,
                           int height) {
  if (DisplayLost()) return true;
  if (image_ == nullptr || width != image_->width || height != image_->height) {
    if (!MakeImage(width, height)) return false;
    whole = true;
  }
  if (whole) {
    PutBands(frame, kWholeScreen, true);
    return true;
  }
  const Box rect = WindowBox(changed, width, height);
  if (rect.Empty()) return true;
  if (!PutThroughRing(frame, changed, rect)) PutBands(frame, changed, false);
  return true;
}

}  // namespace velmora
