#pragma once

#include <cstddef>
#include <vector>

namespace tarvik::scene::grid {

// Changes of a list model's rows are told in runs: a view over the model looks through all of its
// delegates at each change told, and a scroll changes rows in runs of neighbours. For each run of
// changes next to one another in `changes` whose rows follow one another and that are `alike` the
// run's first, calls `tell(the run's first change, the run's last row)`.
template <class Change, class RowOf, class Alike, class Tell>
void forEachRowRun(const std::vector<Change>& changes, RowOf rowOf, Alike alike, Tell tell) {
    for (std::size_t i = 0; i < changes.size();) {
        std::size_t end = i + 1;
        while (end < changes.size() && rowOf(changes[end]) == rowOf(changes[end - 1]) + 1 &&
               alike(changes[i], changes[end]))
            ++end;
        tell(changes[i], rowOf(changes[end - 1]));
        i = end;
    }
}

} // namespace tarvik::scene::grid
