/*
 * Workers share one atomic counter and draw task indices from it until it reaches count, so no
 * index is handed out twice.
 */
#include <assetgen/common/RunParallel.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace assetgen {

void RunParallel(std::size_t count, const std::function<void(std::size_t)>& task)
{
    std::atomic<std::size_t> next{0};
    // hardware_concurrency may return 0 when the number is unknown; one worker then still runs the
    // tasks.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < std::min(cores, count); ++i)
        workers.emplace_back([&] {
            for (std::size_t j = next++; j < count; j = next++)
                task(j);
        });
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace assetgen
