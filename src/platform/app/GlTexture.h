#pragma once

namespace eng {

// A 2D texture sampled linearly and clamped at its edges, with tightly packed rows uploaded (the unpack state is left at GL's defaults);
// 0 when GL gives none. Leaves the texture bound.
unsigned CreateGlTexture(int internalFormat, int width, int height, unsigned format, const void* pixels);

} // namespace eng
