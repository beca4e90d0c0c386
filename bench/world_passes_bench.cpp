// The world passes on the world tour stage (tests/support/world_tour_stage.h),
// each next to the collision primitive it is built on:
// - BM_BackgroundPass: 34 characters (the 4 players and 30 fighters right of
//   the hole) and 21 objects (the press, the belt, the crate and 18 more
//   crates), with the apple the crate may drop, each moved a little
//   from its previous position; one background pass per iteration, the
//   positions set back outside the timing. Reference,
//   BM_BackgroundPassReference: the same sweeps as bare
//   math::new_simulate_collision calls, one per object that meets the
//   background, on the segment lists the pass's casts gather
//   (game::CastWorld::gather_segments), gathered once. Goal: at most 2x (gathering and the pass's bookkeeping
//   cost no more than the sliding itself), 0 allocations.
// - BM_CameraUpdate: the first camera's frame with the 4 players, its camera
//   zone made a 12-edge outline, set back 2.0 behind its goal at each
//   iteration (a plain copy, inside the timing, in both). Reference,
//   BM_CameraUpdateReference: one math::simulate_camera_collision_side_scroller
//   with the same segments and move. Goal: at most 3x.
// - BM_SpawnSearch: the 18 answered kinds of game::try_get_spawn_location in
//   a loop. Reference, BM_SpawnSearchReference: 18 game::line_inside_collision
//   calls over the view's sides and edges. Goal: at most 6x, 0 allocations.
//
// Figures (release build, medians of CPU time over 3 repetitions, a shared
// machine; the stage now has the belt too, so the pass sees 56 objects).
// Before: the pass 60.7 us against 0.65 us (ratio 93), the camera 672 ns
// against 59.4 ns (ratio 11), the spawn search 16.3 us against 1.41 us
// (ratio 12); callgrind put the time in the look-ups around the sliding: each
// cast asked every level object for its zone (a destroyable's through the
// asset cache under its lock), game::Config() and game::Decor() went through
// the asset cache at every call, the arena was searched for among the
// scene's objects at every RightWallX, and the camera walked every character
// twice to find the players.
// Now game::Config() is kept per thread and a level's data, decor and arena
// per level state (resolved again when the asset cache's version or a path
// moves on), a pass resolves one game::CastWorld for all its sweeps with the
// active decor edges and the objects' zones looked up once, the ceiling is
// asked only for risers, and the camera walks the characters once:
//   the pass 10.2 us with 0 allocations against 0.55 us (ratio 18, goal 2);
//   the camera 276 ns against 56.7 ns (ratio 4.9, goal 3);
//   the spawn search 12.6 us with 0 allocations against 0.77 us (ratio 16,
//   goal 6; the reference itself became cheaper with game::Decor()),
// at a load of about 12 on the shared machine.
// None meets its goal, and what is left is not look-ups: on this stage only
// 4 of the 56 sweeps meet any segment, so the reference slides almost
// nothing, while every sweep still gathers its candidates (the decor edges
// and objects' zones near it: a quarter of the pass), resolves its ellipse
// (the sprite's data through its reference) and its hurt boxes; the camera's
// rest is its two smoothing lerps and the primitive's own set-up; the spawn
// search's sky kinds slide 12 probes up and down the view, which the
// reference (line_inside_collision alone) does not do: the probes' sliding
// alone is about 10 times the reference. A fairer reference for the pass
// would gather as the casts do; for the spawn search it would include the
// probes.
// Then a zone places each vertex once when gathering its edges, the camera
// looks its level, decor, walls and zone records up once a frame, and the
// pass skips what a sweep cannot meet (the decor edges by columns of x, an
// object's zone by its box where the object stands), asks how a sweep meets
// a wall only when it meets something, looks back at where a character was
// only when it ends in the view, and reads the sprite's resolved data for
// the ellipse radius (every result the same, every pinned hash kept):
//   the pass 6.48 us against 0.71 us (ratio 9.1, goal 2; callgrind 54.5k
//   instructions a pass, from 74k, against 6.5k for the reference);
//   the camera 243 ns against 59.4 ns (ratio 4.1, goal 3; callgrind 2.2k
//   instructions a frame, from 2.8k, against 0.64k);
//   the spawn search 9.6 us against 0.75 us (ratio 13, not worked on),
// at a load of 12 to 15. Still unmet: the camera's rest is its walk over
// all characters for the players, its two lerps and the zone's twelve edge
// tests, each as large as the primitive's own work here; the pass's rest is
// per sweep: the hurt box and view tests of every character, the radius,
// the gathering's fixed costs and the kept edges' rebuild at each pass.
// Then the pass's world keeps the active decor edges from one pass to the
// next (made again only when a zone turns on or off or the decor's points
// change) and marks the cells of a grid of x and y their boxes reach, so a
// sweep whose box spans no marked cell, crosses no wall, stays inside the
// view and misses every object's zone moves whole without any gathering;
// holes are asked about only at a hole edge; a character's hurt box is
// placed, not rebuilt, at the positions the pass looks at, the entering-view
// step is compared without its root, and the radius and the hurt box's
// depth read the world's tuning (every result the same, every pinned hash
// kept):
//   the pass 4.5 to 5.9 us with 0 allocations against 0.52 to 0.75 us
//   (ratio 7.9 to 8.7 over five runs at a load of 4 to 9, goal 2; before,
//   6.1 us against 0.59 us in the same conditions); callgrind 38.4k
//   instructions a pass, from 54.7k, against 6.4k for the reference
//   (ratio 6.0).
// Still unmet. The timed ratio overstated the gap: the pause and resume
// around each iteration's restore counted 0.73 us of the pass's time on this
// machine (a loop of only them), which the reference does not pay; the pass
// is now timed by the clock read around it alone (manual time): 3.98 us
// against 0.50 us, 8.0 times (medians of 5, a load of about 4, with the
// camera 130 ns against 40.5 ns, 3.2 times, and the spawn search 6.5 us
// against 0.56 us, 11.7 times). What is
// left is the pass's own rules per object, which the reference, sliding
// only, does not do for its 52 sweeps that meet nothing: the radius through
// the sprite's data reference (about 55 instructions), the cast's box and
// the open test (about 160: the grid's cells and columns, the walls, the
// view, each object's zone where it stands), the hurt box's depth and
// placing (about 90 for a character), the contacts and positions kept, and
// per pass the world's set-up (1.8k: every object asked for its zone, the
// views and walls) and the players' push (0.5k).
// Then the camera and the spawn search alone (release build, medians of 5
// to 10 repetitions, a load of 7 to 11; the camera, whose frame reads 34
// characters and the decor, suffers more from a loaded machine than its
// reference). Before: the camera 214 ns against
// 49.9 ns (ratio 4.3; callgrind 2,245 instructions a frame against 513 for
// the primitive), the spawn search 7.6 us against 0.56 us (ratio 13.6;
// callgrind 93.8k instructions a loop against 8.3k).
// Now the camera keeps its camera zones' edges with their boxes from frame
// to frame (gameplay/camera_zone_edges.h, checked against the decor's zone
// list and the zones' points at each frame) instead of placing the zones'
// points again, asks for the tuning once and for the right wall of its own
// level, divides the players' sum by their count as a constant and keeps
// the viewing distance of the last height (both were 64-bit divisions):
//   the camera 143 to 231 ns against 54 to 64 ns (ratio 2.5 to 3.8 from run
//   to run with the repetitions interleaved, mostly about 3.4: the goal of
//   3 is not met; callgrind 1,937 instructions a frame). What is left: the walk
//   over all 34 characters for the 4 players (about 180 instructions), the
//   two lerps (220), the twelve edge tests (130) and the look-ups of the
//   level, the decor, the arena and the scratch list (150), beside the
//   primitive's 513.
// The spawn search is unchanged, as no saving per call can reach its goal:
// a side kind costs about 720 instructions (the view 170 and one
// line_inside_collision, 450, as a reference call), a sky kind about 14.2k:
// its two probes 6.1k each (the sliding 4.9k, about seven sub-steps of
// each touching a zone edge, and the gathering 1.05k), its two ground points
// 1.0k, its cast world 0.4k and its zone test 0.3k. The six sky kinds'
// twelve probes alone are 73k instructions a loop, 8.8 times the whole
// reference. Reaching 6x needs a faster sliding primitive, the probes
// shared by the kinds asked of one standing world (a run of searches
// holding them, as a run of casts holds a CastWorld; a memo behind
// try_get_spawn_location would also hold across this benchmark's
// iterations and time nothing), or a reference that slides the probes too.
// Its last run, beside the camera's: 9.7 us against 0.67 us (ratio 14.5),
// 0 allocations.
// Then the pass again (release build, medians of 5, a load of 10 to 11,
// callgrind over the timed passes alone). Before: 38.5k instructions a pass
// against 6.0k for the reference (ratio 6.4). Now the ellipse of a sprite
// data is worked out once for a run of objects that share it (the sprite
// says when its data resolves to what the last object's did), the objects'
// zones are placed once at the world's making and again only after their
// own object's sweep, a cast box first misses the zones' joint box, and a
// character's hurt-box depth asks its state's kind once and places its box
// inline (every result the same, every pinned hash kept):
//   the pass 3.96 to 4.01 us with 0 allocations against 0.66 to 0.68 us
//   (ratio 6.0; the tree before, at a load of 2 to 3: 4.98 us against
//   0.73 us, ratio 6.8), callgrind 35.0k instructions a pass against 6.0k
//   (ratio 5.8).
// A table of marked-cell counts for the decor grid's open test cost 550
// fewer instructions but ten times the first-level cache misses of the
// column walk (a 17 KB table beside the objects), so the walk stays.
// Still unmet, and not by look-ups left to hoist: per pass the sliding of
// the 4 sweeps that meet something is 5.3k and their gathering 1.9k, the
// world's making 1.8k (every level object asked for its zone, the decor's
// zones compared with the kept edges, the views and walls) and the players'
// push 0.5k; the rest is about 450 instructions an object on average, each
// rule a few dozen: the open test (about 100: the walls, the
// view, the grid's cells and columns, the zones), the cast box (40, its
// quarter of the move a rounded division), the hurt box and the entering-
// view test (about 80), the radius (20), the virtual kind queries and the
// positions and contacts kept. The pass also reads every object and its
// sprite, about 100 first-level cache misses a pass that the reference,
// reading only its own sweeps, never has. Reaching 2x needs the objects'
// positions and sizes laid out apart from the objects (a pass over arrays),
// not a further saving per rule.
// Then the camera and the spawn search again (release build, medians of 5
// repetitions, two runs at a load of 9 to 10 on the shared machine). Before,
// at a load of 3: the camera 170 ns against 59.8 ns (ratio 2.8 in that run,
// 3.2 to 3.4 in others; callgrind 1,937 instructions a frame against 515
// for the primitive), the spawn search 10.1 us against 0.85 us (ratio 11.9;
// callgrind 93.8k instructions a loop against 8.4k).
// Now a capped interpolation whose step fits under its cap (both of the
// camera's here) adds it without taking the root, the camera reads the
// level's kept list of player characters instead of walking all 34
// characters (found again when the character list's write stamp moves on),
// and it skips its zones' edges while its box lies inside the box last grown
// clear of every edge; the sky search keeps its probes' ends per thread for
// the next searches of the same world (gameplay/sky_search_memo.h, now spawn_search_memo.h: view,
// walls and the walkable and collision zones compared whole at each search),
// so the three kinds of a side slide their two probes once. The spawn
// benchmark moves the camera by 1/256 at every iteration, as frames do, so
// each loop still pays its four probes; without that it would time none:
//   the camera 144 to 148 ns against 56.3 to 56.5 ns (ratio 2.6, goal 3;
//   callgrind 1,582 instructions a frame);
//   the spawn search 3.3 to 4.1 us with 0 allocations against 0.64 to
//   0.72 us (ratio 5.1 to 5.7, goal 6; callgrind 43.3k instructions a loop,
//   ratio 5.1).
// What is left: in the camera, beside the primitive's 515, its own
// arithmetic (about 600: the goal, the chain, the boxes, the walls'
// segments, the limits), the two interpolations (140), the look-ups of the
// level, decor, arena, tuning and scratch list (170), the kept players'
// check (80) and the zone edges' (30); in the spawn
// search, the four probes' sliding and gathering (24.2k), the twelve side
// kinds (8.8k: the view through the float bounds, 176 each, and one
// line_inside_collision) and the memo's check of the world at each sky
// search (about 400).
// Then the pass again (release build, medians of 5, two runs each at a load
// of 7 to 8 on the shared machine, callgrind over the timed passes alone).
// Before: 3.9 to 4.0 us against 0.65 to 0.72 us (ratio 5.5 to 6), callgrind
// 34.6k instructions a pass against 6.0k for the reference (ratio 5.8). Now
// the world keeps, for each place of the pass's walk, a free box: one that
// no kept decor edge and no edge of an object's zone reaches, made around a
// sweep in the open with 4.0 of room (shrunk on the side that keeps the most
// of it past each edge it meets) and kept from pass to pass. A sweep whose
// box, grown by its quarter of the move rounded up in 64 bits, lies in its
// free box, between the walls and inside the view when the camera counts,
// moves whole after a dozen compares, inline, without the cast's box, its
// division or the grid. The kept edges made again or the zones belonging to
// other objects end every free box; a zone placed anew (moved, turned round
// or edited, between passes or by its own sweep) ends only those it meets.
// A place whose box met something keeps what it met, and makes no free box
// while its sweep still meets it. The players push walks the level's kept
// players, not every character twice (every result the same, every pinned
// hash kept):
//   the pass 3.2 to 3.6 us with 0 allocations against 0.65 to 0.83 us
//   (ratio 4.2 to 5.5 from run to run; goal 2), callgrind 27.8k
//   instructions a pass against 6.0k (ratio 4.6; counted as the difference
//   of two runs of different lengths, over their difference in passes).
// Still unmet. Per pass, the 4 sweeps that meet something cost 5.2k of
// sliding (as in the reference), 1.6k of gathering and 0.3k of their open
// tests, the world's making 1.9k (every level object asked for
// its zone, 0.6k of it the crates' definitions, the decor compared with the
// kept edges, the view and walls), the players' push 0.6k; the rest, about
// 330 instructions an object, is no one rule: the open test (70), each
// character's hurt box at its end and the entering-view test (about 100,
// the depth alone 35: its state's kind through the state), the radius
// through the sprite's data (15), the kind queries, the contacts, the
// positions kept and the sweep's own bookkeeping (about 150). The pass still reads every object, its sprite
// and its contact list, which the reference never does, so the timed ratio
// stays above the count's. Reaching 2x still needs what each sweep reads
// laid out apart from the objects (positions, previous positions, the hurt
// box's parts and the kinds in arrays the frame writes), not the pass's
// look-ups.
// Then the camera and the spawn search again (release build; callgrind over
// Camera::update and game::try_get_spawn_location alone, which repeat to
// the instruction; timed medians of 10 interleaved repetitions at a load of
// 6 to 10, where the ratio moves by a fifth from run to run). Before:
// 1,573 instructions a camera frame against 516 for the primitive; 42.9k a
// spawn loop against 8.3k for the reference (timed 2.3 and 5.4 in one run,
// 2.6 to 2.95 and 5.1 to 5.8 in others).
// Now the camera checks its kept zone edges and their clear box inline,
// works the view's width out once, skips the held-characters walk of a
// player holding nobody and reads the last viewing distance without a
// first-use check; the spawn search keeps per thread (gameplay/
// spawn_search_memo.h, replacing the sky's memo) the view with the cameras
// it was worked out from, the view's four sides clipped to the walkable
// ground, the sky's ground points and its probes' ends, the world looked up
// once a search and compared whole (the walls by the sky kinds only), so the
// three kinds of a side clip once and both sky sides stand on one pair of
// ground points (every result the same, every pinned hash kept):
//   the camera 1,438 instructions a frame (goal 3: timed 2.2 to 2.5);
//   the spawn search 39.1k instructions a loop with 0 allocations
//   (ratio 4.7; goal 6: timed 4.9 to 6.0).
// Neither reaches the margin aimed at (camera 2.2, spawn search 4.5), and
// what is left lies outside these two files: in the spawn loop the four
// probes the moved camera calls for are 24.3k instructions (the sliding
// in math::new_simulate_collision 19.7k, about ten sub-steps of each, and
// their gathering 4.0k), three times the reference on their own, while the
// world's check is 8.7k (18 searches, each looking up the level and decor
// and comparing the cameras and the seven zones' kinds and points, about
// 480) and the four clippings 1.8k; in the camera frame, beside the
// primitive's 516, the two capped interpolations (FixVec3::lerp, 138), the
// check of the level's kept players (83), the scratch segment list's
// clearing (48), adding the two wall segments (60), the look-ups of the
// level, decor, arena and tuning (130) and the frame's own arithmetic.
// Then the pass once more (release build, callgrind over the timed passes
// alone, the difference of two runs of different lengths over their
// difference in passes). Before: 27.8k instructions a pass against 6.0k.
// Now a character's hurt-box depth (its half depth, which the state's kind
// and the tuning decide, and the walking player's shift) is worked out
// inline in the sweep instead of in three calls, and the players' push
// reads the tuning the pass already holds (every result the same, every
// pinned hash kept): 27.1k instructions a pass (ratio 4.5); timed 2.25 us
// with 0 allocations against 0.52 us (ratio 4.3, medians of 5 at a load of
// 7). Still unmet; per pass, the sliding of the 4 sweeps that meet
// something 5.3k (as in the reference), their gathering 1.7k, the world's
// making 1.9k (the crates' zones through their definitions 0.6k, the decor
// compared with the kept edges 0.5k, the view and walls 0.3k), the
// ceiling of the 2 risers 0.4k, and about 280 instructions an object spread
// over a dozen rules (the open test about 70, the positions and contacts
// kept, the kind queries). The arrays named above are still what 2x needs.
// Then the pass's world making over a standing world (release build,
// callgrind over the timed passes alone, counted per pass by the world's
// makings, which include the benchmark's trial runs, and, as before, per
// printed iteration). Before: 3,811 instructions a pass, 1,875 of them
// the world's making (5,630 and 2,770 per printed iteration, against 1,480
// for the reference): the 19 crates' and 2 hazards' zones asked through
// their definitions (675), the kept zones made again and compared with
// the pass before's (about 400), the decor's zones compared with the kept
// edges (456), the view (172, through the cameras' float bounds), the
// walls (112) and the active level looked up four times.
// Now the kept zones stay from pass to pass and are compared in place with
// the level's objects: an object is asked for its zone again only when its
// kind, the definition path its zone is read through (the same text
// object, PhysicalObjectBase::collision_zone_definition_path) or the asset
// cache's version changed, and at every pass for a kind whose zone rests on
// something else; the points of a zone that objects in a row share are
// compared once, a few points inline; a zone is placed anew only where its
// object moved or turned round; the decor's zones keep their kind and count
// together; the view and the walls are asked of the level found once (every
// result the same, every pinned hash kept):
//   3,374 instructions a pass, the world's making 1,377 (4,813 and 1,964
//   per printed iteration, against 1,467 for the reference: ratio 3.3, from
//   3.8); timed 2.06 us with 0 allocations against 0.513 us (ratio 4.0,
//   medians of 5 at a load of 1.7; before, 2.62 us against 0.555 us, ratio
//   4.7, at a load of 0.9; 2.35 to 2.97 us against 0.66 to 0.71 us at a
//   load of 7).
// The making is not down to a few hundred: what is left is the compare of
// what can change in place, 32 instructions an object (673 for the 21: the
// object, its kind and path, its zone's point count and, once a zone, its
// points, where it stands and its mirroring) and 45 a decor zone (319 for
// the 7: its kind, and the points of the 4 that count), as a record's points
// may be edited in place with nothing moving on (the tests do so); then the
// view 140 (the float bounds and their conversion), the walls 43 and the
// level's records about 100. Less needs such edits announced (as a reload
// moves the asset cache's version), which nothing does today.
// Then the reference and the pass once more (release build; callgrind
// over LevelState::objects_update_collisions_with_background_and_set_-
// previous_position() by its whole name, as a pattern ending in a wildcard
// also names the pass's own sweep lambda and so stops counting inside every
// sweep; the difference of two runs of different lengths over their
// difference in passes). The reference slid against nothing: asking for the
// thread's segment list, as each of its calls did, empties it. It now asks
// once and slides each sweep on what was gathered for it (its "touching"
// counter: 2 sweeps stopped or turned, as in the pass): 10.4k instructions
// an iteration (the four sweeps meeting something 5.3k), timed 0.77 us at a
// load of 2, 1.0 to 1.2 us at a load of 4 to 8, against 0.54 us before.
// Before, the pass 27.1k instructions (the world's making 1.9k, the four
// casts 8.4k of which sliding 5.3k and gathering 1.7k, the players' push
// 0.6k, the rest about 270 an object), timed 2.5 to 3.3 us at a load of 6
// to 8 (ratio 2.5 to 2.8 to the fixed reference in the same runs).
// Now each place of the walk keeps, beside its free box, where both ends of
// a move of up to 0.5 along each axis may lie for the sweep of its radius
// to stay in that box and between the walls as they stood, so a sweep in the
// open is a dozen compares of raw ends (the radius, walls and obstacles
// compared whole; a longer move, another radius or wall, or a free box ended
// takes the whole test, which keeps the box anew); characters and the other
// objects are swept by their own copies of the sweep with the cast apart, a
// move that stays in place clears its contacts and moves on, the level's
// lists are walked through their storage, the arena is read without a share
// of it, versus is asked last and without a share of the mode, and a sprite
// data's ellipse is worked out once for the push and the sweeps (every
// result the same, every pinned hash kept):
//   the pass 24.0k instructions (ratio 2.3 to the reference), timed 2.4
//   to 2.8 us with 0 allocations at a load of 6 to 8 (ratio 2.1 to 2.5;
//   runs of the tree before and after interleaved, this one 8 to 10 % the
//   faster in each pair), and 2.37 to 2.45 us against 0.77 us at a load
//   of 2 (ratio 3.1: the reference gains more from a quiet machine).
// Still unmet. The instructions now: the world's making 1.9k, the four casts
// 8.4k (sliding 5.3k, gathering 1.7k, the rest their open tests, the
// segment list and the head-on rule), the players' push 0.5k, the ceiling of
// the 2 risers 0.4k, and about 215 an object (a character's hurt box, depth
// and entering-view test about 70, the open test about 35, the radius 15,
// the kind queries, the contacts and the positions kept); by the clock the
// world's making and the push are 0.37 us of the pass and the walk over the
// objects the rest. The walk reads each object, its sprite, its contact
// list, a character's state and its place's free box (ten or so lines a
// character, more than the first-level cache holds for the 56), and runs at
// about 9 instructions a nanosecond against 12 for the reference.
// Both rounds together (the kept object zones compared in place and the
// sweeps in the open answered in one look; callgrind over the pass by its
// whole name, divided by its calls): 23.4k instructions a pass against
// 10.4k for the reference, 2.25 times; timed 2.05 us against 0.86 us (2.4
// times, medians of 5 at a load of 0.5), and 2.43 us against 0.81 us at a
// load of 7 (3.0 times). The camera then read 125 ns against 49.4 ns (2.5
// times) and the spawn search 3.57 us against 0.60 us (5.9 times; run
// alone, 4.6 us against 0.75 us, 6.2 times), its instructions unchanged at
// 39.0k a loop (2,164 a kind) against 8.3k: its timed ratio moves between
// about 4.3 and 6.2 from run to run on this machine.
// Then the spawn search as its callers ask it: the kinds asked in a row
// hold one game::SpawnSearch, which compares the world with the kept
// answers once (850 instructions a loop) instead of at each of the 18
// searches (8.7k), as the AI's corner jump and the reinforcements' draws
// now do; the pass's casts gather without first looking at the grid, since
// only the sweeps the open test could not answer reach them (every result
// the same, every pinned hash kept). Callgrind: the spawn loop 31.4k
// instructions against 8.3k (3.8 times, from 4.7), the pass 22.9k a pass
// against 10.4k (2.20 times, from 2.25). Timed, each ratio the median of
// six runs interleaved with the tree before at a load of 4 to 9: the spawn
// search 4.2 times (before 5.0), the camera 2.15 (2.4), the pass 2.4 (2.6).
// Per character the pass's own code is about 230 instructions (the hurt
// box, its depth, the entering-view test, the open test, the contacts and
// the positions kept) against about 100 for a bare call that meets nothing.
#include "bench_fixture.h"
#include "core/camera_collision.h"
#include "core/ellipse_collision.h"
#include "data_folder/sample_stage_objects.h"
#include "data_folder/sample_stage_play.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/decor_condition_extensions.h"
#include "gameplay/game.h"
#include "gameplay/world_collision.h"
#include "schema/decor_data.h"
#include "support/alloc_counter.h"
#include "support/world_tour_stage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

