/*
 * Keeps the values 0 to 2 and turns any other number into 1.
 */
#include "render/YLHostColorSpace.h"

YLHostColorSpace YLHostColorSpace::colorSpaceForSketchColorSpace(int sketchColorSpace)
{
    YLHostColorSpace space;
    space.m_sketchColorSpace = sketchColorSpace >= 0 && sketchColorSpace <= 2 ? sketchColorSpace : 1;
    return space;
}
