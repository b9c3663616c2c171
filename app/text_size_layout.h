#pragma once

#include "interface/twips.h"

#include <QWidget>

#include <span>

namespace tarvelo {

// A control of the form and its place in twips, to be laid out by the user's text size.
struct PlacedControl
{
    QWidget *widget;
    TwipsRect place;
};

// The resolution, in dots per inch of device-independent pixels, that the form is laid out at
// so that the user's text fits: the standard 96 while each control's text fits its place there,
// else the least above it at which every caption fits its button whole and every box and
// button is as high as its text. A larger text scales the whole window, as a higher resolution
// does, and a smaller one keeps the standard layout.
int layoutDpiForText(std::span<const PlacedControl> controls);

} // namespace tarvelo
