#pragma once
// Image operations. Each returns a new image and leaves its argument untouched. Geometry follows screen
// space where it matters: a positive rotation turns counter-clockwise, and an odd leftover point when centring
// goes to the left and bottom margins.
#include "controls/Image.hpp"
#include "controls/Rgba.hpp"

#include <cairomm/context.h>

#include <optional>

namespace tav {

// Colours inverted, alpha kept. An image without pixels gives an empty image of its size.
Image invertedImage(const Image& image);
// Every non-transparent pixel takes the colour; transparent ones stay transparent.
Image tintedImage(const Image& image, const Rgba& color);
// Clipped to a rounded rectangle; a negative radius means radii of width / 2.1 and height / 2.1. Drawn with the
// fraction as opacity.
Image roundedImage(const Image& image, double radius, double fraction);
std::optional<Image> resizedImage(const Image& image, double width, double height);
// Scaled to fit inside, aspect kept, sides floored.
std::optional<Image> fittedImage(const Image& image, double width, double height);
// A canvas of exactly that size with the fitted image centred on it.
std::optional<Image> centeredFittedImage(const Image& image, double width, double height);
Image rotatedImage(const Image& image, double degrees);

// A (2r + 1) x (2r + 1) black rounded rectangle of corner radius r, meant to be stretched with
// drawNineSlice and insets r, so the corners keep radius r at any size.
Image roundedMaskImage(double radius);
// Draws the image into the rectangle: corners of `inset` points kept, edges and middle stretched.
void drawNineSlice(const Cairo::RefPtr<Cairo::Context>& cr, const Image& image, double inset, const Rect& rect);
// Clears the surface and fills the rounded mask of the radius in the theme's translucent panel grey.
void paintRoundedMaskedPanel(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& rect, double radius, bool dark);

// The stretched mask as a region of whole pixels, for an X Shape where no compositor shows translucency.
// The caller owns the region (cairo_region_destroy).
cairo_region_t* roundedMaskRegion(double radius, int width, int height);

// Ends the group and returns it as a pattern that holds its only reference. cairomm's Context::pop_group adds
// a reference of its own, so each group popped through it stays alive, an X pixmap behind it on screen.
Cairo::RefPtr<Cairo::Pattern> popGroup(const Cairo::RefPtr<Cairo::Context>& cr);

// A closed rectangle path in cairo coordinates (y down), running clockwise from the top-right corner. An
// absent or zero radius gives a square corner.
void roundedRectPath(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& rect, std::optional<double> topLeft,
                     std::optional<double> topRight, std::optional<double> bottomLeft,
                     std::optional<double> bottomRight);
// Every corner with the radius, kept within half the shorter side; no radius gives the plain rectangle.
void roundedRectPath(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& rect, double radius);

} // namespace tav
