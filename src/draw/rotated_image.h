// A rotated and scaled copy of an image with bilinear sampling, used for the
// turning layers of the image knobs.
#pragma once

#include "draw/column_span.h"

class Canvas;
class Image;
class RotationSource;

// Fills the box (x0, y0)..(x1, y1), x1 and y1 exclusive, with the image turned
// by angle half-turns counter-clockwise about the box's centre and enlarged by
// scale; offsetX and offsetY shift the sampling point in the image. Only
// points well inside the image are drawn, every pixel through the chain.
void drawImageRotated(int x0, int y0, int x1, int y1, Canvas* canvas, const Image* image,
                      float angle, float scale, float offsetX, float offsetY);

// The same pixels, sampled from the converted form of the image kept in
// `kept`, which is brought up to date with the image's pixels first: for a
// caller that turns the same image again and again.
void drawImageRotated(int x0, int y0, int x1, int y1, Canvas* canvas, const Image* image,
                      float angle, float scale, float offsetX, float offsetY, RotationSource& kept);

// The same, also saying where it drew: drawn holds a span for each row of
// the box from the top (y1 - y0 of them), and gets in each the columns of
// the box, counted from x0, that hold every pixel drawn in that row.
void drawImageRotated(int x0, int y0, int x1, int y1, Canvas* canvas, const Image* image,
                      float angle, float scale, float offsetX, float offsetY, RotationSource& kept,
                      ColumnSpan* drawn);
