#pragma once

namespace tarvik::kit {

// How many rows of a fixed pitch fit in a height (points): rows of 48 (tall) or 28, each followed
// by 0.5. Nothing for a height that is not positive, at least one otherwise.
int tileRowCapacity(bool tallRows, double height);
// Rows under a heading: a 22-point heading and 20-point rows when compact, else 26 and 24; each
// row followed by 0.5. Never below 0.
int tileListRowCapacity(bool compact, double height);

} // namespace tarvik::kit