struct Placed {
    std::shared_ptr<PhysicalObjectBase> object;
    FixVec3 position, previous, previousPrevious;
};

class WorldRun {
public:
    WorldRun()
    {
        game::state = stage.state;
        level = stage.state->get_ActiveLevelState();
        // Thirty fighters in rows of ten right of the hole and the pillars.
        const AssetRef_s<CharacterData> fighter(String(sample_stage::fighterPath));
        for (int32_t i = 0; i < 30; ++i) {
            const FixVec2 at(Fix::from_int(33) + Fix(0x18000) * (i % 10), Fix::from_int(1 + 3 * (i / 10)));
            level->spawn_npc(fighter, game::level_position_to_world_position(at, Fix()), -1, -1, String(), 0, -1, Fix::from_int(-1));
        }
        const AssetRef_s<DestroyableObjectData> crate(String(sample_stage::cratePath));
        for (int32_t i = 0; i < 18; ++i) {
            const FixVec2 at(Fix::from_int(15 + 2 * (i % 9)), Fix::from_int(5 + 2 * (i / 9)));
            level->spawn_destroyable_object(crate, game::level_position_to_world_position(at, Fix()), -1);
        }
        for (int32_t frame = 0; frame < 30; ++frame) stage.state->advance_one_frame(sample_stage::scripted_inputs(77, frame), true);
        // Every object moved a little since its previous position, alternately right and left.
        int32_t k = 0;
        for (auto walk = game::AllPhysicalObjects().GetEnumerator(); walk.MoveNext(); ++k) {
            const std::shared_ptr<PhysicalObjectBase> object = walk.Current();
            const FixVec3 previous = object->Position();
            const FixVec3 moved = previous + FixVec3(k % 2 == 0 ? Fix(0x2666) : -Fix(0x2666), Fix(), -Fix(0x0ccd));
            placed.push_back({object, moved, previous, previous});
        }
        restore();
    }

