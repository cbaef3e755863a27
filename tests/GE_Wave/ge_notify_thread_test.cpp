// The refill thread: one per streaming wave, suspended and resumed with its wave, ended by
// an exception in its pass or by its wave's destruction, never deadlocking the GUI thread.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "faulty_buffer.h"
#include "sound_fixture.h"

namespace gewavetest {
namespace {

// Steps the refill threads of streaming waves through virtual time and counts their passes and
// bodies. One PlayTick mixes 4410 frames, 100 ms at 44100 Hz and so one FInterval, then lets the
// scheduler tick and returns how many passes ran. Tests that need a pass caught while it is still
// queued use Advance and Settle, then RunPending, instead of Tick. RunningBodies counts suspended
// threads too; ParkedBodies counts just those.
constexpr std::size_t kTickFrames = 4410;

// The nice values of this process's threads, from /proc.
std::vector<int> ThreadNiceValues() {
  std::vector<int> values;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream stat(task.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // The thread name before this bracket may itself hold spaces or brackets, so the fields are
    // counted from the last one.
    const std::size_t commEnd = line.rfind(')');
    // A thread may end between the listing and the reading, which leaves an empty line; it is
    // skipped.
    if (commEnd == std::string::npos) continue;
    std::istringstream fields(line.substr(commEnd + 1));
    std::string field;
    // The first field after the name is number 3, the state, so the 17th one read is number 19.
    for (int i = 0; i < 17 && fields >> field; ++i) {
    }
    values.push_back(std::stoi(field));  // field 19: nice
  }
  return values;
}

class GEWaveNotifyThread : public SoundTest {
 protected:
  std::unique_ptr<TGEWave> PlayingStream(const std::string& name, bool loop = false) {
    // Five seconds of one-byte frames against a ring of two seconds: the first fill leaves data
    // over for the thread to bring in.
    auto wave = Load(WriteWav(name, PatternBytes(5 * 44100), 1, 44100, 8), loop, false);
    wave->SetPosition(0);
    wave->Play();
    EXPECT_TRUE(wave->FPlaying);
    scheduler_.Settle();
    return wave;
  }
  int PlayTick() {
    // Mixing comes first because it moves the play cursor; without it the pass would find no free
    // space in the ring to refill.
    Mix(kTickFrames);
    return scheduler_.Tick();
  }
};

TEST_F(GEWaveNotifyThread, PlayPausePlayUsesOneThread) {
  auto wave = PlayingStream("one.wav");
  TGEWaveNotifyThread* thread = wave->FThread.get();
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(thread->FWave, wave.get());
  EXPECT_EQ(thread->FInterval, 100u);
  EXPECT_EQ(scheduler_.RunningBodies(), 1u);
  EXPECT_EQ(PlayTick(), 1);

  wave->Pause();
  EXPECT_TRUE(thread->Suspended());
  EXPECT_EQ(PlayTick(), 0);
  EXPECT_EQ(PlayTick(), 0);
  EXPECT_EQ(scheduler_.ParkedBodies(), 1u);

  wave->Play();
  EXPECT_EQ(wave->FThread.get(), thread);
  EXPECT_FALSE(thread->Suspended());
  EXPECT_EQ(scheduler_.RunningBodies(), 1u);
  EXPECT_EQ(PlayTick(), 1);
  EXPECT_EQ(PlayTick(), 1);
}

TEST_F(GEWaveNotifyThread, RunsOneNiceStepBelowTheThreadThatStartedIt) {
  // On Linux the nice value belongs to the thread, and getpriority takes a thread id here.
  const int ownNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  // 19 is the highest nice value, so there would be no lower step to observe.
  if (ownNice >= 19) GTEST_SKIP() << "already at the lowest priority";
  const auto lowered = [&] {
    const std::vector<int> values = ThreadNiceValues();
    return std::count(values.begin(), values.end(), ownNice + 1);
  };
  // Other threads of the process may already have this nice value, so the test compares counts
  // instead of expecting exactly one.
  const auto before = lowered();
  auto wave = PlayingStream("nice.wav");
  EXPECT_EQ(lowered(), before + 1);
  wave.reset();
  EXPECT_EQ(lowered(), before);
}

TEST_F(GEWaveNotifyThread, EachStreamingWaveHasItsOwnThread) {
  auto first = PlayingStream("first.wav");
  auto second = PlayingStream("second.wav", /*loop=*/true);
  ASSERT_NE(first->FThread, nullptr);
  ASSERT_NE(second->FThread, nullptr);
  EXPECT_NE(first->FThread.get(), second->FThread.get());
  EXPECT_EQ(scheduler_.RunningBodies(), 2u);
  EXPECT_EQ(PlayTick(), 2);
  first->Stop();
  EXPECT_EQ(PlayTick(), 1);
}

TEST_F(GEWaveNotifyThread, FullyLoadedWavesNeverGetAThread) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "one-shot");
    auto wave = Load(WriteWav("whole.wav", PatternBytes(30000), 1, 22050, 8), loop, true);
    ASSERT_TRUE(wave->Prepare());
    wave->SetPosition(0);
    wave->Play();
    EXPECT_TRUE(wave->FPlaying);
    EXPECT_EQ(wave->FThread, nullptr);
    EXPECT_EQ(scheduler_.RunningBodies(), 0u);
  }
}

