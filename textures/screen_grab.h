// Copying a rectangle of the frame buffer into a texture, for effects that show the picture
// drawn so far. The registry side (names, sizes) is TextureManager::grab.
#pragma once

// Binds `glName` and copies the rectangle (x, y from the lower left) of the read buffer into
// its level 0: in place when `reuse` (anew as RGBA when level 0 has another size: the picture
// is larger than the one the texture was made for), otherwise defining level 0 anew as RGB.
// Leaves the texture repeating with linear filters and modulate.
void copyFrameBufferToTexture(unsigned glName, int x, int y, int width, int height, bool reuse);
