// The overview's background build (see overview_loader.h).
#include "MainForm/overview_loader.h"

#include <QMetaObject>
#include <algorithm>

namespace mainform {
namespace {

constexpr int kPollMilliseconds = 50;

int ThreadCount() { return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)); }

}  // namespace

TOverviewLoader::TOverviewLoader(QObject* parent) : QObject(parent) {
  poll_.setInterval(kPollMilliseconds);
  connect(&poll_, &QTimer::timeout, this, &TOverviewLoader::Poll);
}

TOverviewLoader::~TOverviewLoader() { Cancel(); }

void TOverviewLoader::Cancel() {
  poll_.stop();
  running_ = false;
  if (worker_.joinable()) {
    worker_.request_stop();
    worker_.join();  // the shares stop within one piece of frames
  }
}

void TOverviewLoader::Start(exact::TMonoOpener open, std::uint32_t rateHz, std::uint64_t fileFrames) {
  Cancel();
  const int generation = ++generation_;
  progress_ = std::make_shared<exact::TOverviewProgress>();
  expectedFrames_ = fileFrames;
  running_ = true;
  worker_ = std::jthread([this, generation, open = std::move(open), rateHz, fileFrames,
                          progress = progress_](std::stop_token stop) {
    exact::TSoundOverview overview =
        exact::BuildOverview(open, rateHz, fileFrames, ThreadCount(), stop, progress.get());
    if (stop.stop_requested()) return;
    // Delivered on the GUI thread, and only if no newer build took its place meanwhile;
    // a loader destroyed first drops it with itself.
    QMetaObject::invokeMethod(
        this,
        [this, generation, overview = std::move(overview)] {
          if (generation != generation_ || !running_) return;
          running_ = false;
          poll_.stop();
          if (worker_.joinable()) worker_.join();
          emit Finished(overview);
        },
        Qt::QueuedConnection);
  });
  poll_.start();
  emit Progress(0);
}

void TOverviewLoader::Poll() {
  if (!running_ || !progress_) return;
  const std::uint64_t done = progress_->FramesDone.load(std::memory_order_relaxed);
  const std::uint64_t total = std::max<std::uint64_t>(expectedFrames_, 1);
  emit Progress(int(std::min<std::uint64_t>(1000, done * 1000 / total)));
}

}  // namespace mainform
