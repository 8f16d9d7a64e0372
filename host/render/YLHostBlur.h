#pragma once

#include <QImage>

// Blurs of premultiplied ARGB images, in place. Each is an approximation of the host's filters:
// - gaussian: three box blurs (within a few percent of a true Gaussian of that deviation);
// - motion: a box blur along the angle, sampled, as long as the radius;
// - zoom: a gaussian of half the radius (the true filter grows with the distance from its centre).
namespace YLHostBlur {
void gaussian(QImage& image, double sigma);
void motion(QImage& image, double length, double angleDegrees);
void zoom(QImage& image, double radius);
// How far a gaussian of this deviation reaches, in pixels.
inline int reach(double sigma)
{
    return sigma <= 0 ? 0 : int(sigma * 3 + 1);
}
} // namespace YLHostBlur
