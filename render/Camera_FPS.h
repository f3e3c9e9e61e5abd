#pragma once
// Camera_FPS: the camera with mouse look.
// Incomplete by design: behaves as Camera_base for now.

#include "render/Camera_base.h"

class Camera_FPS : public Camera_base {
};