TEST_F(GEWaveNotifyThread, PassAskedForBeforeAPauseDoesNothingWhenItRuns) {
  auto wave = PlayingStream("late.wav");
  Mix(kTickFrames);
  // Does by hand the part of a tick that queues the pass, and stops before running it, so that the
  // pause falls between the request and the pass.
  scheduler_.Advance(100);
  scheduler_.Settle();
  ASSERT_EQ(scheduler_.QueuedPasses(), 1u);
  wave->Pause();
  const std::uint32_t readBefore = wave->FDataRead;
  const std::uint32_t cursorBefore = wave->FLastPlayCursor;
  // The queued pass still counts as run, but it finds its wave paused and leaves the data count
  // and cursor alone.
  EXPECT_EQ(scheduler_.RunPending(), 1);
  EXPECT_EQ(wave->FDataRead, readBefore);
  EXPECT_EQ(wave->FLastPlayCursor, cursorBefore);
  EXPECT_FALSE(wave->FThreadBusy);
  scheduler_.Settle();
  EXPECT_EQ(scheduler_.ParkedBodies(), 1u);
}

TEST_F(GEWaveNotifyThread, ExceptionInAPassEndsTheThreadAndTheNextPlayMakesANewOne) {
  auto wave = PlayingStream("throw.wav");
  EXPECT_EQ(PlayTick(), 1);
  FaultyBuffer* faulty = FaultyBuffer::Wrap(*wave);
  faulty->Throw(BufferCall::GetCurrentPosition);
  // The pass that throws is counted as well; the 0 further down shows that no thread is left to
  // ask for another.
  EXPECT_EQ(PlayTick(), 1);
  EXPECT_EQ(wave->FThread, nullptr);
  EXPECT_FALSE(wave->FThreadBusy);
  EXPECT_FALSE(wave->FBusy);
  EXPECT_EQ(scheduler_.RunningBodies(), 0u);
  EXPECT_EQ(PlayTick(), 0);

  faulty->Heal();
  // Play does nothing on a wave that counts as playing, so the pause has to come first for Play to
  // make the new thread.
  wave->Pause();
  wave->Play();
  ASSERT_NE(wave->FThread, nullptr);
  EXPECT_EQ(scheduler_.RunningBodies(), 1u);
  EXPECT_EQ(PlayTick(), 1);
  EXPECT_TRUE(wave->FOK);
}

TEST_F(GEWaveNotifyThread, DestroyingAWaveWhosePassWaitsDoesNotDeadlock) {
  auto wave = PlayingStream("waits.wav");
  Mix(kTickFrames);
  scheduler_.Advance(100);
  scheduler_.Settle();
  ASSERT_EQ(scheduler_.QueuedPasses(), 1u);
  wave.reset();  // the GUI thread cannot run that pass now
  // The destructor did not wait for this thread, which is still held up by its queued pass; it
  // ends once RunPending has dealt with that pass.
  EXPECT_EQ(scheduler_.RunningBodies(), 1u);
  EXPECT_EQ(scheduler_.RunPending(), 1);  // a pass for a wave that is gone: nothing happens
  scheduler_.Settle();
  EXPECT_EQ(scheduler_.RunningBodies(), 0u);
}

TEST_F(GEWaveNotifyThread, DestroyingAWaveEndsItsSleepingOrSuspendedThread) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "suspended" : "sleeping");
    auto wave = PlayingStream("ends.wav");
    if (paused) wave->Pause();
    scheduler_.Settle();
    EXPECT_EQ(scheduler_.RunningBodies(), 1u);
    wave.reset();
    // No Settle comes before this check, so the thread must have ended by the time the destructor
    // returned.
    EXPECT_EQ(scheduler_.RunningBodies(), 0u);  // joined
    EXPECT_EQ(scheduler_.ParkedBodies(), 0u);
  }
}

TEST_F(GEWaveNotifyThread, WithoutASynchronizerTheTicksMakeNoPass) {
  auto wave = PlayingStream("nosync.wav");
  SetGESynchronizer(nullptr);
  EXPECT_EQ(PlayTick(), 0);
  const std::uint32_t readBefore = wave->FDataRead;
  SetGESynchronizer(&scheduler_);
  EXPECT_EQ(wave->FDataRead, readBefore);
  EXPECT_EQ(PlayTick(), 1);
  // The pass makes up for the tick that had none: two ticks of 4410 one-byte frames are 8820
  // bytes, well within the 88200-byte ring, so the sound never ran dry.
  EXPECT_EQ(wave->FDataRead, readBefore + 2 * kTickFrames);
}

}  // namespace
}  // namespace gewavetest
