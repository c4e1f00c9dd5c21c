/*
 * Scales the game's frame into an image in this process's memory and sends the redrawn rectangle
 * to the window. Open checks the visual and makes a first image; Present makes another when the
 * window's size differs, scales into it and puts the part that changed. Xlib owns the XImage
 * struct while pixels_ owns its bytes, so MakeImage and FreeImage keep the two in step.
 */
#include "hosts/x11/plain_presenter.h"

#include <X11/Xutil.h>

#include <cstddef>
#include <cstdint>

#include "hosts/x11/display_loss.h"
#include "hosts/x11/visual_colors.h"

namespace velmora {

std::unique_ptr<PlainPresenter> PlainPresenter::Open(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!ReadMaskedVisual(display, window, attributes)) return nullptr;
  std::unique_ptr<PlainPresenter> presenter(
      new PlainPresenter(display, window, attributes.visual, attributes.depth));
  if (!presenter->MakeImage(attributes.width, attributes.height)) return nullptr;
  return presenter;
}

PlainPresenter::PlainPresenter(Display* display, Window window, Visual* visual, int depth)
    : display_(display), window_(window), visual_(visual), depth_(depth) {
  colors_ = VisualColors(visual);
  gc_ = XCreateGC(display_, window_, 0, nullptr);
}

PlainPresenter::~PlainPresenter() {
  FreeImage();
  XFreeGC(display_, gc_);
}

bool PlainPresenter::MakeImage(int width, int height) {
  FreeImage();
  // A stride of 0 has Xlib work out bytes_per_line from the width and the 32-bit padding: 321
  // pixels of 16 bits are 642 bytes, rounded up to 644. The buffer is sized from that stride, so
  // the image starts without data.
  image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                        static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (image_ == nullptr) return false;
  if (!DrawableImage(image_)) {
    FreeImage();
    return false;
  }
  pixels_.assign(static_cast<std::size_t>(image_->bytes_per_line) * height, 0);
  image_->data = pixels_.data();
  return true;
}

void PlainPresenter::FreeImage() {
  if (image_ == nullptr) return;
  // The pixels are not the image's to free.
  image_->data = nullptr;
  XDestroyImage(image_);
  image_ = nullptr;
}

void PlainPresenter::Present(const FrameImage& frame, const Box& changed, bool whole, int width,
                             int height) {
  if (DisplayLost()) return;
  if (image_ == nullptr || width != image_->width || height != image_->height) {
    if (!MakeImage(width, height)) return;
    // The new image holds zeros, so drawing the changed box alone would not fill it.
    whole = true;
  }
  const PixelTarget target{reinterpret_cast<std::uint8_t*>(image_->data), image_->bytes_per_line,
                           image_->bits_per_pixel / 8, image_->width, image_->height};
  const Box rect =
      whole ? ScaleFrame(frame, colors_, target) : ScaleFrameBox(frame, changed, colors_, target);
  if (rect.Empty()) return;
  XPutImage(display_, window_, gc_, image_, rect.x1, rect.y1, rect.x1, rect.y1,
            static_cast<unsigned>(rect.Width()), static_cast<unsigned>(rect.Height()));
  XFlush(display_);
}

}  // namespace velmora
