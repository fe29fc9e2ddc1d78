// What the object painters share: their metals, wood, glass and water, the ink width for a
// picture's size, riveted plates, planks and gear outlines, and the tables that name the pictures
// of each kind of object.
#pragma once

#include <cstddef>

#include "Draw.h"

namespace ZelvoTools::ObjectArt {

const Rgb kSteel = {128, 138, 152};
const Rgb kDarkSteel = {78, 86, 100};
const Rgb kBrass = {206, 164, 72};
const Rgb kWood = {164, 108, 56};
const Rgb kRed = {206, 62, 52};
const Rgb kGreen = {70, 184, 86};
const Rgb kGlass = {190, 226, 250};
const Rgb kWater = {40, 110, 230};

typedef void (*Painter)(cairo_t* cr, double w, double h);

struct Entry {
  const char* name;
  Painter paint;
};

// One kind's pictures, by their names on the sheets.
struct PainterTable {
  const Entry* entries;
  size_t count;
};

// The width of a picture's ink ring, from its size.
double ink(double w, double h);
// A steel rivet's head; a rounded plate shaded from its top left, ringed in `o` of ink.
void rivet(cairo_t* cr, double x, double y, double r);
void plate(cairo_t* cr, Rgb c, double x, double y, double w, double h, double r, double o);
// Grained planks across the box, `n` of them, with their seams and knots.
void planks(cairo_t* cr, Rgb c, double x, double y, double w, double h, int n, double o, uint32_t seed);
// A gear's outline with `teeth` teeth turned by `phase`, as a path.
void gearShape(cairo_t* cr, double cx, double cy, double r, int teeth, double phase);

PainterTable machinePainters();
PainterTable fluidObjectPainters();
PainterTable seedPainters();
PainterTable hazardPainters();
PainterTable portalPainters();
PainterTable hubTorchPainters();
// The interface sheet's ("ui"); the others are the level sheets'.
PainterTable interfacePainters();

}  // namespace ZelvoTools::ObjectArt