    void restore()
    {
        for (const Placed& p : placed) {
            p.object->set_Position(p.position);
            p.object->previousPosition = p.previous;
            p.object->previousPreviousPosition = p.previousPrevious;
        }
    }

    WorldTourStage stage;
    std::shared_ptr<LevelState> level;
    std::vector<Placed> placed;
};

WorldRun& run()
{
    static WorldRun& instance = bench_fixture::kept<WorldRun>();
    game::state = instance.stage.state;
    return instance;
}

// What the pass's sweep of `object` from `from` to `to` meets, gathered as the pass gathers it.
std::vector<FixLineSegment2d_s> gathered(PhysicalObjectBase& object, FixVec2 from, FixVec2 to)
{
    ListOfStruct<FixLineSegment2d_s>& segments = FixLineSegment2d_s::TempList();
    const bool isPlayer = dynamic_cast<Character*>(&object) && static_cast<Character&>(object).IsPlayer();
    game::CastWorld().gather_segments(segments, from, object.CollisionEllipseRadius(), to, object.get_IgnoreDynamicWalls(),
                                      isPlayer, &object, false, false);
    std::vector<FixLineSegment2d_s> list;
    for (int32_t i = 0; i < segments.Count(); ++i) list.push_back(segments.Array()[i]);
    return list;
}

