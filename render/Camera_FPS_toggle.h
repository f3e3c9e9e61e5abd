#pragma once
// Camera_FPS_toggle: the mouse-look camera whose look mode the right mouse button switches.
// Incomplete by design: behaves as Camera_base for now.

#include "render/Camera_FPS.h"

class Camera_FPS_toggle : public Camera_FPS {
};
