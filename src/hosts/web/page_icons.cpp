// velmora2-page-icons: the page's icons for its manifest, DIR/icon-SIZE.png,
// drawn from the table the window's icon comes from. A build step run under
// node: the web build has no zlib of its own, node's compresses the PNGs.
//   node velmora2-page-icons.js DIR

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "hosts/shared/app_icon.h"

// Writes `size` x `size` pixels of 0xAARRGGBB as an 8-bit RGBA PNG; false
// when the file cannot be written.
EM_JS(bool, WriteIconPng, (const char* path, int size, const std::uint32_t* argb), {
  const fs = require('fs');
  const zlib = require('zlib');
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const pixel = HEAPU32[(argb >> 2) + y * size + x];
      const at = y * (size * 4 + 1) + 1 + x * 4;
      rows[at] = (pixel >>> 16) & 0xFF;
      rows[at + 1] = (pixel >>> 8) & 0xFF;
      rows[at + 2] = pixel & 0xFF;
      rows[at + 3] = pixel >>> 24;
    }
  }
  // Debian 12's node has no zlib.crc32 yet.
  function crc32(bytes) {
    let crc = 0xFFFFFFFF;
    for (const byte of bytes) {
      crc ^= byte;
      for (let bit = 0; bit < 8; ++bit) crc = (crc >>> 1) ^ (0xEDB88320 & -(crc & 1));
    }
    return (crc ^ 0xFFFFFFFF) >>> 0;
  }
  function chunk(type, body) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([ head.subarray(4), body ])), 0);
    return Buffer.concat([ head, body, crc ]);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per sample
  header[9] = 6;  // RGBA
  try {
    fs.writeFileSync(UTF8ToString(path), Buffer.concat([
      Buffer.from([ 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A ]), chunk('IHDR', header),
      chunk('IDAT', zlib.deflateSync(rows, {level : 9})), chunk('IEND', Buffer.alloc(0))
    ]));
    return true;
  } catch (error) {
    return false;
  }
});

namespace {

// The sizes an installed web app's icon is asked for.
constexpr int kPageIconSizes[] = {192, 512};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora2-page-icons DIR\n");
    return 64;
  }
  for (const int size : kPageIconSizes) {
    const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
    const std::vector<std::uint32_t> pixels = velmora::IconPixels(size);
    if (!WriteIconPng(path.c_str(), size, pixels.data())) {
      std::fprintf(stderr, "velmora2-page-icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
