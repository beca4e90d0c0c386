#include "platform/fps_counter.h"

FpsCounter utils::fpsCounter;
