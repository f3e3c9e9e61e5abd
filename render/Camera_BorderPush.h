#pragma once
// Camera_BorderPush: the camera that turns when the mouse reaches the window's border.
// Incomplete by design: behaves as Camera_base for now.

#include "render/Camera_base.h"

class Camera_BorderPush : public Camera_base {
};