void fill(const std::vector<FixLineSegment2d_s>& list)
{
    ListOfStruct<FixLineSegment2d_s>& segments = FixLineSegment2d_s::TempList();
    segments.clear();
    for (const FixLineSegment2d_s& segment : list) segments.add(segment);
}

void BM_BackgroundPass(benchmark::State& state)
{
    WorldRun& r = run();
    uint64_t allocations = 0;
    // The pass alone is timed, by the clock read around it: pausing the
    // benchmark's timer for each restore cost about as much as the pass.
    for (auto _ : state) {
        r.restore();
        const AllocationCounter counter;
        const auto start = std::chrono::steady_clock::now();
        r.level->objects_update_collisions_with_background_and_set_previous_position();
        const auto end = std::chrono::steady_clock::now();
        allocations += counter.count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["objects"] = static_cast<double>(r.placed.size());
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BackgroundPass)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BackgroundPassReference(benchmark::State& state)
{
    WorldRun& r = run();
    r.restore();
    struct Sweep {
        FixEllipse_s ellipse;
        FixVec2 move;
        Fix headOnThreshold;
        std::vector<FixLineSegment2d_s> segments;
    };
    std::vector<Sweep> sweeps;
    for (const Placed& p : r.placed) {
        if (!p.object->get_CollidesWithBackground()) continue;
        const FixVec2 from = game::world_position_to_level_position(p.previous);
        const FixVec2 to = game::world_position_to_level_position(p.position);
        // Walkers slide along what they meet; the rest stop head-on.
        const auto* character = dynamic_cast<Character*>(p.object.get());
        const bool walks = character && dynamic_cast<StandWalk*>(character->state.get());
        sweeps.push_back({FixEllipse_s(from, p.object->CollisionEllipseRadius()), to - from,
                          walks ? Fix::from_int(-10) : Fix(-19661), gathered(*p.object, from, to)});
    }
    const List<ContactPoint_s> contacts = List<ContactPoint_s>::make();
    // Asking for the thread's segment list empties it: it is asked once, and
    // each sweep's segments filled into it.
    ListOfStruct<FixLineSegment2d_s>& segments = FixLineSegment2d_s::TempList();
    for (auto _ : state) {
        for (const Sweep& sweep : sweeps) {
            fill(sweep.segments);
            FixVec2 move = sweep.move;
            contacts.Clear();
            benchmark::DoNotOptimize(
                math::new_simulate_collision(sweep.ellipse, move, &segments, contacts, sweep.headOnThreshold, 256));
            benchmark::DoNotOptimize(move);
        }
    }
    state.counters["sweeps"] = static_cast<double>(sweeps.size());
    state.counters["meeting"] = static_cast<double>(
        std::count_if(sweeps.begin(), sweeps.end(), [](const Sweep& sweep) { return !sweep.segments.empty(); }));
    // The sweeps the sliding stopped or turned, as in the pass: none would
    // mean the sliding saw no segments.
    state.counters["touching"] = static_cast<double>(std::count_if(sweeps.begin(), sweeps.end(), [&](const Sweep& sweep) {
        fill(sweep.segments);
        FixVec2 move = sweep.move;
        contacts.Clear();
        return math::new_simulate_collision(sweep.ellipse, move, &segments, contacts, sweep.headOnThreshold, 256);
    }));
}
BENCHMARK(BM_BackgroundPassReference)->Unit(benchmark::kMicrosecond);

// The camera zone as a 12-edge outline: notches of 1.0 in its top and bottom edges.
void make_twelve_edge_camera_zone()
{
    const std::shared_ptr<DecorData> decor = game::Decor();
    for (const std::shared_ptr<DecorObject::Zone>& zone : decor->_zoneArray)
        if (zone->type == DecorZoneEnum::camera)
            zone->zone = Zone_s(Array<FixVec2>{FixVec2(0, -3), FixVec2(0, 13), FixVec2(20, 13), FixVec2(20, 12),
                                               FixVec2(28, 12), FixVec2(28, 13), FixVec2(48, 13), FixVec2(48, -3),
                                               FixVec2(30, -3), FixVec2(30, -2), FixVec2(18, -2), FixVec2(18, -3)});
}

Camera camera_behind_its_goal(WorldRun& r)
{
    make_twelve_edge_camera_zone();
    Camera camera = *r.level->cameraList[0];
    camera.update_ortho(false, true);  // on its goal
    camera.position.x = camera.position.x - Fix::from_int(2);
    camera.intermediatePosition = camera.position;
    return camera;
}

void BM_CameraUpdate(benchmark::State& state)
{
    WorldRun& r = run();
    r.restore();
    const Camera start = camera_behind_its_goal(r);
    Camera& camera = *r.level->cameraList[0];
    for (auto _ : state) {
        camera = start;
        camera.update();
        benchmark::DoNotOptimize(camera.position);
    }
    camera = start;
}
BENCHMARK(BM_CameraUpdate)->Unit(benchmark::kNanosecond);

void BM_CameraUpdateReference(benchmark::State& state)
{
    WorldRun& r = run();
    r.restore();
    const Camera start = camera_behind_its_goal(r);
    ListOfStruct<FixLineSegment2d_s>& segments = FixLineSegment2d_s::TempList();
    segments.clear();
    const FixVec2 centre = start.LevelSpacePosition();
    const FixVec2 move(Fix::from_int(2), Fix());
    const FixBoundingBox2d_s box = FixBoundingBox2d_s::new_expand_around(centre, start.Size()).get_expanded(FixVec2(move.x, Fix()));
    segments.add(FixLineSegment2d_s(FixVec2(game::RightWallX(), Fix::MinValue), FixVec2(game::RightWallX(), Fix::MaxValue),
                                    FixVec2(Fix::from_int(-1), Fix()), 0, -1, false));
    segments.add(FixLineSegment2d_s(FixVec2(game::LeftWallX(), Fix::MinValue), FixVec2(game::LeftWallX(), Fix::MaxValue),
                                    FixVec2(Fix::One, Fix()), 0, -1, false));
    const std::shared_ptr<DecorData> decor = game::Decor();
    for (int32_t i = 0; i < decor->_zoneArray.Length(); ++i)
        if (decor->_zoneArray[i]->type == DecorZoneEnum::camera)
            decor->_zoneArray[i]->zone.add_potential_collision_lines(segments, box, 0, i, FixVec2(), false, false);
    std::vector<FixLineSegment2d_s> list;
    for (int32_t i = 0; i < segments.Count(); ++i) list.push_back(segments.Array()[i]);
    for (auto _ : state) {
        fill(list);
        Fix height = start.sizeY;
        FixVec2 offset = move;
        math::simulate_camera_collision_side_scroller(segments, centre, Camera::get_size_x(start.sizeY), height, offset, false);
        benchmark::DoNotOptimize(offset);
    }
    state.counters["segments"] = static_cast<double>(list.size());
}
BENCHMARK(BM_CameraUpdateReference)->Unit(benchmark::kNanosecond);

void BM_SpawnSearch(benchmark::State& state)
{
    WorldRun& r = run();
    const FixVec2 margin(Fix(0x8000), Fix(0x8000));
    // The sky's probes are kept for the searches of one standing world: the
    // camera moves on by 1/256 at every iteration, as in a game's frames, so
    // each loop pays the probes of its first search of each side.
    Camera& camera = *r.level->cameraList[0];
    const FixVec3 at = camera.position;
    uint64_t allocations = 0;
    int32_t iteration = 0;
    for (auto _ : state) {
        camera.position.x = ++iteration % 2 == 0 ? at.x : at.x + Fix(0x100);
        const AllocationCounter counter;
        // The kinds asked in a row of one standing world, as the game's callers ask them.
        game::SpawnSearch search;
        for (int32_t kind = 0; kind < static_cast<int32_t>(game::SpawnLocationEnum::spawners); ++kind) {
            FixVec3 start, end;
            benchmark::DoNotOptimize(search.try_get(static_cast<game::SpawnLocationEnum>(kind), margin, start, end));
            benchmark::DoNotOptimize(end);
        }
        allocations += counter.count();
    }
    camera.position = at;
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SpawnSearch)->Unit(benchmark::kNanosecond);

void BM_SpawnSearchReference(benchmark::State& state)
{
    run();
    const FixBoundingBox2d_s view = game::CamerasBounds();
    // Six segments (the view's four sides and its two middle lines) walked three times.
    const FixVec2 centre = view.Center();
    const FixVec2 ends[6][2] = {{view.BottomLeft(), view.TopLeft()},    {view.BottomRight(), view.TopRight()},
                                {view.BottomLeft(), view.BottomRight()}, {view.TopLeft(), view.TopRight()},
                                {FixVec2(centre.x, view.Bottom()), FixVec2(centre.x, view.Top())},
                                {FixVec2(view.Left(), centre.y), FixVec2(view.Right(), centre.y)}};
    for (auto _ : state)
        for (int32_t k = 0; k < 18; ++k) {
            FixVec2 low, high;
            benchmark::DoNotOptimize(game::line_inside_collision(ends[k % 6][0], ends[k % 6][1], low, high));
            benchmark::DoNotOptimize(high);
        }
}
BENCHMARK(BM_SpawnSearchReference)->Unit(benchmark::kNanosecond);

}  // namespace
