/*
 * Holds the shots in a function-local static, built on first use, so registrations during static
 * initialisation find it ready.
 */
#include "GalleryRegistry.h"

namespace
{
std::vector<GalleryShot>& RegisteredGalleryShots()
{
    static std::vector<GalleryShot> shots;
    return shots;
}
}

void GalleryRegistry::Add(const GalleryShot& shot)
{
    RegisteredGalleryShots().push_back(shot);
}

const std::vector<GalleryShot>& GalleryRegistry::Shots()
{
    return RegisteredGalleryShots();
}
