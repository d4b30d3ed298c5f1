// Runs a list of independent tasks on every core: a worker takes the next task as soon as it is
// free, so the tasks early in the list start first (put the heavy ones there, and the light ones
// fill the cores at the end).
#pragma once

#include <cstddef>
#include <functional>

namespace assetgen {

// Calls task(0) ... task(count - 1), each once, from worker threads; returns when all are done.
void RunParallel(std::size_t count, const std::function<void(std::size_t)>& task);

} // namespace assetgen
