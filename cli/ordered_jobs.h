// Work on many items by a few threads, with the results taken in item order: the run of many
// files converts in parallel and still prints file by file, in the order given.
#pragma once

#include <cstddef>
#include <functional>

namespace cli {

// Calls work(i) for every i below count, on up to jobs threads at once (jobs 1 or a single
// item: on the calling thread, no thread started), and done(i) on the calling thread in
// order of i, each as soon as work(0) to work(i) have returned. work must be safe to call
// from several threads on different items; an exception from work is thrown here once all
// threads are joined, and done is then not called for that item or any later one.
void RunInOrder(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& done);

}  // namespace cli
