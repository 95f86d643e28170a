// How far the face renderer enlarges a picture: a snapshot's SCALE and
// render --scale go up to this.
#pragma once

inline constexpr int MAX_RENDER_SCALE = 16;
