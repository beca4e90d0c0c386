#pragma once
// The diagnostic graphs over the frame: the frame-rate line (the counter's
// ring of 64 rates, oldest first, green / yellow / red) and, in an online
// game, the network graphs of the replay being recorded (ping, missed,
// stalled and update counts, latencies, each with its label, and the long
// graphs of the last 128 seconds). The graph areas and labels are nodes of
// the frame-rate GUI, reached through the program's shell links.
//
// Every line is a line strip drawn with one basic effect (identity matrices,
// vertex colours) from one array of 256 vertices that is reused; labels of
// instant graphs are reformatted on every draw, the others every 31 draws.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "platform/fps_counter.h"

namespace program {

void draw_frame_rate_graph(ShellLinks& links, FpsCounter& counter);
void draw_network_graphs(ShellLinks& links);

}  // namespace program
