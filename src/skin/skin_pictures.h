// The artwork the panel background is drawn from, each picture stored in a
// zero-padded block. The arrays are generated: the textures by
// tools/textures/make_textures (libjpeg-turbo), the grey pictures by
// tools/pictures/make_pictures.py.
#pragma once

// Baseline JFIF, 298 x 67, Y sampled 2 x 2: the faint centre emblem.
constexpr unsigned wideTextureBlock = 8704;
extern const unsigned char wideTexture[wideTextureBlock];
// Baseline JFIF, 43 x 85: the relief beside the display window.
constexpr unsigned tallTextureBlock = 1292;
extern const unsigned char tallTexture[tallTextureBlock];
// 8-bit grey-palette Windows bitmaps: the "vorn" wordmark (57 x 12) and the
// emblem on the right (47 x 13).
constexpr unsigned leftPictureBlock = 1800;
extern const unsigned char leftPicture[leftPictureBlock];
constexpr unsigned rightPictureBlock = 1704;
extern const unsigned char rightPicture[rightPictureBlock];
