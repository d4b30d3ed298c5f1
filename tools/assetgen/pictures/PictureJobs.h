// The pictures split into jobs that run in parallel: each job paints a few pictures that share
// their work (a season's view gives its background and reflection), and the jobs share nothing.
#pragma once

#include "Picture.h"

#include <functional>
#include <vector>

namespace assetgen {

using PictureJob = std::function<std::vector<Picture>()>;

std::vector<PictureJob> AllPictureJobs();

// Runs the jobs on every core; each finished picture is handed to sink on the job's thread, in
// no fixed order. The pictures come back in the order of the jobs.
std::vector<Picture> RunPictureJobs(const std::vector<PictureJob>& jobs,
                                    const std::function<bool(const Picture&)>& sink, bool& allSunk);

} // namespace assetgen
