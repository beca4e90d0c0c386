#pragma once
// The colour conversion of decoded video frames: the picture region of a
// Theora frame (Y'CbCr, studio range, BT.601 matrix; chroma at full, half
// width or half width and height) to RGBA bytes, rows top-down, alpha 255.
// Integer arithmetic: the same bytes on every machine.
//
// rgba must hold pic_width x pic_height x 4 bytes (ArgumentException
// otherwise). Allocates nothing; any thread.

#include <theora/codec.h>

#include <cstdint>
#include <span>

void ycbcr_to_rgba(const th_ycbcr_buffer& frame, const th_info& info, std::span<uint8_t> rgba);
